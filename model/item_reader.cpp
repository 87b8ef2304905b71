#include "detail/item_reader.h"

#include "detail/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kyrolane::detail {

namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

ItemReader::ItemReader(const std::string& path) : path(path) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            FailOpening(OpenFailure::NoSuchFile, ReasonWords(OpenFailure::NoSuchFile));
        }
        if (error == EACCES || error == EPERM) {
            FailOpening(OpenFailure::NoPermission, ReasonWords(OpenFailure::NoPermission));
        }
        FailOpening(OpenFailure::Other, std::strerror(error));
    }
    // Only a plain file is a model: a folder cannot be read, and a pipe or device
    // could keep the viewer waiting for ever.
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        const OpenFailure reason = known && S_ISDIR(info.st_mode) ? OpenFailure::Folder
                                                                   : OpenFailure::NotRegularFile;
        FailOpening(reason, ReasonWords(reason));
    }
}

ItemReader::ItemReader(int descriptor, const std::string& name)
    : fd(descriptor), owned(false), path(name) {}

ItemReader::~ItemReader() {
    if (fd >= 0 && owned) {
        ::close(fd);
    }
}

FilePlace ItemReader::NextItemPlace() {
    while (IsBlank(Peek())) {
        Advance();
    }
    return FilePlace{path, line, column};
}

void ItemReader::Fail(ErrorKind kind, std::string detail, Item what) const {
    throw Error(kind, std::move(detail), what, FilePlace{path, tokenLine, tokenColumn});
}

void ItemReader::FailOpening(OpenFailure reason, std::string detail) const {
    Error error(ErrorKind::CannotOpen, std::move(detail), {}, FilePlace{path});
    throw error.Because(reason);
}

// The item's text goes with the error, for a message that shows what the file holds.
void ItemReader::FailNumber(ErrorKind kind, std::string detail, Item what) const {
    Error error(kind, std::move(detail), what, FilePlace{path, tokenLine, tokenColumn});
    throw error.Finding(std::string(token, tokenLength));
}

int ItemReader::Peek() {
    if (position == length && !atEnd) {
        ssize_t got;
        do {
            got = ::read(fd, buffer, sizeof buffer);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            atEnd = true;
            length = 0;
        } else {
            length = static_cast<std::size_t>(got);
        }
        position = 0;
    }
    return atEnd ? -1 : static_cast<unsigned char>(buffer[position]);
}

void ItemReader::Advance() {
    if (buffer[position] == '\n') {
        ++line;
        column = 1;
    } else {
        ++column;
    }
    ++position;
}

void ItemReader::NextToken(Item what) {
    bool sawComma = commaPending;
    for (int c = Peek();; c = Peek()) {
        tokenLine = line;
        tokenColumn = column;
        if (c < 0) {
            Fail(ErrorKind::PastEndOfFile, "the file ends before this item", what);
        }
        if (c == ',') {
            if (sawComma) {
                Fail(ErrorKind::InvalidNumber, "empty item between two commas", what);
            }
            sawComma = true;
        } else if (!IsBlank(c)) {
            break;
        }
        Advance();
    }
    tokenLength = 0;
    for (int c = Peek(); c >= 0 && c != ',' && !IsBlank(c); c = Peek()) {
        if (tokenLength == MaxItemLength) {
            Fail(ErrorKind::InvalidNumber, "item longer than 256 characters", what);
        }
        token[tokenLength++] = static_cast<char>(c);
        Advance();
    }
    token[tokenLength] = '\0';
    commaPending = Peek() == ',';
    if (commaPending) {
        Advance();
    }
}

long long ItemReader::ReadInteger(Item what, long long low, long long high) {
    NextToken(what);
    const NumberShape shape = Inspect(token, tokenLength);
    if (!shape.valid) {
        FailNumber(ErrorKind::InvalidNumber, "'" + std::string(token) + "' is not a number", what);
    }
    if (shape.fraction) {
        FailNumber(ErrorKind::InvalidNumber, "'" + std::string(token) + "' is not a whole number",
                   what);
    }
    long long value = 0;
    const char* first = SkipPlus(token);
    const auto [end, status] = std::from_chars(first, token + tokenLength, value);
    if (status == std::errc::result_out_of_range || value < low || value > high) {
        FailNumber(ErrorKind::Overflow,
             std::string(token) + " outside " + std::to_string(low) + ".." + std::to_string(high),
             what);
    }
    return value;
}

double ItemReader::ReadFloat(Item what) {
    NextToken(what);
    const NumberShape shape = Inspect(token, tokenLength);
    if (!shape.valid) {
        FailNumber(ErrorKind::InvalidNumber, "'" + std::string(token) + "' is not a number", what);
    }
    double value = 0.0;
    const char* first = SkipPlus(token);
    const auto [end, status] =
        std::from_chars(first, token + tokenLength, value, std::chars_format::general);
    if (status == std::errc::result_out_of_range) {
        if (shape.magnitude > 0) {
            FailNumber(ErrorKind::Overflow, std::string(token) + " beyond the 64-bit float range",
                       what);
        }
        // Too small to tell from zero: it reads as zero, as an underflow does.
        value = token[0] == '-' ? -0.0 : 0.0;
    } else if (status != std::errc() || end != token + tokenLength) {
        FailNumber(ErrorKind::InvalidNumber, "'" + std::string(token) + "' is not a number", what);
    }
    return value;
}

} // namespace kyrolane::detail

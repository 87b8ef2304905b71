#include "write_output.h"

#include "base/error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kyrolane::cli {

namespace {

[[noreturn]] void FailWrite(const std::string& path, const std::string& why) {
    throw Error(ErrorKind::CannotOpen, "cannot be written: " + why, {}, FilePlace{path});
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

} // namespace

void WriteOutput(const std::string& path, std::string_view bytes, const std::string& input) {
    if (path == "-") {
        if (!WriteAll(STDOUT_FILENO, bytes)) {
            FailWrite(path, std::strerror(errno));
        }
        return;
    }
    if (SameFile(path, input)) {
        FailWrite(path, "it is the input file");
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        FailWrite(path, std::strerror(errno));
    }
    const bool wrote = WriteAll(fd, bytes) && ::fchmod(fd, 0644) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !wrote) {
        const int error = wrote ? errno : writeError;
        ::unlink(temporary.c_str());
        FailWrite(path, std::strerror(error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        FailWrite(path, std::strerror(error));
    }
}

} // namespace kyrolane::cli

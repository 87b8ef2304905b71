#include "save_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kyrolane {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa{};
    struct stat sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The permissions a new file gets from the process's file-creation mask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

SaveResult SaveBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                     const std::string& input) {
    if (path == "-") {
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        if (!written || std::fflush(stdout) != 0) {
            return {SaveFailure::CannotWrite, errno};
        }
        return {};
    }
    if (!input.empty() && SameFile(path, input)) {
        return {SaveFailure::SameAsInput, 0};
    }
    const std::filesystem::path target(path);
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return {SaveFailure::CannotCreate, errno};
    }
    const bool written = ::fchmod(fd, NewFileMode()) == 0 && WriteAll(fd, bytes);
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        const int reason = written ? errno : writeErrno;
        ::unlink(temporary.c_str());
        return {SaveFailure::CannotWrite, reason};
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        return {SaveFailure::CannotReplace, reason};
    }
    return {};
}

std::string SaveFailureText(const std::string& path, const SaveResult& result) {
    std::string text = "cannot write '" + path + "': ";
    if (result.Failure == SaveFailure::SameAsInput) {
        return text + "it is the input file";
    }
    return text + std::strerror(result.Errno);
}

} // namespace kyrolane

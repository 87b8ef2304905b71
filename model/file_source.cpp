#include "detail/byte_source.h"

#include "base/error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kyrolane::detail {

FileSource::FileSource(const std::string& path) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw Error(ErrorKind::CannotOpen, std::strerror(errno), {}, FilePlace{path});
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        throw Error(ErrorKind::CannotOpen, "not a regular file", {}, FilePlace{path});
    }
}

FileSource::~FileSource() {
    if (fd >= 0) {
        ::close(fd);
    }
}

ssize_t FileSource::Read(char* into, std::size_t capacity) {
    ssize_t got;
    do {
        got = ::read(fd, into, capacity);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -errno : got;
}

} // namespace kyrolane::detail

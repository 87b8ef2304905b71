#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace kyrolane::detail {

// Where the reader's bytes come from: a model file, or in tests a generated stream that
// no disk could hold.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes into `into`: how many came, 0 at the end, or -errno.
    virtual ssize_t Read(char* into, std::size_t capacity) = 0;
};

// A model file, opened by its name unchanged (a UTF-8 name, relative to the current
// folder) and closed with the object. Only a plain file is a model: a folder cannot be
// read, and a pipe or a device could keep the viewer waiting for ever.
class FileSource final : public ByteSource {
public:
    // Throws Error (cannot open, with its reason) naming `path`.
    explicit FileSource(const std::string& path);
    // The open file `descriptor` (standard input), which stays open. Any kind of file
    // is read, since the caller chose it.
    explicit FileSource(int descriptor);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    ssize_t Read(char* into, std::size_t capacity) override;

private:
    int fd = -1;
    bool owned = true; // closed with the source
};

} // namespace kyrolane::detail

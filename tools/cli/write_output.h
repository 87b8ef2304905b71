#pragma once

#include <string>
#include <string_view>

namespace kyrolane::cli {

// Writes `bytes` to `path` whole or not at all: into a temporary file beside it, every
// write and the close checked, then renamed over it, so that a failed write leaves an
// old file as it was. "-" is standard output. An output that is the same file as `input`
// (the same device and inode) is refused before anything is written. Throws Error
// naming the output.
void WriteOutput(const std::string& path, std::string_view bytes, const std::string& input);

} // namespace kyrolane::cli

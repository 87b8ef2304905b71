#pragma once

// Writing a whole output file, or nothing: the bytes go to a temporary file beside the
// target, which replaces the target only once every write and the close succeeded.

#include <cstdint>
#include <span>
#include <string>

namespace kyrolane {

enum class SaveFailure : std::uint8_t {
    None,
    SameAsInput, // the target is the very file (device and inode) that was read
    CannotCreate,
    CannotWrite,
    CannotReplace,
};

struct SaveResult {
    SaveFailure Failure = SaveFailure::None;
    int Errno = 0; // the system's reason, 0 for SameAsInput

    bool Ok() const { return Failure == SaveFailure::None; }
};

// Writes `bytes` to `path`; "-" is standard output. `input` names a file that was read
// for the output and must not be overwritten by it (empty for none).
[[nodiscard]] SaveResult SaveBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                                   const std::string& input = {});

// "cannot write 'spin.gif': No space left on device", in English for the tools.
std::string SaveFailureText(const std::string& path, const SaveResult& result);

} // namespace kyrolane

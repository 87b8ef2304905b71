#pragma once

#include <cstdint>
#include <string>

namespace kyrolane::testing {

// Writes width x height pixels of 0xFFRRGGBB (row by row, `stride` pixels apart) as an
// 8-bit RGB PNG: the few pictures a failing test leaves behind.
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels,
              int stride);

} // namespace kyrolane::testing

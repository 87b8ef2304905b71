#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyrolane::testing {

// One image of a GIF as giflib reads it, and the picture a viewer shows once it is drawn.
struct GifFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Delay = -1;    // hundredths of a second; -1 without a graphics control block
    int Disposal = -1; // DISPOSE_* of giflib
    int Transparent = -1;
    std::vector<std::uint32_t> Picture; // the whole screen, 0xFFRRGGBB, after this image
};

struct DecodedGif {
    std::string Error; // empty when giflib read the file
    std::string Version; // the file's first six bytes, GIF89a
    int Width = 0;
    int Height = 0;
    int BackgroundIndex = -1;
    std::vector<std::uint32_t> GlobalColours;
    int Loops = -1; // the NETSCAPE2.0 loop count, -1 without one
    std::vector<GifFrame> Frames;
};

// Reads a GIF with giflib's DGifSlurp and draws its images one over the other as the
// format says (a transparent pixel keeps what was there; the disposal acts before the
// next image), starting from the background colour.
DecodedGif DecodeGif(const std::vector<std::uint8_t>& bytes);
DecodedGif DecodeGifFile(const std::string& path);

} // namespace kyrolane::testing

#pragma once

// Animated GIF files of the viewer's frames, written by giflib. Every frame takes its
// colours from one table that holds the 16 palette colours and the frame's background
// exactly, so no pixel is approximated and nothing is dithered.

#include "render/gdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct GifFileType;

namespace kyrolane {

// Hundredths of a second each frame stays: one 50 ms tick.
inline constexpr int GifFrameDelay = 5;

// The file's one colour table: palette colours 0..15 at their own numbers, then the
// frame's background fill; the border's white is palette colour 15. GIF tables come in
// powers of two, so the rest up to 32 is black and never used.
inline constexpr int GifColourCount = 32;
inline constexpr int GifBackgroundIndex = 16;
// Within a later frame's rectangle, a pixel that has not changed is this index, which
// the decoder treats as transparent: runs of it compress far better than the colours
// they stand for.
inline constexpr int GifUnchangedIndex = 17;
const std::array<Colour, GifColourCount>& GifColours();

class GifWriter {
public:
    // A looping animation of width x height frames.
    GifWriter(int width, int height);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // One frame: `rows` holds `height` rows of `width` 0xFFRRGGBB pixels. The first
    // frame is stored whole; each later one only as the rectangle where it differs from
    // the frame before, left over it, with the unchanged pixels in it transparent. Throws Error (invalid colour) for a pixel whose
    // colour is not in the table; the writer takes no more frames then.
    void AddFrame(std::span<const std::uint32_t* const> rows);
    int Frames() const { return frames; }

    // Ends the file and hands over its bytes; the writer takes no more frames.
    std::vector<std::uint8_t> Finish();

private:
    struct Rect {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
    };
    void MapFrame(std::span<const std::uint32_t* const> rows);
    std::uint8_t IndexOf(std::uint32_t pixel, int x, int y);
    Rect Changed() const;
    void PutImage(const Rect& rect, bool first);

    struct Closer {
        void operator()(GifFileType* file) const;
    };

    int width;
    int height;
    int frames = 0;
    bool failed = false;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<GifFileType, Closer> file;
    // Colour indices of the frame being added and of the one before it.
    std::vector<std::uint8_t> current;
    std::vector<std::uint8_t> previous;
    // One row as it is stored; the library changes the rows it is given.
    std::vector<std::uint8_t> line;
    // The last pixel looked up and its index.
    std::uint32_t lastPixel = 0;
    std::uint8_t lastIndex = 0;
};

} // namespace kyrolane

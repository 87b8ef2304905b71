#pragma once

// Animated GIF files of the viewer's frames. The container (screen, loop, delays, the
// trailer) is written by giflib; each image's pixels by our own LZW coder (gif_lzw.h),
// which finds its table entries by one look-up and takes a frame's spans as runs. Every
// frame takes its colours from one table that holds the frames' colours exactly, so no
// pixel is approximated and nothing is dithered.

#include "app/detail/gif_scan.h"
#include "app/gif_lzw.h"
#include "render/frame.h"
#include "render/gdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

struct GifFileType;

namespace kyrolane {

// Hundredths of a second each frame stays: one 50 ms tick.
inline constexpr int GifFrameDelay = 5;

// The colours a frame may have: the 16 palette colours and the background fill (the
// border's white is palette colour 15).
const std::array<Colour, 17>& GifColours();

// The file's one colour table has up to 32 entries. Entry 0 is the background fill, the
// logical screen's background; the other colours take entries 1, 2, ... in the order
// they first appear (in the first frame, those within the box it is told of first), so
// that a solid of few colours has small indices and codes that
// start short (an image's codes start one bit wider than the largest index it holds). A
// later frame whose rectangle stores unchanged pixels as transparent gives them the
// first index that none of the rectangle's stored colours has (the entry of a colour it
// leaves out, else the first past the colours so far). The file keeps the entries its
// images use, to the next power of two; any beyond the colours are black and never shown.
inline constexpr int GifColourCount = 32;
inline constexpr int GifBackgroundIndex = 0;

class GifWriter {
public:
    // A looping animation of width x height frames.
    GifWriter(int width, int height);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // One frame: `rows` holds `height` rows of `width` 0xFFRRGGBB pixels. The first
    // frame is stored whole; each later one only as the rectangle where it differs from
    // the frame before, left over it, in whichever of two forms compresses smaller: every
    // pixel as its colour, or unchanged pixels transparent where that makes fewer runs
    // (the smaller as an estimate from the runs tells it, and found by compressing both
    // where the estimate is close).
    // Throws Error
    // (invalid colour) for a pixel whose colour is not one of GifColours(); the writer
    // takes no more frames then.
    void AddFrame(std::span<const std::uint32_t* const> rows);
    // The same, told that every pixel outside `within` is as in the frame before (as
    // the caller may know from what it painted), so that only the pixels inside are
    // compared; the first frame is stored whole whatever it is told. The same bytes as
    // AddFrame(rows) when that is so.
    void AddFrame(std::span<const std::uint32_t* const> rows, const PixelBox& within);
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
    std::uint8_t IndexOf(std::uint32_t pixel, int x, int y);
    std::uint8_t Find(std::uint32_t pixel, int x, int y);
    void TakeColours(std::span<const std::uint32_t* const> rows, const PixelBox& box);
    Rect ScanChanges(std::span<const std::uint32_t* const> rows, const PixelBox& within);
    struct Stretch;
    void FindRuns(std::span<const std::uint32_t* const> rows, const Rect& rect, bool first,
                  const PixelBox* box);
    std::int64_t TransparentExtra(std::span<const std::pair<std::uint8_t, std::int32_t>> opaque,
                                  std::span<const std::pair<std::uint8_t, std::int32_t>> clear,
                                  int clearCodeSize, const Rect& rect) const;
    // Within this many hundredths of a byte of a tie the estimate is not trusted.
    static constexpr std::int64_t EstimateMargin = 5000;
    // An image of `runs` coded into `out` (its code size first), all but what End packs.
    void BeginImage(std::span<const std::pair<std::uint8_t, std::int32_t>> runs, int largestIndex,
                    std::vector<std::uint8_t>& out);
    void PutImage(const Rect& rect, int transparent, const std::vector<std::uint8_t>& image);

    struct Closer {
        void operator()(GifFileType* file) const;
    };

    int width;
    int height;
    int frames = 0;
    bool failed = false;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<GifFileType, Closer> file;
    // Where the colour table stands in `bytes`, filled in when the file is finished.
    std::size_t tableAt = 0;
    // The table's colours as 0xFFRRGGBB, by index; `used` entries are taken.
    std::array<std::uint32_t, GifColourCount> table{};
    int used = 1;
    // The largest index an image has used: the table that the file keeps reaches it.
    int largestIndex = 0;
    // The pixels of the frame before, as they were given.
    std::vector<std::uint32_t> previous;
    // For each row that ScanChanges looked at, the columns from its first changed pixel
    // to past its last (an empty pair for none).
    std::vector<std::pair<int, int>> rowChanges;
    // The rectangle's runs of indices, an index and how many pixels it stands for: every
    // pixel as its colour, and unchanged ones transparent where that goes on a run
    // (Transparent until the transparent index is known). After a first run of no index,
    // the next opaqueCount and clearCount are the frame's; the room, a run a pixel, is
    // taken once for the largest rectangle so far.
    static constexpr std::uint8_t Transparent = 0xFF;
    std::vector<std::pair<std::uint8_t, std::int32_t>> opaqueRuns;
    std::vector<std::pair<std::uint8_t, std::int32_t>> clearRuns;
    std::size_t opaqueCount = 0;
    std::size_t clearCount = 0;
    // The indices each form's colours take, bit k for index k.
    std::uint32_t opaqueColours = 0;
    std::uint32_t clearColours = 0;
    // One row's stretches of one colour, each changed or unchanged throughout (room for
    // a stretch a column).
    struct Stretch {
        std::uint8_t Index;
        std::int32_t Count;
        bool Changed;
    };
    std::vector<Stretch> stretches;
    // The columns where a row's stretches start, and the row's width after them.
    std::vector<int> starts;
    // The same for each row of the box that ScanChanges looked in, one after another.
    std::vector<int> boxStarts;
    // The widest scan for them that the processor runs.
    detail::StretchScan stretchScan;
    GifLzw lzw;
    // The two forms compressed, before the smaller is cut into the file's blocks.
    std::vector<std::uint8_t> opaqueCodes;
    std::vector<std::uint8_t> clearCodes;

    // The last pixel TakeColours looked up and its index.
    std::uint32_t lastPixel = 0;
    std::uint8_t lastIndex = 0;
    // Pixels and their indices by a hash of the pixel: Find's slots.
    static constexpr int KnownBits = 6;
    std::array<std::uint32_t, 1 << KnownBits> knownPixels{};
    std::array<std::uint8_t, 1 << KnownBits> knownIndices{};
};

} // namespace kyrolane

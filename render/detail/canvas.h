#pragma once

// How pixels are written: rows of 32-bit 0xFFRRGGBB pixels and the two writers that the
// shapes use. The shapes clip; the writers only assert that they were given pixels inside.

#include "render/detail/backdrop.h"
#include "render/gdi.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kyrolane::detail {

// A bitmap's own block of pixels, or the rows that a window's target lends. Which one is
// decided when a call starts, so a bitmap row is pointer arithmetic and a target row one
// call per span, never a dispatch per pixel. A bitmap whose background is still a pattern
// (backdrop.h) has its rows' runs widened before anything is written.
class Canvas {
public:
    Canvas(std::uint32_t* pixels, int width, int height, Backdrop* backdrop = nullptr)
        : pixels(pixels), backdrop(backdrop != nullptr && backdrop->Active() ? backdrop : nullptr),
          width(width), height(height) {}
    explicit Canvas(PixelTarget& target)
        : target(&target), width(target.Width()), height(target.Height()) {}

    int Width() const { return width; }
    int Height() const { return height; }

    std::uint32_t* Row(int y) const {
        assert(y >= 0 && y < height);
        return pixels != nullptr ? pixels + static_cast<std::ptrdiff_t>(y) * width : target->Row(y);
    }

    // Row y, whose columns left..right-1 the caller is about to write, every one of them.
    std::uint32_t* RowToWrite(int y, int left, int right) const {
        std::uint32_t* row = Row(y);
        if (backdrop != nullptr) {
            backdrop->Reveal(row, y, left, right);
        }
        return row;
    }

    // Whether two canvases are the same pixels (a block copy within one bitmap).
    bool SamePixels(const Canvas& other) const {
        return pixels == other.pixels && target == other.target;
    }

    // The pattern behind this bitmap's unwritten pixels, if it has one.
    const Backdrop* Pattern() const { return backdrop; }

private:
    std::uint32_t* pixels = nullptr;
    PixelTarget* target = nullptr;
    Backdrop* backdrop = nullptr;
    int width = 0;
    int height = 0;
};

// Pixels left..right-1 of row y.
inline void FillSpan(const Canvas& canvas, int y, int left, int right, std::uint32_t pixel) {
    assert(left >= 0 && left <= right && right <= canvas.Width());
    StorePixels(canvas.RowToWrite(y, left, right) + left, right - left, pixel);
}

// count pixels from (fromX, fromY) of `from` to (toX, toY) of `to`; the two may be the
// same row, but then neither has a pattern behind it.
inline void CopySpan(const Canvas& to, int toX, int toY, const Canvas& from, int fromX, int fromY,
                     int count) {
    assert(toX >= 0 && count >= 0 && toX + count <= to.Width());
    assert(fromX >= 0 && fromX + count <= from.Width());
    assert(!to.SamePixels(from) || (to.Pattern() == nullptr && from.Pattern() == nullptr));
    std::uint32_t* out = to.RowToWrite(toY, toX, toX + count) + toX;
    if (from.Pattern() != nullptr) {
        from.Pattern()->CopyRow(from.Row(fromY), fromY, fromX, count, out);
        return;
    }
    std::memmove(out, from.Row(fromY) + fromX, sizeof(std::uint32_t) * count);
}

inline void PutPixel(const Canvas& canvas, int x, int y, std::uint32_t pixel) {
    assert(x >= 0 && x < canvas.Width());
    canvas.RowToWrite(y, x, x + 1)[x] = pixel;
}

} // namespace kyrolane::detail

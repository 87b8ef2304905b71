#pragma once

// A bitmap's background (the whole-bitmap Rectangle: the pen's ring, the brush inside)
// kept as a pattern, each row with the one run of columns really in memory, and written
// only where needed (docs/render.md, "The deferred bitmap").
//
// Tested by: tests/render/deferred_bitmap_test.cpp (DeferredBitmap.ShowsWhatPaintingAtOnceShows
// at six bitmap sizes, against a window that paints at once).

#include "render/detail/canvas.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kyrolane::detail {

class Backdrop {
public:
    Backdrop() = default;
    // Room for every row, taken once, when the bitmap is made.
    Backdrop(int width, int height)
        : width(width), height(height),
          written(static_cast<std::size_t>(height), ColumnSpan::Of(0, width)) {}

    // Whether the pattern stands for the pixels outside each row's run.
    bool Active() const { return active; }

    // The ring and the inside are exactly the whole-bitmap Rectangle's only when the
    // bitmap is at least 2 x 2: a 1 x 1 Rectangle's outline has no length and paints
    // nothing.
    bool CanCover() const { return width >= 2 && height >= 2; }

    // Every pixel is now the pattern; none of it is written.
    void Cover(std::uint32_t fill, std::uint32_t line) {
        assert(CanCover());
        active = true;
        inside = fill;
        ring = line;
        std::fill(written.begin(), written.end(), ColumnSpan{});
    }

    // Columns left..right-1 of rows top..bottom-1 in memory, cropped to the bitmap: each
    // row's run grows to take them in, and the pattern is written into the columns it
    // gains. All of them are in memory already where the pattern does not stand.
    void RevealBox(std::uint32_t* pixels, std::int64_t left, std::int64_t top, std::int64_t right,
                   std::int64_t bottom) {
        const int t = static_cast<int>(std::clamp<std::int64_t>(top, 0, height));
        const int b = static_cast<int>(std::clamp<std::int64_t>(bottom, 0, height));
        // Widened to whole blocks of 16 pixels (a cache line): fewer and longer writes,
        // and fewer boxes that find their rows short by a few columns.
        const int l =
            static_cast<int>(std::clamp<std::int64_t>(left & ~std::int64_t{15}, 0, width));
        const int r =
            static_cast<int>(std::clamp<std::int64_t>((right + 15) & ~std::int64_t{15}, 0, width));
        if (!active || left >= right || t >= b || l >= r) {
            return;
        }
        for (int y = t; y < b; ++y) {
            Widen(pixels + static_cast<std::ptrdiff_t>(y) * width, y, l, r);
        }
    }

    // Every row in memory; the pattern stands for nothing any more.
    void RevealAll(std::uint32_t* pixels) {
        RevealBox(pixels, 0, 0, width, height);
        active = false;
    }

    // count pixels of row y from column x on into out: from memory inside the row's run,
    // the pattern outside it.
    void CopyRow(const std::uint32_t* row, int y, int x, int count, std::uint32_t* out) const {
        const ColumnSpan& run = written[static_cast<std::size_t>(y)];
        const int end = x + count;
        if (run.Empty()) {
            // Nothing of the row in memory, as in most rows of a frame.
            WritePattern(out, y, x, end);
            return;
        }
        const int from = std::clamp<int>(run.Left, x, end);
        const int to = std::clamp<int>(run.End, from, end);
        WritePattern(out, y, x, from);
        if (from < to) {
            std::memcpy(out + (from - x), row + from, sizeof(std::uint32_t) * (to - from));
        }
        WritePattern(out + (to - x), y, to, end);
    }

private:
    // Columns left..right-1 of row y in memory, left < right.
    void Widen(std::uint32_t* row, int y, int left, int right) {
        ColumnSpan& run = written[static_cast<std::size_t>(y)];
        if (run.Empty()) {
            run = ColumnSpan::Of(left, left);
        }
        if (left < run.Left) {
            WritePattern(row + left, y, left, run.Left);
            run.Left = static_cast<std::int16_t>(left);
        }
        if (right > run.End) {
            WritePattern(row + run.End, y, run.End, right);
            run.End = static_cast<std::int16_t>(right);
        }
    }

    // Columns from..to-1 of row y of the pattern, into out[0] on.
    void WritePattern(std::uint32_t* out, int y, int from, int to) const {
        if (from >= to) {
            return;
        }
        if (y == 0 || y == height - 1) {
            StorePixels(out, to - from, ring);
            return;
        }
        const int insideFrom = std::max(from, 1);
        const int insideTo = std::min(to, width - 1);
        if (from == 0) {
            out[0] = ring;
        }
        if (insideFrom < insideTo) {
            StorePixels(out + (insideFrom - from), insideTo - insideFrom, inside);
        }
        if (to == width) {
            out[to - 1 - from] = ring;
        }
    }

    int width = 0;
    int height = 0;
    bool active = false;
    std::uint32_t inside = 0;
    std::uint32_t ring = 0;
    // The columns of each row that are in memory; empty when none is, and the whole row
    // where the pattern does not stand.
    std::vector<ColumnSpan> written;
};

} // namespace kyrolane::detail

#pragma once

// A bitmap's background that is written only where it is needed. A Rectangle that covers
// the whole bitmap with a brush and a pen (a frame's background) makes every pixel the
// pen's colour on the outermost ring and the brush's inside it. Rather than writing all of
// them and then writing most of them again, the bitmap remembers that pattern, and each
// row keeps the one run of columns whose pixels are really in memory. Whatever draws over
// the row widens the run first and writes the pattern only into the gap that opens between
// the run and what it is about to draw; a block copy from the bitmap writes the pattern
// straight into its destination for the columns outside the run, so the background costs
// one pass there instead of a fill and a copy; a read of a row writes it out first.
// Whichever way a pixel is looked at, it is the one the plain fill would have left.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

namespace kyrolane::detail {

// count pixels from out on, all of one value.
inline void StorePixels(std::uint32_t* out, int count, std::uint32_t pixel) {
    // Most spans of a face's outline are a pixel or two long, and a call of the C library
    // would cost more than the stores; longer ones go to its wide fill (a pixel is a 32-bit
    // word like wchar_t here), the widest store this machine has.
    if (count <= 4) {
        for (int i = 0; i < count; ++i) {
            out[i] = pixel;
        }
        return;
    }
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    wchar_t value;
    std::memcpy(&value, &pixel, sizeof value);
    std::wmemset(reinterpret_cast<wchar_t*>(out), value, static_cast<std::size_t>(count));
}

class Backdrop {
public:
    Backdrop() = default;
    // Room for every row, taken once, when the bitmap is made.
    Backdrop(int width, int height)
        : width(width), height(height), written(static_cast<std::size_t>(height)) {}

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
        std::fill(written.begin(), written.end(), Run{});
    }

    // Columns left..right-1 of row y are about to be written, every one of them: the run
    // grows to take them in, and only the columns between the run and them get the
    // pattern.
    void Reveal(std::uint32_t* row, int y, int left, int right) {
        Run& run = written[static_cast<std::size_t>(y)];
        if (left >= run.Left && right <= run.Right) {
            return;
        }
        Widen(row, y, run, left, right);
    }

    // Row y whole in memory, to be read.
    void RevealRow(std::uint32_t* row, int y) {
        Run& run = written[static_cast<std::size_t>(y)];
        if (run.Left >= run.Right) {
            WritePattern(row, y, 0, width);
        } else {
            WritePattern(row, y, 0, run.Left);
            WritePattern(row + run.Right, y, run.Right, width);
        }
        run = Run{0, width};
    }

    // Every row in memory; the pattern stands for nothing any more.
    void RevealAll(std::uint32_t* pixels) {
        if (!active) {
            return;
        }
        for (int y = 0; y < height; ++y) {
            RevealRow(pixels + static_cast<std::ptrdiff_t>(y) * width, y);
        }
        active = false;
    }

    // count pixels of row y from column x on into out: from memory inside the row's run,
    // the pattern outside it.
    void CopyRow(const std::uint32_t* row, int y, int x, int count, std::uint32_t* out) const {
        const Run& run = written[static_cast<std::size_t>(y)];
        const int end = x + count;
        const int from = std::clamp(run.Left, x, end);
        const int to = std::clamp(run.Right, from, end);
        WritePattern(out, y, x, from);
        std::memcpy(out + (from - x), row + from, sizeof(std::uint32_t) * (to - from));
        WritePattern(out + (to - x), y, to, end);
    }

private:
    // The columns of a row that are in memory; empty (Left >= Right) when none is.
    struct Run {
        int Left = 0;
        int Right = 0;
    };

    void Widen(std::uint32_t* row, int y, Run& run, int left, int right) {
        if (left >= right) {
            return;
        }
        if (run.Left >= run.Right) {
            run = Run{left, right};
            return;
        }
        if (right < run.Left) {
            WritePattern(row + right, y, right, run.Left);
        }
        if (left > run.Right) {
            WritePattern(row + run.Right, y, run.Right, left);
        }
        run = Run{std::min(run.Left, left), std::max(run.Right, right)};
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
    std::vector<Run> written;
};

} // namespace kyrolane::detail

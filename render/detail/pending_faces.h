#pragma once

// Faces drawn over a bitmap and not yet written into it. A convex face of one colour that
// lies wholly on the bitmap is one run of pixels a row (ConvexRows); rather than writing
// its runs, the bitmap keeps them, each row's in the order they were drawn. A block copy
// from the bitmap to a window lays each row's runs over the row it copies, in that order,
// so the picture gets every pixel once, from a row that stays in the cache, and the
// bitmap's own pixels are not touched. Anything else that draws into the bitmap, copies
// into it or reads it has the runs written out first, in the same order, so that what it
// finds is what painting each face at once would have left.

#include "render/detail/canvas.h"
#include "render/detail/rasterizer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kyrolane::detail {

class PendingFaces {
public:
    PendingFaces() = default;
    // Room for RunsPerRow runs a row, taken once, when the bitmap is made.
    explicit PendingFaces(int height)
        : first(static_cast<std::size_t>(height), None),
          last(static_cast<std::size_t>(height), None),
          runs(static_cast<std::size_t>(height) * RunsPerRow) {}

    bool Empty() const { return used == 0; }

    // Whether a face of this many rows still has room.
    bool Fits(int rows) const { return used + rows <= static_cast<int>(runs.size()); }

    // The face's runs, over every run kept so far; Fits must have said so.
    void Add(const ConvexRows& face, std::uint32_t pixel) {
        assert(Fits(face.Bottom() - face.Top() + 1));
        for (int y = face.Top(); y <= face.Bottom(); ++y) {
            const ConvexRows::Span& span = face.At(y);
            if (span.Left > span.Right) {
                continue;
            }
            const int index = used++;
            runs[static_cast<std::size_t>(index)] = Run{span.Left, span.Right + 1, pixel, None};
            int& tail = last[static_cast<std::size_t>(y)];
            (tail == None ? first[static_cast<std::size_t>(y)]
                          : runs[static_cast<std::size_t>(tail)].Next) = index;
            tail = index;
        }
    }

    // Nothing kept any more: the runs were written out, or everything under them was
    // painted over.
    void Clear() {
        if (used == 0) {
            return;
        }
        std::fill(first.begin(), first.end(), None);
        std::fill(last.begin(), last.end(), None);
        used = 0;
    }

    // Row y's runs in the columns x..x+count-1, over the count pixels from out on, which
    // hold those columns of the row beneath them.
    void LayOver(int y, int x, int count, std::uint32_t* out) const {
        for (int k = first[static_cast<std::size_t>(y)]; k != None;) {
            const Run& run = runs[static_cast<std::size_t>(k)];
            const int from = std::max(run.Left, x);
            const int to = std::min(run.End, x + count);
            if (from < to) {
                StorePixels(out + (from - x), to - from, run.Pixel);
            }
            k = run.Next;
        }
    }

    // Every run written into the bitmap's rows, which hold what lies beneath them.
    void WriteInto(std::uint32_t* pixels, int width) const {
        for (std::size_t y = 0; y < first.size(); ++y) {
            LayOver(static_cast<int>(y), 0, width, pixels + static_cast<std::ptrdiff_t>(y) * width);
        }
    }

private:
    // Pixels Left..End-1 of a row, and the row's next run, None after its last.
    struct Run {
        std::int32_t Left;
        std::int32_t End;
        std::uint32_t Pixel;
        std::int32_t Next;
    };
    static constexpr std::int32_t None = -1;
    // Room for the faces of a frame: a face spans about 50 rows of a 400-row bitmap, and a
    // frame of the largest solids holds about 8 500 runs. A frame that needs more has
    // what it kept written out, and goes on keeping.
    static constexpr int RunsPerRow = 64;

    std::vector<std::int32_t> first;
    std::vector<std::int32_t> last;
    std::vector<Run> runs;
    int used = 0;
};

} // namespace kyrolane::detail

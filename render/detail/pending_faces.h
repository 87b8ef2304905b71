#pragma once

// Faces drawn over a bitmap and not yet written into it. A face of one colour is a few runs
// of pixels a row: a convex one that lies wholly on the bitmap one run a row (ConvexRows),
// any other the runs of its fill and outline joined (FaceRuns). Rather than writing its
// runs, the bitmap keeps them, each row's in the order they were drawn. A block copy
// from the bitmap to a window lays each row's runs over the row it copies, in that order,
// so the picture gets every pixel once, from a row that stays in the cache, and the
// bitmap's own pixels are not touched. Anything else that draws into the bitmap, copies
// into it or reads it has the runs of the rows it touches written out first, in the same
// order, so that what it finds is what painting each face at once would have left.

#include "render/detail/canvas.h"
#include "render/detail/rasterizer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kyrolane::detail {

class PendingFaces {
public:
    PendingFaces() = default;
    // Room for RunsPerRow runs on each row, taken once, when the bitmap is made.
    PendingFaces(int width, int height)
        : width(width), counts(static_cast<std::size_t>(height), 0),
          runs(static_cast<std::size_t>(height) * RunsPerRow) {}

    bool Empty() const { return !kept; }

    // The face's runs, over every run kept so far; false when a row of it had no room
    // left, and then the rows that had room hold their part of the face.
    bool Add(const ConvexRows& face, std::uint32_t pixel) {
        // Through local pointers and numbers: a store of a run cannot then be taken for a
        // change of them.
        const int top = face.Top();
        const int rows = face.Bottom() - top + 1;
        const ConvexRows::Span* const spans = &face.At(top);
        Run* row = runs.data() + static_cast<std::ptrdiff_t>(top) * RunsPerRow;
        std::int32_t* const count = counts.data() + top;
        bool fits = true;
        for (int k = 0; k < rows; ++k, row += RunsPerRow) {
            const std::int32_t n = count[k];
            if (n < RunsPerRow) {
                row[n] = Run{spans[k], pixel};
                count[k] = n + 1;
            } else {
                fits = false;
            }
        }
        kept = true;
        return fits;
    }

    // The pieces, finished, over every run kept so far; false when a row had no room left
    // for all of its pieces, and then the rows hold those that had room. An empty bitmap
    // has room for every face's.
    bool Add(const FaceRuns& face, std::uint32_t pixel) {
        static_assert(FaceRuns::PiecesPerRow <= RunsPerRow);
        bool fits = true;
        for (int r = 0; r < face.Rows(); ++r) {
            const std::ptrdiff_t y = face.Top() + r;
            std::int32_t& n = counts[static_cast<std::size_t>(y)];
            for (int k = 0; k < face.Count(r); ++k) {
                if (n == RunsPerRow) {
                    fits = false;
                    break;
                }
                const FaceRuns::Piece& piece = face.At(r, k);
                runs[static_cast<std::size_t>(y * RunsPerRow + n++)] =
                    Run{{static_cast<std::int16_t>(piece.Left), static_cast<std::int16_t>(piece.End - 1)},
                        pixel};
            }
        }
        kept = true;
        return fits;
    }

    // Nothing kept any more: the runs were written out, or everything under them was
    // painted over.
    void Clear() {
        if (kept) {
            std::fill(counts.begin(), counts.end(), 0);
            kept = false;
        }
    }

    // The whole of row y into out: beneath(from, to) puts what lies under the faces in
    // columns from..to-1 (out[from] on), and the row's runs go over it in the order they
    // were drawn. Looked at from the front, a run that lies within what the runs in front
    // of it cover in one piece does not show and is passed over, and beneath is asked
    // only for the columns outside that piece.
    template <typename Beneath>
    void LayOverRow(int y, std::uint32_t* out, Beneath&& beneath) const {
        const Run* const row = runs.data() + static_cast<std::ptrdiff_t>(y) * RunsPerRow;
        const int n = counts[static_cast<std::size_t>(y)];
        if (n > FewRuns) {
            // Many short runs, as a solid of many faces has: looking for the hidden ones
            // costs what writing them does.
            beneath(0, width);
            for (int k = 0; k < n; ++k) {
                Store(out, row[k]);
            }
            return;
        }
        // The piece [left, end) is covered by the runs that showed so far; when a run
        // neither lies within it nor meets it, the longer of the two is kept.
        int left = 0;
        int end = 0;
        std::array<std::uint8_t, FewRuns> shown;
        int m = 0;
        for (int k = n - 1; k >= 0; --k) {
            const int l = row[k].Cols.Left;
            const int e = row[k].Cols.Right + 1;
            if (l >= left && e <= end) {
                continue;
            }
            shown[static_cast<std::size_t>(m++)] = static_cast<std::uint8_t>(k);
            if (l <= end && e >= left) {
                left = std::min(left, l);
                end = std::max(end, e);
            } else if (e - l > end - left) {
                left = l;
                end = e;
            }
        }
        if (left < end) {
            beneath(0, left);
            beneath(end, width);
        } else {
            beneath(0, width);
        }
        while (m-- > 0) {
            Store(out, row[shown[static_cast<std::size_t>(m)]]);
        }
    }

    // Row y's runs in the columns x..x+count-1, over the count pixels from out on, which
    // hold those columns of the row beneath them.
    void LayOver(int y, int x, int count, std::uint32_t* out) const {
        const Run* const row = runs.data() + static_cast<std::ptrdiff_t>(y) * RunsPerRow;
        const int n = counts[static_cast<std::size_t>(y)];
        for (int k = 0; k < n; ++k) {
            const int from = std::max<int>(row[k].Cols.Left, x);
            const int to = std::min<int>(row[k].Cols.Right + 1, x + count);
            if (from < to) {
                StorePixels(out + (from - x), to - from, row[k].Pixel);
            }
        }
    }

    // The runs of rows first..last, cropped to the bitmap, written into its pixels and kept
    // no more; before that, reveal(top, bottom, left, right) is told the box they lie in
    // (rows top..bottom-1, columns left..right-1), to have what lies beneath them put
    // there. Every other row keeps its runs: what is drawn on one row never changes
    // another.
    template <typename Reveal>
    void WriteRowsInto(std::uint32_t* pixels, std::int64_t firstRow, std::int64_t lastRow,
                       Reveal&& reveal) {
        const std::int64_t height = static_cast<std::int64_t>(counts.size());
        const int from = static_cast<int>(std::clamp<std::int64_t>(firstRow, 0, height));
        const int to = static_cast<int>(std::clamp<std::int64_t>(lastRow + 1, 0, height));
        int top = to;
        int bottom = from;
        int left = width;
        int right = 0;
        for (int y = from; y < to; ++y) {
            const Run* const row = runs.data() + static_cast<std::ptrdiff_t>(y) * RunsPerRow;
            const int n = counts[static_cast<std::size_t>(y)];
            for (int k = 0; k < n; ++k) {
                left = std::min<int>(left, row[k].Cols.Left);
                right = std::max<int>(right, row[k].Cols.Right + 1);
            }
            if (n > 0) {
                top = std::min(top, y);
                bottom = y + 1;
            }
        }
        if (top < bottom) {
            reveal(top, bottom, left, right);
        }
        for (int y = top; y < bottom; ++y) {
            LayOverRow(y, pixels + static_cast<std::ptrdiff_t>(y) * width, [](int, int) {});
            counts[static_cast<std::size_t>(y)] = 0;
        }
        if (from == 0 && to == height) {
            kept = false;
        }
    }

private:
    // Pixels Cols.Left..Cols.Right of a row, both included.
    struct Run {
        ConvexRows::Span Cols;
        std::uint32_t Pixel;
    };
    static void Store(std::uint32_t* out, const Run& run) {
        StorePixels(out + run.Cols.Left, run.Cols.Right + 1 - run.Cols.Left, run.Pixel);
    }
    // Each row's runs lie side by side, in the order they were drawn, so that laying them
    // over a row reads them in one sweep. The solids of the list put at most about 50
    // faces over one row; a frame that needs more has what it kept written out, and goes
    // on keeping.
    static constexpr int RunsPerRow = 128;
    // The most runs of a row that LayOverRow looks through for those that do not show.
    static constexpr int FewRuns = 8;

    int width = 0;
    std::vector<std::int32_t> counts;
    std::vector<Run> runs;
    bool kept = false;
};

} // namespace kyrolane::detail

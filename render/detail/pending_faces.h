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
//
// A face is first listed: a convex one is traced straight into the list's store of spans,
// one face after another, and is kept there as the rows it spans; any other is listed as
// its first piece on each row, then its second, and so on. A copy from the bitmap to a
// window, when the rows hold many runs, lays the listed faces face by face, each face's
// runs read in one sweep and cropped to the block copied; when they are not too many, the
// spans that later faces cover are found first and passed over, and nothing is put
// beneath what the faces cover. Anything else has the listed faces spread over the rows'
// runs first, in the order drawn.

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
    // Room for RunsPerRow runs on each row and for the list, taken once, when the bitmap
    // is made.
    PendingFaces(int width, int height)
        : width(width), height(height), counts(static_cast<std::size_t>(height), 0),
          runs(static_cast<std::size_t>(height) * RunsPerRow),
          spans(static_cast<std::size_t>(height) * SpansPerRow), listed(MaxListed),
          rowsOut(static_cast<std::size_t>(height)), covered(static_cast<std::size_t>(height)) {}

    bool Empty() const { return !kept && !Listing(); }
    // Whether the rows hold runs, listed faces aside.
    bool KeepsRuns() const { return kept; }
    bool Listing() const { return first < count; }
    // Whether a copy to a window lays the faces face by face: when they are all
    // listed and give the rows more than ManyRunsARow runs on average, which costs less
    // than looking through each row for the runs that do not show.
    bool FaceByFace() const { return !kept && used > ManyRunsARow * height; }

    // Where the spans of one more convex face on the bitmap are to be traced (room for as
    // many rows as the bitmap has, up to ConvexRows::MaxRows); null when the list is full.
    // List then takes the face.
    ConvexRows::Span* Room() {
        const int rows = std::min(height, ConvexRows::MaxRows);
        if (count == MaxListed || static_cast<int>(spans.size()) - used < rows) {
            return nullptr;
        }
        return spans.data() + used;
    }

    // The face whose spans of rows top..bottom were traced at Room(), over every face kept
    // so far.
    void List(int top, int bottom, std::uint32_t pixel) {
        assert(count < MaxListed && used + (bottom - top + 1) <= static_cast<int>(spans.size()));
        listed[static_cast<std::size_t>(count++)] = Listed{top, bottom, used, pixel, false};
        used += bottom - top + 1;
    }

    // The pieces, finished, listed over every face kept so far; false, listing nothing,
    // when the list has no room for them. An empty list has room for every face's.
    bool List(const FaceRuns& face, std::uint32_t pixel) {
        static_assert(FaceRuns::PiecesPerRow <= SpansPerRow);
        int layers = 0;
        for (int r = 0; r < face.Rows(); ++r) {
            layers = std::max(layers, face.Count(r));
        }
        const int rows = face.Rows();
        if (count + layers > MaxListed || static_cast<int>(spans.size()) - used < rows * layers) {
            return false;
        }
        for (int j = 0; j < layers; ++j) {
            ConvexRows::Span* const out = spans.data() + used;
            for (int r = 0; r < rows; ++r) {
                out[r] = j < face.Count(r)
                             ? ConvexRows::Span{static_cast<std::int16_t>(face.At(r, j).Left),
                                                static_cast<std::int16_t>(face.At(r, j).End - 1)}
                             : ConvexRows::Span{0, -1};
            }
            listed[static_cast<std::size_t>(count++)] =
                Listed{face.Top(), face.Top() + rows - 1, used, pixel, true};
            used += rows;
        }
        return true;
    }

    // The listed faces spread over the rows' runs, in the order drawn, until one finds a
    // row with no room left: false then, and it and the faces after it stay listed.
    bool Spread() {
        for (; first < count; ++first) {
            const Listed& face = listed[static_cast<std::size_t>(first)];
            const ConvexRows::Span* const from = spans.data() + face.First;
            Run* row = runs.data() + static_cast<std::ptrdiff_t>(face.Top) * RunsPerRow;
            std::int32_t* const rowCounts = counts.data() + face.Top;
            const int rows = face.Bottom - face.Top + 1;
            for (int k = 0; k < rows; ++k, row += RunsPerRow) {
                if (face.Gaps && from[k].Left > from[k].Right) {
                    continue;
                }
                const std::int32_t n = rowCounts[k];
                if (n == RunsPerRow) {
                    // The face's rows before this one keep its run: it is spread again
                    // once they are written out, and a face painted twice in a row leaves
                    // what it leaves once.
                    kept = true;
                    return false;
                }
                row[n] = Run{from[k], face.Pixel};
                rowCounts[k] = n + 1;
            }
            kept = true;
        }
        first = 0;
        count = 0;
        used = 0;
        return true;
    }

    // The listed faces, face by face in the order drawn, on rows firstRow..endRow-1 and in
    // columns left..end-1, over rows that hold what lies beneath them, which
    // beneath(y, from, to, out) puts in columns from..to-1 of row y, out on: rowOf(y) gives
    // where column left of row y goes. Columns that the faces are sure to cover are not
    // asked for, and spans that later faces cover are not laid (see HideCovered). Nothing
    // is kept in the rows' runs.
    template <typename RowOf, typename Beneath>
    void LayOverAll(int firstRow, int endRow, int left, int end, RowOf&& rowOf,
                    Beneath&& beneath) {
        assert(!kept && 0 <= firstRow && endRow <= height && 0 <= left && end <= width);
        if (used > CoverRunsARow * height) {
            for (int y = firstRow; y < endRow; ++y) {
                std::uint32_t* const out = rowOf(y);
                rowsOut[static_cast<std::size_t>(y)] = out;
                beneath(y, left, end, out);
            }
        } else {
            HideCovered(firstRow, endRow);
            for (int y = firstRow; y < endRow; ++y) {
                std::uint32_t* const out = rowOf(y);
                rowsOut[static_cast<std::size_t>(y)] = out;
                const Piece piece = covered[static_cast<std::size_t>(y)];
                const int from = std::clamp<int>(piece.Left, left, end);
                const int to = std::clamp<int>(piece.End, left, end);
                if (from < to) {
                    if (left < from) {
                        beneath(y, left, from, out);
                    }
                    if (to < end) {
                        beneath(y, to, end, out + (to - left));
                    }
                } else {
                    beneath(y, left, end, out);
                }
            }
        }
        const bool cropped = left > 0 || end < width;
        for (int index = first; index < count; ++index) {
            const Listed& face = listed[static_cast<std::size_t>(index)];
            const int top = std::max(face.Top, firstRow);
            const int bottom = std::min(face.Bottom, endRow - 1);
            if (top > bottom) {
                continue;
            }
            const ConvexRows::Span* run = spans.data() + face.First + (top - face.Top);
            const ConvexRows::Span* const last = run + (bottom - top + 1);
            std::uint32_t* const* out = rowsOut.data() + top;
            const std::uint32_t pixel = face.Pixel;
            if (cropped) {
                LayCropped(run, last, out, left, end, pixel);
                continue;
            }
            for (; run != last; ++run, ++out) {
                StorePixels(*out + run->Left, run->Right + 1 - run->Left, pixel);
            }
        }
    }

    // Nothing kept any more: the runs were written out, or everything under them was
    // painted over.
    void Clear() {
        if (kept) {
            std::fill(counts.begin(), counts.end(), 0);
            kept = false;
        }
        first = 0;
        count = 0;
        used = 0;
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
        // What the runs that showed so far cover in one piece.
        Cover cover;
        std::array<std::uint8_t, FewRuns> shown;
        int m = 0;
        for (int k = n - 1; k >= 0; --k) {
            const int l = row[k].Cols.Left;
            const int e = row[k].Cols.Right + 1;
            if (cover.Holds(l, e)) {
                continue;
            }
            shown[static_cast<std::size_t>(m++)] = static_cast<std::uint8_t>(k);
            cover.Take(l, e);
        }
        if (cover.Left < cover.End) {
            beneath(0, cover.Left);
            beneath(cover.End, width);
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
    // Columns Left..End-1 of a row that the runs looked at so far, from the front, cover in
    // one piece: a run that meets the piece joins it; of two apart, the longer is kept.
    struct Cover {
        int Left = 0;
        int End = 0;
        bool Holds(int l, int e) const { return l >= Left && e <= End; }
        void Take(int l, int e) {
            if (l <= End && e >= Left) {
                Left = std::min(Left, l);
                End = std::max(End, e);
            } else if (e - l > End - Left) {
                Left = l;
                End = e;
            }
        }
    };
    // A row's Cover as the rows keep it.
    struct Piece {
        std::int16_t Left;
        std::int16_t End;
    };

    // The listed faces looked at from the front, on rows firstRow..endRow-1: each row keeps
    // its Cover. A span that it holds does not show, as faces drawn after it cover it, and
    // is made empty where it begins, so that it writes nothing and reaches no column it
    // did not. What is left in covered is what all the faces cover, which needs nothing
    // beneath it.
    void HideCovered(int firstRow, int endRow) {
        std::fill(covered.begin() + firstRow, covered.begin() + endRow, Piece{0, 0});
        for (int index = count - 1; index >= first; --index) {
            const Listed& face = listed[static_cast<std::size_t>(index)];
            const int top = std::max(face.Top, firstRow);
            const int bottom = std::min(face.Bottom, endRow - 1);
            ConvexRows::Span* run = spans.data() + face.First + (top - face.Top);
            Piece* piece = covered.data() + top;
            for (int y = top; y <= bottom; ++y, ++run, ++piece) {
                const int l = run->Left;
                const int e = run->Right + 1;
                Cover cover{piece->Left, piece->End};
                if (cover.Holds(l, e)) {
                    run->Right = static_cast<std::int16_t>(l - 1);
                    continue;
                }
                cover.Take(l, e);
                *piece = Piece{static_cast<std::int16_t>(cover.Left),
                               static_cast<std::int16_t>(cover.End)};
            }
        }
    }

    // Pixels Cols.Left..Cols.Right of a row, both included.
    struct Run {
        ConvexRows::Span Cols;
        std::uint32_t Pixel;
    };
    static void Store(std::uint32_t* out, const Run& run) {
        StorePixels(out + run.Cols.Left, run.Cols.Right + 1 - run.Cols.Left, run.Pixel);
    }
    // A face's spans from run to last, cropped to columns left..end-1, over the rows from
    // out on, which begin at column left. Out of line, so that the loop of a copy of whole
    // rows keeps its registers.
    [[gnu::noinline]] static void LayCropped(const ConvexRows::Span* run,
                                             const ConvexRows::Span* last,
                                             std::uint32_t* const* out, int left, int end,
                                             std::uint32_t pixel) {
        for (; run != last; ++run, ++out) {
            const int from = std::max<int>(run->Left, left);
            const int to = std::min<int>(run->Right + 1, end);
            if (from < to) {
                StorePixels(*out + (from - left), to - from, pixel);
            }
        }
    }
    // Each row's runs lie side by side, in the order they were drawn, so that laying them
    // over a row reads them in one sweep. The solids of the list put at most about 50
    // faces over one row; a frame that needs more has what it kept written out, and goes
    // on keeping.
    static constexpr int RunsPerRow = 128;
    static constexpr int ManyRunsARow = 4;
    // The most runs of a row that LayOverRow looks through for those that do not show.
    static constexpr int FewRuns = 8;
    // The most runs a row on average for which a copy laid face by face looks for the
    // spans that do not show and for the columns that need nothing beneath the faces: as
    // in a row by itself, looking costs more than it saves when the runs are many and
    // short.
    static constexpr int CoverRunsARow = 8;

    // A face listed: its spans of rows Top..Bottom, side by side from spans[First] on. A
    // convex face has a pixel on each of its rows; the pieces of another may leave gaps.
    struct Listed {
        int Top;
        int Bottom;
        int First;
        std::uint32_t Pixel;
        bool Gaps;
    };
    // The spans listed, on average over the rows, and the faces, before the list is
    // spread over the rows' runs and starts again: the solids of the list put about 20
    // faces over a row on average.
    static constexpr int SpansPerRow = 32;
    static constexpr int MaxListed = 1024;

    int width = 0;
    int height = 0;
    std::vector<std::int32_t> counts;
    std::vector<Run> runs;
    bool kept = false;
    std::vector<ConvexRows::Span> spans;
    int used = 0;
    std::vector<Listed> listed;
    // The faces first..count-1 are listed.
    int first = 0;
    int count = 0;
    // Where each row of a copy laid face by face goes, kept here so that a frame's copy
    // allocates nothing.
    std::vector<std::uint32_t*> rowsOut;
    std::vector<Piece> covered;
};

} // namespace kyrolane::detail

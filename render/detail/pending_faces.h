#pragma once

// Faces of one colour drawn over a bitmap and not yet written into it: a deferred span
// list. Each face is listed as one span a row, side by side: a convex one traced straight
// into the list (ConvexRows), any other as the first of its pieces on each row, then the
// second, and so on (FaceRuns). The list is laid one way, face by face in the order drawn,
// over rows that already hold what lies beneath: into a window's rows by a block copy, or
// into the bitmap's own pixels before anything else looks at them (docs/render.md).
//
// Tested by: tests/render/deferred_bitmap_test.cpp (SpanList, and the DeferredBitmap tests
// of many faces) and tests/tick/picture_box_test.cpp (DeferredFrame: every solid's frames).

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
    // Room for the list, taken once, when the bitmap is made.
    PendingFaces(int width, int height)
        : width(width), height(height), spans(static_cast<std::size_t>(height) * SpansPerRow),
          listed(MaxListed), rowsOut(static_cast<std::size_t>(height)),
          covered(static_cast<std::size_t>(height)), masked(MaskedStoresHere()) {}

    bool Empty() const { return count == 0; }

    // Where the spans of one more convex face on the bitmap are to be traced (room for as
    // many rows as the bitmap has, up to ConvexRows::MaxRows, and the trace's slack); null
    // when the list is full. List then takes the face.
    ColumnSpan* Room() {
        const int rows = std::min(height, ConvexRows::MaxRows) + ConvexRows::Slack;
        if (count == MaxListed || static_cast<int>(spans.size()) - used < rows) {
            return nullptr;
        }
        return spans.data() + used;
    }

    // The face whose spans of rows top..bottom were traced at Room(), over every face
    // listed so far.
    void List(int top, int bottom, std::uint32_t pixel) {
        assert(count < MaxListed && used + (bottom - top + 1) <= static_cast<int>(spans.size()));
        listed[static_cast<std::size_t>(count++)] = Listed{top, bottom, used, pixel};
        used += bottom - top + 1;
    }

    // The pieces, finished, listed over every face listed so far; false, listing nothing,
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
            ColumnSpan* const out = spans.data() + used;
            for (int r = 0; r < rows; ++r) {
                out[r] = j < face.Count(r) ? face.At(r, j) : ColumnSpan{0, 0};
            }
            List(face.Top(), face.Top() + rows - 1, pixel);
        }
        return true;
    }

    // The listed faces, face by face in the order drawn, on rows firstRow..endRow-1 and in
    // columns left..end-1, over what beneath(y, from, to, out) puts in columns from..to-1 of
    // row y, out on; rowOf(y) gives where column left of row y goes. The faces stay listed.
    template <typename RowOf, typename Beneath>
    void Lay(int firstRow, int endRow, int left, int end, RowOf&& rowOf, Beneath&& beneath) {
        assert(0 <= firstRow && endRow <= height && 0 <= left && end <= width);
        const bool hide = used <= CoverSpansARow * height;
        if (hide) {
            HideCovered(firstRow, endRow);
        }
        for (int y = firstRow; y < endRow; ++y) {
            std::uint32_t* const out = rowOf(y);
            rowsOut[static_cast<std::size_t>(y)] = out;
            const ColumnSpan piece = hide ? covered[static_cast<std::size_t>(y)] : ColumnSpan{0, 0};
            const int from = std::clamp<int>(piece.Left, left, end);
            const int to = std::clamp<int>(piece.End, left, end);
            if (from >= to) {
                beneath(y, left, end, out);
                continue;
            }
            if (left < from) {
                beneath(y, left, from, out);
            }
            if (to < end) {
                beneath(y, to, end, out + (to - left));
            }
        }
        for (int index = 0; index < count; ++index) {
            const Listed& face = listed[static_cast<std::size_t>(index)];
            const int top = std::max(face.Top, firstRow);
            const int bottom = std::min(face.Bottom, endRow - 1);
            if (top <= bottom) {
                const ColumnSpan* const run = spans.data() + face.First + (top - face.Top);
                const ColumnSpan* const last = run + (bottom - top + 1);
                if (masked) {
                    LayFaceMasked(run, last, rowsOut.data() + top, left, end, face.Pixel);
                } else {
                    LayFace(run, last, rowsOut.data() + top, left, end, face.Pixel);
                }
            }
        }
    }

    // The listed faces written into the bitmap's pixels and listed no more; before that,
    // reveal(top, bottom) is told the rows they lie on (top..bottom-1), to have what lies
    // beneath them put there.
    template <typename Reveal> void WriteInto(std::uint32_t* pixels, Reveal&& reveal) {
        if (count == 0) {
            return;
        }
        int top = height;
        int bottom = 0;
        for (int index = 0; index < count; ++index) {
            const Listed& face = listed[static_cast<std::size_t>(index)];
            top = std::min(top, face.Top);
            bottom = std::max(bottom, face.Bottom + 1);
        }
        reveal(top, bottom);
        Lay(
            0, height, 0, width,
            [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * width; },
            [](int, int, int, std::uint32_t*) {});
        Clear();
    }

    // Nothing listed any more: the faces were written out, or everything under them was
    // painted over.
    void Clear() {
        count = 0;
        used = 0;
    }

private:
    // The listed faces looked at from the front, on rows firstRow..endRow-1: a span inside
    // the one piece a row that later faces cover is made empty, and what is left in covered
    // needs nothing beneath it (docs/render.md, "The deferred bitmap").
    void HideCovered(int firstRow, int endRow) {
        std::fill(covered.begin() + firstRow, covered.begin() + endRow, ColumnSpan{0, 0});
        for (int index = count - 1; index >= 0; --index) {
            const Listed& face = listed[static_cast<std::size_t>(index)];
            const int top = std::max(face.Top, firstRow);
            const int bottom = std::min(face.Bottom, endRow - 1);
            ColumnSpan* run = spans.data() + face.First + (top - face.Top);
            ColumnSpan* piece = covered.data() + top;
            for (int y = top; y <= bottom; ++y, ++run, ++piece) {
                if (run->Left >= piece->Left && run->End <= piece->End) {
                    run->End = run->Left;
                } else if (run->Left <= piece->End && run->End >= piece->Left) {
                    *piece = {std::min(piece->Left, run->Left), std::max(piece->End, run->End)};
                } else if (run->End - run->Left > piece->End - piece->Left) {
                    *piece = *run;
                }
            }
        }
    }

    // A face's spans from run to last, cropped to columns left..end-1, over the rows from
    // out on, which begin at column left. Out of line, so that the loop over the faces
    // keeps its registers.
    [[gnu::noinline]] static void LayFace(const ColumnSpan* run, const ColumnSpan* last,
                                          std::uint32_t* const* out, int left, int end,
                                          std::uint32_t pixel) {
        for (; run != last; ++run, ++out) {
            const int from = std::max<int>(run->Left, left);
            const int to = std::min<int>(run->End, end);
            if (from < to) {
                StorePixels(*out + (from - left), to - from, pixel);
            }
        }
    }
    // LayFace with masked stores, for a machine that has them (StorePixelsMasked): the
    // same pixels, with a guess of a span's length at 32 pixels alone where LayFace's
    // writer takes one at each of its size classes. Compiled for that machine alone, so
    // out of line like LayFace.
    [[gnu::noinline]] KYROLANE_MASKED_STORES static void
    LayFaceMasked(const ColumnSpan* run, const ColumnSpan* last, std::uint32_t* const* out,
                  int left, int end, std::uint32_t pixel) {
        for (; run != last; ++run, ++out) {
            const int from = std::max<int>(run->Left, left);
            const int to = std::min<int>(run->End, end);
            if (from < to) {
                StorePixelsMasked(*out + (from - left), to - from, pixel);
            }
        }
    }

    // The most spans a row on average for which a copy looks for the spans that do not
    // show and for the columns that need nothing beneath the faces: looking costs more
    // than it saves when the spans are many and short.
    static constexpr int CoverSpansARow = 8;

    // A face listed: its spans of rows Top..Bottom, side by side from spans[First] on. A
    // convex face has a pixel on each of its rows; the pieces of another may leave gaps.
    struct Listed {
        int Top;
        int Bottom;
        int First;
        std::uint32_t Pixel;
    };
    // The spans listed, on average over the rows, and the faces, before the list is
    // written into the pixels and starts again: the solids of the list put about 20
    // faces over a row on average.
    static constexpr int SpansPerRow = 32;
    static constexpr int MaxListed = 1024;

    int width = 0;
    int height = 0;
    std::vector<ColumnSpan> spans;
    int used = 0;
    std::vector<Listed> listed;
    int count = 0;
    // Where each row of a copy laid face by face goes, kept here so that a frame's copy
    // allocates nothing.
    std::vector<std::uint32_t*> rowsOut;
    std::vector<ColumnSpan> covered;
    // Whether faces are laid with masked stores (LayFaceMasked): decided once, from what
    // the machine has, and the same for every face; the plain LayFace elsewhere.
    bool masked = false;
};

} // namespace kyrolane::detail

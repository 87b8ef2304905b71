#include "detail/line_steps.h"
#include "detail/rasterizer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kyrolane::detail {

// Turning one way only (a straight continuation allowed, a turn back not) and going once
// round (its y changes direction twice, see MonotoneInY) is what makes a closed outline a
// convex polygon traced once. An outline whose points all lie on one line, not all at one
// point, bounds no area: its polygon is the segment between its two farthest points,
// which its edges cover. Three points are always one or the other. Coordinates are a
// canvas's, so that the products fit 64 bits.
bool ConvexOutline(const Point* points, int count) {
    assert(count <= MaxPolygonPoints);
    for (int i = 0; i < count; ++i) {
        assert(points[i].x > -(1 << 30) && points[i].x < (1 << 30) && points[i].y > -(1 << 30) &&
               points[i].y < (1 << 30));
    }
    if (count == 3) {
        const Point a = points[0];
        return !(a == points[1] && a == points[2]);
    }
    struct Step {
        std::int64_t X;
        std::int64_t Y;
    };
    std::array<Step, MaxPolygonPoints> steps;
    int m = 0;
    for (int i = 0; i < count; ++i) {
        const Point a = points[i];
        const Point b = points[i + 1 < count ? i + 1 : 0];
        if (a.x != b.x || a.y != b.y) {
            steps[m++] = Step{std::int64_t{b.x} - a.x, std::int64_t{b.y} - a.y};
        }
    }
    if (m == 0) {
        return false;
    }
    int turn = 0;
    bool turnsBack = false;
    for (int i = 0; i < m; ++i) {
        const Step u = steps[i];
        const Step v = steps[i + 1 < m ? i + 1 : 0];
        const std::int64_t cross = u.X * v.Y - u.Y * v.X;
        turnsBack |= cross == 0 && u.X * v.X + u.Y * v.Y < 0;
        const int sign = (cross > 0) - (cross < 0);
        if (sign != 0 && turn != 0 && sign != turn) {
            return false;
        }
        turn = sign != 0 ? sign : turn;
    }
    // No turn at all: every step lies along the first, so every point on one line.
    return turn == 0 || (!turnsBack && MonotoneInY(points, count));
}

// A face whose brush and pen are of one colour shows the union of its fill and its
// outline. For a convex face on the canvas that union is one run on every row, from the
// pen's leftmost pixel on the row to its rightmost (docs/render.md proves it), so the face
// is traced by walking its outline with the pen's own rounding, noting how far each row
// reaches, and each row is written once; the fill is not walked at all.
namespace {

// One more reach of a row: columns left..end-1.
inline void Reach(ColumnSpan* r, std::int32_t left, std::int32_t end) {
    r->Left = static_cast<std::int16_t>(std::min<std::int32_t>(r->Left, left));
    r->End = static_cast<std::int16_t>(std::max<std::int32_t>(r->End, end));
}

// A Y-major edge's row: one pixel, in the column that is the top half of `column`.
inline void ReachColumn(ColumnSpan* r, std::int64_t column) {
    const auto x = static_cast<std::int32_t>(column >> 32);
    Reach(r, x, x + 1);
}

// An X-major edge's inner row: the top half of `last` is the row's last step and that of
// `last - oneRow` the last step of the row before, so the row's steps run from the one
// after that to this one. The steps go from x0 right, or left when Back.
template <bool Back>
inline void ReachSteps(ColumnSpan* r, std::int64_t last, std::int64_t oneRow, std::int32_t x0) {
    const auto here = static_cast<std::int32_t>(last >> 32);
    const auto before = static_cast<std::int32_t>((last - oneRow) >> 32);
    if (Back) {
        Reach(r, x0 - here, x0 - before);
    } else {
        Reach(r, x0 + 1 + before, x0 + 1 + here);
    }
}

// The four-row step: rows r..r+3, whose numbers are rows.Row(0..3), reached as the rows
// above are, and the numbers moved on four rows. Two twins with the same interface, chosen
// here and nowhere else: SSE2, which every x86-64 machine has, and plain code elsewhere.
#if defined(__SSE2__)
// A row's span is two 16-bit numbers, so four rows' spans are one register and meet four
// reaches in one minimum and one maximum. The rows' numbers are in hand two to a register.
class FourRows {
public:
    FourRows(std::int64_t at, std::int64_t step)
        : firstTwo(_mm_set_epi64x(at + step, at)),
          nextTwo(_mm_set_epi64x(at + 3 * step, at + 2 * step)), four(_mm_set1_epi64x(4 * step)) {}

    void Next() {
        firstTwo = _mm_add_epi64(firstTwo, four);
        nextTwo = _mm_add_epi64(nextTwo, four);
    }
    // The first row's number.
    std::int64_t First() const { return _mm_cvtsi128_si64(firstTwo); }

    void ReachColumns(ColumnSpan* r) const {
        const __m128i narrow = _mm_packs_epi32(Tops(firstTwo, nextTwo), _mm_setzero_si128());
        const __m128i oneMore = _mm_set1_epi32(0x10000);
        ReachFour(r, _mm_add_epi16(_mm_unpacklo_epi16(narrow, narrow), oneMore));
    }
    template <bool Back>
    void ReachSteps(ColumnSpan* r, std::int64_t oneRow, std::int32_t x0) const {
        const __m128i back = _mm_set1_epi64x(oneRow);
        const __m128i here = Tops(firstTwo, nextTwo);
        const __m128i before = Tops(_mm_sub_epi64(firstTwo, back), _mm_sub_epi64(nextTwo, back));
        const __m128i from = _mm_set1_epi32(Back ? x0 : x0 + 1);
        const __m128i left = Back ? _mm_sub_epi32(from, here) : _mm_add_epi32(from, before);
        const __m128i end = Back ? _mm_sub_epi32(from, before) : _mm_add_epi32(from, here);
        ReachFour(r, _mm_packs_epi32(_mm_unpacklo_epi32(left, end), _mm_unpackhi_epi32(left, end)));
    }

private:
    // The top halves of four 64-bit numbers, as 32-bit numbers.
    static __m128i Tops(__m128i a, __m128i b) {
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    }
    // The four spans from r on, Left in the low half of each 32 bits and End in the high,
    // met with four reaches laid out the same way.
    static void ReachFour(ColumnSpan* r, __m128i reach) {
        const __m128i lefts = _mm_set1_epi32(0xFFFF);
        const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
        const __m128i least = _mm_min_epi16(held, reach);
        const __m128i most = _mm_max_epi16(held, reach);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r),
                         _mm_or_si128(_mm_and_si128(lefts, least), _mm_andnot_si128(lefts, most)));
    }

    __m128i firstTwo;
    __m128i nextTwo;
    __m128i four;
};
#else
class FourRows {
public:
    FourRows(std::int64_t at, std::int64_t step) : at(at), step(step) {}

    void Next() { at += 4 * step; }
    std::int64_t First() const { return at; }

    void ReachColumns(ColumnSpan* r) const {
        for (int k = 0; k < 4; ++k) {
            ReachColumn(r + k, at + k * step);
        }
    }
    template <bool Back>
    void ReachSteps(ColumnSpan* r, std::int64_t oneRow, std::int32_t x0) const {
        for (int k = 0; k < 4; ++k) {
            kyrolane::detail::ReachSteps<Back>(r + k, at + k * step, oneRow, x0);
        }
    }

private:
    std::int64_t at;
    std::int64_t step;
};
#endif

// A Y-major edge's pixels, one a row, on the count rows from r on: the pixel's column is
// the top half of column (as pen::FixedStepper::Biased gives it), which grows by slope a
// row. The plain loop, four rows at a time where it can:
//     for (; r != end; ++r, column += slope) ReachColumn(r, column);
inline void TraceYMajor(ColumnSpan* r, std::int32_t count, std::int64_t column,
                        std::int64_t slope) {
    ColumnSpan* const end = r + count;
    if (count >= 4) {
        FourRows rows(column, slope);
        for (; end - r >= 4; r += 4, rows.Next()) {
            rows.ReachColumns(r);
        }
        column = rows.First();
    }
    for (; r != end; ++r, column += slope) {
        ReachColumn(r, column);
    }
}

// An X-major edge's inner rows, the count rows from r on: the top half of `last` is the
// last step on the row, and `last` grows by step a row and by oneRow from one row to the
// next in the edge's direction. The plain loop, four rows at a time where it can:
//     for (; r != end; ++r, last += step) ReachSteps<Back>(r, last, oneRow, x0);
template <bool Back>
void ReachInnerRows(ColumnSpan* r, std::int32_t count, std::int64_t last, std::int64_t step,
                    std::int64_t oneRow, std::int32_t x0) {
    ColumnSpan* const end = r + count;
    if (count >= 4) {
        FourRows rows(last, step);
        for (; end - r >= 4; r += 4, rows.Next()) {
            rows.template ReachSteps<Back>(r, oneRow, x0);
        }
        last = rows.First();
    }
    for (; r != end; ++r, last += step) {
        ReachSteps<Back>(r, last, oneRow, x0);
    }
}

// An X-major edge's pixels, from x0 one column at a time towards `sign` for its dx steps,
// as one run a row, from row r on; dy is the rows it moves (up when negative). The pen's
// rounding gives the last step of each row (pen::RowEnds): the first and last rows are
// reached on their own, the inner ones walked like a Y-major edge's, an addition a row.
inline void TraceXMajor(ColumnSpan* r, std::int32_t x0, int sign, std::int32_t dx,
                        std::int32_t dy) {
    const auto steps = [&](ColumnSpan* row, std::int32_t from, std::int32_t to) {
        Reach(row, sign > 0 ? x0 + from : x0 - to, sign > 0 ? x0 + to + 1 : x0 - from + 1);
    };
    if (dy == 0) {
        steps(r, 0, dx - 1);
        return;
    }
    const pen::RowEnds ends(dx, dy);
    const std::int32_t lastRow = ends.LastRow();
    if (lastRow <= 0) {
        steps(r, 0, dx - 1);
        return;
    }
    const int down = dy > 0 ? 1 : -1;
    steps(r, 0, ends.At(0));
    steps(r + down * lastRow, ends.At(lastRow - 1) + 1, dx - 1);
    // Rows 1..lastRow-1, in the order they lie in spans.
    ColumnSpan* const inner = dy > 0 ? r + 1 : r - (lastRow - 1);
    const std::int64_t last = ends.Biased(dy > 0 ? 1 : lastRow - 1);
    const std::int64_t step = dy > 0 ? ends.Slope() : -ends.Slope();
    if (sign > 0) {
        ReachInnerRows<false>(inner, lastRow - 1, last, step, ends.Slope(), x0);
    } else {
        ReachInnerRows<true>(inner, lastRow - 1, last, step, ends.Slope(), x0);
    }
}

// The pen's steps from a to b, both on the canvas, as reaches of the rows from spans[0]
// on, the first of which is row top. A line on a canvas has at most 2^15 steps.
void TraceEdge(ColumnSpan* spans, std::int32_t top, Point a, Point b) {
    const std::int32_t dx = b.x - a.x;
    const std::int32_t dy = b.y - a.y;
    const std::int32_t adx = dx < 0 ? -dx : dx;
    const std::int32_t ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) {
        return;
    }
    ColumnSpan* const first = spans + (a.y - top);
    if (adx >= ady) {
        TraceXMajor(first, a.x, dx > 0 ? 1 : -1, adx, dy);
        return;
    }
    // The pen takes a steep line's steps in fixed point (pen::FixedStepper). An edge that
    // runs up is walked from its far end down to its first row, so that the rows come in
    // the order they lie in spans.
    const pen::FixedStepper x(a.x, dx, ady, 0);
    std::int64_t column = x.Biased();
    const std::int64_t slope = x.Slope();
    if (dy > 0) {
        TraceYMajor(first, ady, column, slope);
        return;
    }
    column += std::int64_t{ady - 1} * slope;
    TraceYMajor(first - (ady - 1), ady, column, -slope);
}

} // namespace

bool ConvexRows::Trace(int width, int height, const Point* points, int count) {
    if (count < 3) {
        return false;
    }
    const PointsBox box = BoxOf(points, count);
    if (box.Left < 0 || box.Top < 0 || box.Right >= width || box.Bottom >= height ||
        box.Bottom - box.Top >= MaxRows || !ConvexOutline(points, count)) {
        return false;
    }
    first = static_cast<int>(box.Top);
    last = static_cast<int>(box.Bottom);
    std::fill(spans, spans + (last - first + 1),
              ColumnSpan{std::numeric_limits<std::int16_t>::max(),
                         std::numeric_limits<std::int16_t>::min()});
    for (int i = 0; i < count; ++i) {
        TraceEdge(spans, first, points[i], points[i + 1 < count ? i + 1 : 0]);
    }
    return true;
}

bool PaintOneColourConvex(const Canvas& canvas, const Point* points, int count,
                          std::uint32_t pixel) {
    std::array<ColumnSpan, ConvexRows::MaxRows> storage;
    ConvexRows rows(storage.data());
    if (!rows.Trace(canvas.Width(), canvas.Height(), points, count)) {
        return false;
    }
    for (int y = rows.Top(); y <= rows.Bottom(); ++y) {
        const ColumnSpan& r = rows.At(y);
        if (!r.Empty()) {
            FillSpan(canvas, y, r.Left, r.End, pixel);
        }
    }
    return true;
}

void GatherPolygon(const Canvas& bounds, const Point* points, int count, FaceRuns& runs) {
    FillPolygonInto(bounds, points, count, runs);
    for (int i = 0; i < count; ++i) {
        pen::TraceLine(bounds, points[i], points[i + 1 < count ? i + 1 : 0], runs);
    }
    runs.Finish();
}

FaceRuns::FaceRuns(int top, int rows) : top(top), rows(rows) {
    assert(rows >= 0 && rows <= MaxRows);
    std::fill(counts.begin(), counts.begin() + rows, 0);
}

void FaceRuns::Finish() {
    for (int r = 0; r < rows; ++r) {
        auto& row = pieces[static_cast<std::size_t>(r)];
        const auto end = row.begin() + counts[static_cast<std::size_t>(r)];
        std::sort(row.begin(), end, [](ColumnSpan a, ColumnSpan b) { return a.Left < b.Left; });
        int kept = 0;
        for (auto piece = row.begin(); piece != end; ++piece) {
            ColumnSpan* const last = kept > 0 ? &row[static_cast<std::size_t>(kept - 1)] : nullptr;
            if (last != nullptr && piece->Left <= last->End) {
                last->End = std::max(last->End, piece->End);
            } else {
                row[static_cast<std::size_t>(kept++)] = *piece;
            }
        }
        counts[static_cast<std::size_t>(r)] = kept;
    }
}

} // namespace kyrolane::detail

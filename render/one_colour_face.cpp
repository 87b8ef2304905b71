#include "detail/line_steps.h"
#include "detail/rasterizer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kyrolane::detail {

// Turning one way only (a straight continuation allowed, a turn back not) and going once
// round (see MonotoneInY) makes a closed outline a convex polygon traced once; points all
// on one line make the segment (docs/render.md, "Which outlines are convex"). Coordinates
// are a canvas's, so that the products fit 64 bits.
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

// A convex face of one colour on the canvas is one run a row, from the pen's leftmost
// pixel to its rightmost, so it is traced by walking its outline with the pen's rounding
// and the fill is not walked (docs/render.md, "Why a convex face ... is one span a row").
namespace {

// Row k of an edge's Count rows, spans[Row + k] on, takes columns max(top(P + k Step), Low)
// .. min(top(Q + k Step), High) - 1, top(v) being v's top half: how an edge lies only sets
// the numbers, so a trace takes no branch that a fresh pose would have the machine guess
// (docs/render.md, "Why every edge ... walks its rows one way"). Left unset until an edge
// sets them all, so a face's table of them costs nothing to make.
struct EdgeRows {
    std::int64_t P;
    std::int64_t Q;
    std::int64_t Step;
    std::int32_t Low;
    std::int32_t High;
    std::int32_t Row;
    std::int32_t Count;
};

constexpr std::int64_t One = std::int64_t{1} << 32;

// Masks for the walks below, which choose by arithmetic rather than by branches: all ones
// when `yes`, else none.
constexpr std::int64_t Mask64(bool yes) {
    return -static_cast<std::int64_t>(yes);
}
constexpr std::int32_t Mask32(bool yes) {
    return -static_cast<std::int32_t>(yes);
}
// v, or -v under an all-ones mask.
constexpr std::int64_t NegatedUnder(std::int64_t v, std::int64_t mask) {
    return (v ^ mask) - mask;
}

// A Y-major edge (|dy| > |dx|, ady = |dy|): one pixel a row, in pen::FixedStepper's column,
// nothing cut; one that runs up is walked from its far end, so its rows come in order.
EdgeRows SteepEdge(Point a, std::int32_t dx, std::int32_t dy, std::int32_t ady) {
    const pen::FixedStepper column(a.x, dx, ady, 0);
    const std::int64_t slope = column.Slope();
    const std::int64_t up = Mask64(dy < 0);
    EdgeRows e;
    e.P = column.Biased() + (std::int64_t{ady - 1} * slope & up);
    e.Q = e.P + One;
    e.Step = NegatedUnder(slope, up);
    e.Low = std::numeric_limits<std::int16_t>::min();
    e.High = std::numeric_limits<std::int16_t>::max();
    e.Row = a.y - ((ady - 1) & Mask32(dy < 0));
    e.Count = ady;
    return e;
}

// An X-major edge (|dx| >= |dy| > 0, adx = |dx|): row j takes steps L(j - 1) + 1 .. L(j)
// (pen::RowEnds), cut to its steps 0..adx-1; to the left mirrored through
// x0 - top(v) = top((x0 + 1) One - 1 - v).
EdgeRows FlatEdge(Point a, std::int32_t dx, std::int32_t dy, std::int32_t adx) {
    const pen::RowEnds ends(adx, dy);
    const std::int32_t lastRow = ends.LastRow();
    const std::int64_t slope = ends.Slope();
    const std::int32_t up = Mask32(dy < 0);
    const std::int64_t left = Mask64(dx < 0);
    const std::int64_t at = ends.Biased(lastRow & up) - (slope & ~left);
    EdgeRows e;
    e.P = std::int64_t{a.x + 1} * One + (at ^ left);
    e.Q = e.P + slope;
    e.Step = NegatedUnder(slope, Mask64((dy < 0) == (dx > 0)));
    e.Low = a.x - ((adx - 1) & static_cast<std::int32_t>(left));
    e.High = a.x + 1 + ((adx - 1) & ~static_cast<std::int32_t>(left));
    e.Row = a.y - (lastRow & up);
    e.Count = lastRow + 1;
    return e;
}

// The pen's steps from a to b, both on the canvas, as an edge's rows; none for an edge of
// no length. Both walks are set up (the flat one with a stand-in where the edge is steep
// or level) and the edge's own kept; a level edge is the cut alone.
EdgeRows EdgeOf(Point a, Point b) {
    const std::int32_t dx = b.x - a.x;
    const std::int32_t dy = b.y - a.y;
    const std::int32_t adx = dx < 0 ? -dx : dx;
    const std::int32_t ady = dy < 0 ? -dy : dy;
    const bool steep = adx < ady;
    const bool level = dy == 0;
    const std::int32_t standIn = Mask32(steep | level);
    const EdgeRows s = SteepEdge(a, dx, dy, std::max(ady, 1));
    const EdgeRows f = FlatEdge(a, dx, (dy & ~standIn) | (1 & standIn),
                                (std::max(adx, 1) & ~Mask32(steep)) | (1 & Mask32(steep)));
    const std::int64_t pick = Mask64(steep);
    const std::int32_t pick32 = Mask32(steep);
    const std::int64_t whole = Mask64(level);
    const auto choose64 = [&](std::int64_t sv, std::int64_t fv) {
        return (sv & pick) | (fv & ~pick);
    };
    const auto choose32 = [&](std::int32_t sv, std::int32_t fv) {
        return (sv & pick32) | (fv & ~pick32);
    };
    EdgeRows e;
    e.P = (choose64(s.P, f.P) & ~whole) | (-(std::int64_t{1} << 62) & whole);
    e.Q = (choose64(s.Q, f.Q) & ~whole) | ((std::int64_t{1} << 62) & whole);
    e.Step = choose64(s.Step, f.Step);
    e.Low = choose32(s.Low, f.Low);
    e.High = choose32(s.High, f.High);
    e.Row = choose32(s.Row, f.Row);
    const std::int32_t rows = (choose32(s.Count, f.Count) & ~Mask32(level)) | (1 & Mask32(level));
    e.Count = rows & Mask32((adx | ady) != 0);
    return e;
}

// Rows k..k+3 of an edge, from spans[e.Row + k] on; rows past its last get a reach that
// changes nothing, in ConvexRows::Slack rows of room. Two twins with the same interface,
// chosen here and nowhere else: SSE2, which every x86-64 machine has, and plain code.
#if defined(__SSE2__)
// Four rows' spans (Left low, End high, 16 bits each) are one register and meet four
// reaches in one minimum and one maximum; packing saturates, keeping order, so the cut
// comes after it.
__m128i Tops(__m128i a, __m128i b) {
    return _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

__m128i Halves(std::int32_t low, std::int32_t high) {
    return _mm_set1_epi32(static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) |
                                                    (static_cast<std::uint32_t>(low) & 0xFFFFu)));
}

// An edge's rows as the four-row step takes them, set up once an edge: the numbers of its
// first four rows two to a register, its cut, and Count - 0..3, which says which of four
// rows k on it has.
struct EdgeWalk {
    __m128i P01;
    __m128i P23;
    __m128i Q01;
    __m128i Q23;
    __m128i Floor;
    __m128i Ceiling;
    __m128i Rows;
    std::int64_t Step;
    std::int32_t Row;
    std::int32_t Count;
};

inline EdgeWalk WalkOf(const EdgeRows& e) {
    const std::int64_t s = e.Step;
    return EdgeWalk{_mm_set_epi64x(e.P + s, e.P),
                    _mm_set_epi64x(e.P + 3 * s, e.P + 2 * s),
                    _mm_set_epi64x(e.Q + s, e.Q),
                    _mm_set_epi64x(e.Q + 3 * s, e.Q + 2 * s),
                    Halves(e.Low, std::numeric_limits<std::int16_t>::min()),
                    Halves(std::numeric_limits<std::int16_t>::max(), e.High),
                    _mm_sub_epi32(_mm_set1_epi32(e.Count), _mm_set_epi32(3, 2, 1, 0)),
                    s,
                    e.Row,
                    e.Count};
}

inline void ReachFour(ColumnSpan* spans, const EdgeWalk& w, std::int32_t k) {
    const __m128i on = _mm_set1_epi64x(k * w.Step);
    const __m128i from = Tops(_mm_add_epi64(w.P01, on), _mm_add_epi64(w.P23, on));
    const __m128i to = Tops(_mm_add_epi64(w.Q01, on), _mm_add_epi64(w.Q23, on));
    __m128i reach = _mm_packs_epi32(_mm_unpacklo_epi32(from, to), _mm_unpackhi_epi32(from, to));
    reach = _mm_min_epi16(_mm_max_epi16(reach, w.Floor), w.Ceiling);
    const __m128i live = _mm_cmpgt_epi32(w.Rows, _mm_set1_epi32(k));
    const __m128i nothing =
        Halves(std::numeric_limits<std::int16_t>::max(), std::numeric_limits<std::int16_t>::min());
    reach = _mm_or_si128(_mm_and_si128(live, reach), _mm_andnot_si128(live, nothing));
    ColumnSpan* const r = spans + w.Row + k;
    const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
    const __m128i least = _mm_min_epi16(held, reach);
    const __m128i most = _mm_max_epi16(held, reach);
    const __m128i lefts = _mm_set1_epi32(0xFFFF);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r),
                     _mm_or_si128(_mm_and_si128(lefts, least), _mm_andnot_si128(lefts, most)));
}
#else
using EdgeWalk = EdgeRows;

inline EdgeWalk WalkOf(const EdgeRows& e) {
    return e;
}

inline void ReachFour(ColumnSpan* spans, const EdgeWalk& e, std::int32_t k) {
    for (std::int32_t i = k; i < k + 4 && i < e.Count; ++i) {
        const std::int64_t from = std::max<std::int64_t>((e.P + i * e.Step) >> 32, e.Low);
        const std::int64_t to = std::min<std::int64_t>((e.Q + i * e.Step) >> 32, e.High);
        ColumnSpan* const r = spans + e.Row + i;
        r->Left = static_cast<std::int16_t>(std::min<std::int64_t>(r->Left, from));
        r->End = static_cast<std::int16_t>(std::max<std::int64_t>(r->End, to));
    }
}
#endif

// Every edge's rows, four at a time, in one loop over all of them (a loop an edge would end
// at a length a new pose changes): an edge with rows takes (Count + 3) / 4 steps of it.
class FaceEdges {
public:
    void Add(const EdgeRows& e) {
        edges[static_cast<std::size_t>(count)] = WalkOf(e);
        firstStep[static_cast<std::size_t>(count)] = steps;
        steps += (e.Count + 3) >> 2;
        count += e.Count > 0 ? 1 : 0;
    }

    void Reach(ColumnSpan* spans) {
        firstStep[static_cast<std::size_t>(count)] = steps;
        std::size_t e = 0;
        for (std::int32_t step = 0; step < steps; ++step) {
            // Every edge listed has a step at least, so the next one begins at most here.
            e += step == firstStep[e + 1] ? 1 : 0;
            ReachFour(spans, edges[e], (step - firstStep[e]) * 4);
        }
    }

private:
    std::array<EdgeWalk, MaxPolygonPoints> edges;
    std::array<std::int32_t, MaxPolygonPoints + 1> firstStep;
    int count = 0;
    std::int32_t steps = 0;
};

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
    // Every row, and the slack that the four-row steps reach past the last, starts empty,
    // four rows a store: a fill of the exact length would guess at its end in pieces.
    constexpr ColumnSpan none{std::numeric_limits<std::int16_t>::max(),
                              std::numeric_limits<std::int16_t>::min()};
    constexpr std::array<ColumnSpan, 4> fourNone{none, none, none, none};
    for (int k = 0; k < last - first + 1 + 3; k += 4) {
        std::memcpy(spans + k, fourNone.data(), sizeof fourNone);
    }
    FaceEdges edges;
    for (int i = 0; i < count; ++i) {
        EdgeRows edge = EdgeOf(points[i], points[i + 1 < count ? i + 1 : 0]);
        edge.Row -= first;
        edges.Add(edge);
    }
    edges.Reach(spans);
    return true;
}

bool PaintOneColourConvex(const Canvas& canvas, const Point* points, int count,
                          std::uint32_t pixel) {
    std::array<ColumnSpan, ConvexRows::MaxRows + ConvexRows::Slack> storage;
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

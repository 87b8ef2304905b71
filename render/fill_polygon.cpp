// The even-odd fill: an active-edge scanline fill in exact integers.

#include "detail/rasterizer.h"
#include "detail/wide_int.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace kyrolane::detail {

namespace {

// An edge's crossing with the current row, stepped one row at a time: only the ceiling of
// the exact crossing matters, kept as Crossing and the remainder Rem in 0..Den-1
// (docs/render.md, "The general fill"). No default member values: StartEdge fills a
// polygon's table of walks, and initialising all of its slots would cost more.
struct EdgeWalk {
    std::int64_t FirstRow;
    std::int64_t EndRow;
    std::int64_t Crossing;
    std::int64_t Rem;
    std::int64_t Den;
    std::int64_t StepQ;
    std::int64_t StepR;

    bool Active(std::int64_t y) const { return FirstRow <= y && y < EndRow; }
    // Without a branch: whether the remainder wraps follows the edge's slope, which a
    // branch predictor guesses wrong about as often as right.
    void Next() {
        Rem += StepR;
        const bool wraps = Rem >= Den;
        Rem -= wraps ? Den : 0;
        Crossing += StepQ - wraps;
    }
};

// An edge crosses row y when min(ya, yb) <= y < max(ya, yb): a horizontal edge never does,
// and a vertex shared by a rising and a falling edge counts once or twice as it should.
bool StartEdge(Point a, Point b, std::int64_t firstRow, EdgeWalk& edge) {
    if (a.y == b.y) {
        return false;
    }
    if (b.y < a.y) {
        std::swap(a, b);
    }
    edge.FirstRow = std::max<std::int64_t>(a.y, firstRow);
    edge.EndRow = b.y;
    if (edge.FirstRow >= edge.EndRow) {
        return false;
    }
    edge.Den = std::int64_t{b.y} - a.y;
    const std::int64_t run = std::int64_t{b.x} - a.x;
    const Int128 num = Int128{edge.FirstRow - a.y} * run;
    const Int128 q = CeilDiv(num, edge.Den);
    // The crossing lies between a.x and b.x, so it fits 64 bits from here on.
    edge.Crossing = static_cast<std::int64_t>(a.x + q);
    edge.Rem = static_cast<std::int64_t>(q * edge.Den - num);
    edge.StepQ = static_cast<std::int64_t>(CeilDiv(run, edge.Den));
    edge.StepR = edge.StepQ * edge.Den - run;
    return true;
}

// The active edge table: the edges that cross the current row, in the order of their
// crossings, each part of their steppers in a column of its own, stepped a vector register
// at a time; sorted again only on rows where two crossings have passed each other
// (docs/render.md, "The general fill"). Int holds a stepper (FillGeneral says which).
template <typename Int>
class ActiveEdges {
public:
    ActiveEdges(const EdgeWalk* edges, int edgeCount, std::int64_t firstRow, std::int64_t endRow)
        : edges(edges), edgeCount(edgeCount), endRow(endRow), nextChange(firstRow) {}

    // Row y's crossings, sorted: Crossings()[0..Count()). The rows are asked for in order.
    int Count(std::int64_t y) {
        if (y == nextChange) {
            Change(y);
        }
        return count;
    }
    const Int* Crossings() const { return at[Crossing].data(); }

    // Each edge on to the next row, Lanes at a time, as EdgeWalk::Next steps one (a lane's
    // comparison is all ones when true), and whether any crossing has passed the next: from
    // the blocks just made, as a load across two stores would wait for both to be written.
    void Step() {
        Block passed{};
        Block before = Block{} + std::numeric_limits<Int>::min();
        for (int k = 0; k < padded; k += Lanes) {
            const Block r = Load(Rem, k) + Load(StepR, k);
            const Block wraps = r >= Load(Den, k);
            Store(Rem, k, r - (Load(Den, k) & wraps));
            const Block crossing = Load(Crossing, k) + Load(StepQ, k) + wraps;
            Store(Crossing, k, crossing);
            passed |= Passed(before, crossing);
            before = crossing;
        }
        if (padded > 0) {
            passed |= Passed(before, Load(Crossing, padded));
        }
        std::array<std::uint64_t, 2> any;
        std::memcpy(any.data(), &passed, sizeof passed);
        if ((any[0] | any[1]) != 0) {
            Sort();
        }
    }

private:
    // At a row where edges end or start: those that have ended leave, those that start
    // join, and all are sorted; then the next such row.
    void Change(std::int64_t y) {
        int kept = 0;
        for (int k = 0; k < count; ++k) {
            for (auto& column : at) {
                column[kept] = column[k];
            }
            kept += at[LastRow][k] >= y;
        }
        count = kept;
        for (; next < edgeCount && edges[next].FirstRow == y; ++next, ++count) {
            const EdgeWalk& e = edges[next];
            Set(count, {e.Crossing, e.Rem, e.Den, e.StepQ, e.StepR, std::min(e.EndRow, endRow) - 1});
        }
        Sort();
        // The lanes past the last edge, to the end of the block after it, hold an edge that
        // never moves and lies past every other, so that Step need not know where they end.
        padded = (count + Lanes - 1) / Lanes * Lanes;
        for (int k = count; k < padded + Lanes; ++k) {
            Set(k, {std::numeric_limits<Int>::max(), 0, 1, 0, 0, 0});
        }
        nextChange = next < edgeCount ? edges[next].FirstRow : endRow;
        for (int k = 0; k < count; ++k) {
            nextChange = std::min<std::int64_t>(nextChange, at[LastRow][k] + 1);
        }
    }

    // The parts of the steppers, one column each; an edge's last row is EndRow - 1.
    enum Part { Crossing, Rem, Den, StepQ, StepR, LastRow, Parts };
    void Set(int k, const std::array<std::int64_t, Parts>& parts) {
        for (int p = 0; p < Parts; ++p) {
            at[p][k] = static_cast<Int>(parts[p]);
        }
    }
    void Sort() {
        for (int i = 1; i < count; ++i) {
            for (int j = i; j > 0 && at[Crossing][j - 1] > at[Crossing][j]; --j) {
                for (auto& column : at) {
                    std::swap(column[j - 1], column[j]);
                }
            }
        }
    }

    typedef Int Block __attribute__((vector_size(16)));
    static constexpr int Lanes = sizeof(Block) / sizeof(Int);
    Block Load(Part part, int k) const {
        Block block;
        std::memcpy(&block, at[part].data() + k, sizeof block);
        return block;
    }
    // Where a crossing of block a lies past the next one, the first of block b after a's last.
    static Block Passed(Block a, Block b) {
        if constexpr (Lanes == 4) {
            return a > __builtin_shufflevector(a, b, 1, 2, 3, 4);
        } else {
            return a > __builtin_shufflevector(a, b, 1, 2);
        }
    }
    void Store(Part part, int k, Block block) {
        std::memcpy(at[part].data() + k, &block, sizeof block);
    }

    const EdgeWalk* edges;
    int edgeCount;
    std::int64_t endRow;
    std::int64_t nextChange;
    int next = 0;
    int count = 0;
    int padded = 0;
    std::array<std::array<Int, MaxPolygonPoints + Lanes>, Parts> at;
};

// The fill's spans go to a sink: Span(y, left, right), pixels left..right-1 of row y, on
// the canvas (a CanvasPainter paints them, FaceRuns gathers them).
// Each pair [xl, xr) fills the x with xl <= x < xr: left edges in, right edges out.
// Cropping both ends to 0..width keeps every pair's pixels on the canvas.
template <typename Int, typename Sink>
void FillPairs(Int width, std::int64_t y, const Int* crossings, int n, Sink& sink) {
    for (int k = 0; k + 1 < n; k += 2) {
        const Int left = std::clamp<Int>(crossings[k], 0, width);
        const Int right = std::clamp<Int>(crossings[k + 1], 0, width);
        if (left < right) {
            sink.Span(y, left, right);
        }
    }
}

// The fill's spans stored straight into a bitmap's block. A row's pairs go to a copy of
// its start and colour made for the row, which stays in registers: read through a painter
// or a sink in memory they are read again after every store, which may reach them for all
// the compiler knows.
struct BlockRows {
    std::uint32_t* Block;
    std::ptrdiff_t Width;
    std::uint32_t Pixel;

    void Span(std::int64_t y, std::int64_t left, std::int64_t right) const {
        StorePixels(Block + y * Width + left, static_cast<int>(right - left), Pixel);
    }
};

template <typename Int>
void FillPairs(Int width, std::int64_t y, const Int* crossings, int n, const BlockRows& rows) {
    const BlockRows row{rows.Block + y * rows.Width, 0, rows.Pixel};
    FillPairs<Int, const BlockRows>(width, 0, crossings, n, row);
}

template <typename Int, typename Sink>
void FillGeneralIn(std::int64_t width, const Point* points, int count, std::int64_t firstRow,
                   std::int64_t endRow, Sink& sink) {
    std::array<EdgeWalk, MaxPolygonPoints> edges;
    int edgeCount = 0;
    for (int i = 0; i < count; ++i) {
        if (StartEdge(points[i], points[(i + 1) % count], firstRow, edges[edgeCount])) {
            ++edgeCount;
        }
    }
    std::sort(edges.begin(), edges.begin() + edgeCount,
              [](const EdgeWalk& a, const EdgeWalk& b) { return a.FirstRow < b.FirstRow; });
    ActiveEdges<Int> active(edges.data(), edgeCount, firstRow, endRow);
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        const int n = active.Count(y);
        FillPairs(static_cast<Int>(width), y, active.Crossings(), n, sink);
        active.Step();
    }
}

// In a polygon less than 2^30 across and high an edge's stepper and its sums fit 32 bits,
// four to a vector register; one that reaches further (far off the canvas) steps in 64.
template <typename Sink>
void FillGeneral(std::int64_t width, const Point* points, int count, std::int64_t firstRow,
                 std::int64_t endRow, Sink& sink) {
    const auto [left, right] = std::minmax_element(
        points, points + count, [](const Point& a, const Point& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(
        points, points + count, [](const Point& a, const Point& b) { return a.y < b.y; });
    constexpr std::int64_t Reach = std::int64_t{1} << 30;
    if (std::int64_t{right->x} - left->x < Reach && std::int64_t{bottom->y} - top->y < Reach) {
        FillGeneralIn<std::int32_t>(width, points, count, firstRow, endRow, sink);
    } else {
        FillGeneralIn<std::int64_t>(width, points, count, firstRow, endRow, sink);
    }
}

} // namespace

// A polygon whose outline, flat edges aside, runs down one way round from its top to its
// bottom and up the other way changes its direction in y exactly twice (a closed outline
// that is not flat changes it an even number of times, at least twice). Triangles are all
// of this kind, and so are the convex faces and many others.
bool MonotoneInY(const Point* points, int count) {
    int changes = 0;
    int first = 0;
    int last = 0;
    for (int i = 0; i < count; ++i) {
        const std::int32_t ya = points[i].y;
        const std::int32_t yb = points[i + 1 < count ? i + 1 : 0].y;
        const int direction = (yb > ya) - (yb < ya);
        // Counted by arithmetic, not branches: which way an edge runs is what a new pose
        // changes. A flat edge (direction 0) changes nothing; first and last are 0 until
        // the first edge that is not flat.
        changes += static_cast<int>((direction != 0) & (last != 0) & (direction != last));
        first = first != 0 ? first : direction;
        last = direction != 0 ? direction : last;
    }
    return changes + (last != first) == 2;
}

// Only the rows on the canvas are visited; an edge that starts above it is started at the
// first of them.
template <typename Sink>
void FillPolygonWith(const Canvas& canvas, const Point* points, int count, Sink& sink) {
    if (count < 3) {
        return;
    }
    assert(count <= MaxPolygonPoints);
    const auto [top, bottom] = std::minmax_element(
        points, points + count, [](const Point& a, const Point& b) { return a.y < b.y; });
    const std::int64_t firstRow = std::max<std::int64_t>(top->y, 0);
    const std::int64_t endRow = std::min<std::int64_t>(bottom->y, canvas.Height());
    if (firstRow >= endRow) {
        return;
    }
    FillGeneral(canvas.Width(), points, count, firstRow, endRow, sink);
}

void FillPolygon(const Canvas& canvas, const Point* points, int count, std::uint32_t pixel) {
    if (canvas.Block() != nullptr) {
        const BlockRows rows{canvas.Block(), canvas.Width(), pixel};
        FillPolygonWith(canvas, points, count, rows);
        return;
    }
    CanvasPainter sink(canvas, pixel);
    FillPolygonWith(canvas, points, count, sink);
}

void FillPolygonInto(const Canvas& canvas, const Point* points, int count, FaceRuns& runs) {
    FillPolygonWith(canvas, points, count, runs);
}

void FillBox(const Canvas& canvas, std::int64_t left, std::int64_t top, std::int64_t right,
             std::int64_t bottom, std::uint32_t pixel) {
    const std::int64_t l = std::clamp<std::int64_t>(left, 0, canvas.Width());
    const std::int64_t r = std::clamp<std::int64_t>(right, 0, canvas.Width());
    const std::int64_t t = std::clamp<std::int64_t>(top, 0, canvas.Height());
    const std::int64_t b = std::clamp<std::int64_t>(bottom, 0, canvas.Height());
    if (l >= r) {
        return;
    }
    for (std::int64_t y = t; y < b; ++y) {
        FillSpan(canvas, static_cast<int>(y), static_cast<int>(l), static_cast<int>(r), pixel);
    }
}

} // namespace kyrolane::detail

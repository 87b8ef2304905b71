#include "detail/rasterizer.h"
#include "detail/wide_int.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

namespace kyrolane::detail {

namespace {

// An edge's crossing with the current row, stepped one row at a time. The exact
// crossing is xTop + num / den with num = (y - yTop) (xBottom - xTop); only its ceiling
// matters, because for an integer x "crossing <= x" is "ceil(crossing) <= x", so the
// ceilings can be sorted and paired as plain integers. Kept as Crossing = xTop +
// ceil(num / den) and Rem = ceil(num / den) * den - num in 0..den-1.
// No default member values: a polygon's table of walks is filled by StartEdge, and
// initialising all of its slots would cost more than filling a small face.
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

// The edges that cross the current row, kept in the order of their crossings. Edges join
// in the order of their first row and leave after their last, so a row costs its own
// crossings only (two, for most rows of a face), not a look at every edge of the polygon.
// From one row to the next the crossings move a little and seldom pass each other, so the
// order kept from the last row needs only a few moves to be right again, where sorting
// each row's crossings afresh costs about n^2 / 4 moves for n crossings.
class ActiveEdges {
public:
    ActiveEdges(std::array<EdgeWalk, MaxPolygonPoints>& edges, int edgeCount)
        : edges(edges), edgeCount(edgeCount) {
        for (int e = 0; e < edgeCount; ++e) {
            waiting[e] = e;
        }
        std::sort(waiting.begin(), waiting.begin() + edgeCount,
                  [&](int a, int b) { return edges[a].FirstRow < edges[b].FirstRow; });
    }

    // Row y's crossings, sorted; each edge then steps on to the next row.
    int Crossings(std::int64_t y, std::array<std::int64_t, MaxPolygonPoints>& crossings) {
        while (next < edgeCount && edges[waiting[next]].FirstRow == y) {
            active[activeCount++] = waiting[next++];
        }
        // One pass: those that are done leave, and each crossing is sorted in among those
        // before it, which are in order already; the edge steps on once it is read. The
        // n kept so far never pass i, so no edge is written over before it is read.
        int n = 0;
        for (int i = 0; i < activeCount; ++i) {
            const int e = active[i];
            EdgeWalk& edge = edges[e];
            if (edge.EndRow <= y) {
                continue;
            }
            const std::int64_t c = edge.Crossing;
            edge.Next();
            int j = n;
            for (; j > 0 && crossings[j - 1] > c; --j) {
                crossings[j] = crossings[j - 1];
                active[j] = active[j - 1];
            }
            crossings[j] = c;
            active[j] = e;
            ++n;
        }
        activeCount = n;
        return activeCount;
    }

private:
    std::array<EdgeWalk, MaxPolygonPoints>& edges;
    int edgeCount;
    std::array<int, MaxPolygonPoints> waiting;
    std::array<int, MaxPolygonPoints> active;
    int next = 0;
    int activeCount = 0;
};

// The fill's spans go to a sink: Span(y, left, right), pixels left..right-1 of row y, on
// the canvas (a CanvasPainter paints them, FaceRuns gathers them).
// Each pair [xl, xr) fills the x with xl <= x < xr: left edges in, right edges out.
// Cropping both ends to 0..width keeps every pair's pixels on the canvas.
template <typename Sink>
void FillPairs(std::int64_t width, std::int64_t y,
               const std::array<std::int64_t, MaxPolygonPoints>& crossings, int n, Sink& sink) {
    for (int k = 0; k + 1 < n; k += 2) {
        const std::int64_t left = std::clamp<std::int64_t>(crossings[k], 0, width);
        const std::int64_t right = std::clamp<std::int64_t>(crossings[k + 1], 0, width);
        if (left < right) {
            sink.Span(y, left, right);
        }
    }
}

// One side of such a polygon: its points from a top one, in one direction round.
class Chain {
public:
    Chain(const Point* points, int count, int top, int step)
        : points(points), count(count), at(top), step(step) {}

    // The edge that crosses row y, at row y; the rows are asked for in increasing order.
    EdgeWalk& EdgeAt(std::int64_t y) {
        // An edge that StartEdge turns down leaves EndRow at or above y: flat, or done.
        while (edge.EndRow <= y) {
            const int from = at;
            at += step;
            at = at == count ? 0 : (at < 0 ? count - 1 : at);
            StartEdge(points[from], points[at], y, edge);
            assert(++taken <= count);
        }
        return edge;
    }

private:
    const Point* points;
    int count;
    int at;
    int step;
    [[maybe_unused]] int taken = 0;
    // EndRow 0, at or above the first row, so that the first call starts the first edge.
    EdgeWalk edge{};
};

// Why a polygon monotone in y needs no table of edges: all of its points of least y lie
// between its last falling and its first rising edge, so from any of them the outline
// runs forward through flat edges and then the whole rising run, and backward through
// flat edges and the whole falling run. An edge crosses row y when y is in [ya, yb) of
// its ends, and along a run those intervals tile [top, bottom) without overlap, so every
// row of the polygon is crossed by exactly one edge of each run: the general fill sees
// the same two crossings, sorts them and fills between. A flat edge crosses no row in
// either. The two runs may cross each other; the span is still from the smaller crossing
// to the larger. Between two corners the same two edges cross every row, so the rows of
// such a stretch are filled without asking the sides again.
template <typename Sink>
void FillMonotone(std::int64_t width, const Point* points, int count, int top,
                  std::int64_t firstRow, std::int64_t endRow, Sink& sink) {
    Chain forward(points, count, top, 1);
    Chain backward(points, count, top, -1);
    for (std::int64_t y = firstRow; y < endRow;) {
        EdgeWalk& a = forward.EdgeAt(y);
        EdgeWalk& b = backward.EdgeAt(y);
        const std::int64_t stretchEnd = std::min({a.EndRow, b.EndRow, endRow});
        for (; y < stretchEnd; ++y) {
            const std::int64_t left =
                std::clamp<std::int64_t>(std::min(a.Crossing, b.Crossing), 0, width);
            const std::int64_t right =
                std::clamp<std::int64_t>(std::max(a.Crossing, b.Crossing), 0, width);
            a.Next();
            b.Next();
            if (left < right) {
                sink.Span(y, left, right);
            }
        }
    }
}

template <typename Sink>
void FillGeneral(std::int64_t width, const Point* points, int count, std::int64_t firstRow,
                 std::int64_t endRow, Sink& sink) {
    std::array<EdgeWalk, MaxPolygonPoints> edges;
    int edgeCount = 0;
    for (int i = 0; i < count; ++i) {
        if (StartEdge(points[i], points[(i + 1) % count], firstRow, edges[edgeCount])) {
            ++edgeCount;
        }
    }
    ActiveEdges active(edges, edgeCount);
    std::array<std::int64_t, MaxPolygonPoints> crossings;
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        const int n = active.Crossings(y, crossings);
        FillPairs(width, y, crossings, n, sink);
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
    if (MonotoneInY(points, count)) {
        FillMonotone(canvas.Width(), points, count, static_cast<int>(top - points), firstRow,
                     endRow, sink);
    } else {
        FillGeneral(canvas.Width(), points, count, firstRow, endRow, sink);
    }
}

void FillPolygon(const Canvas& canvas, const Point* points, int count, std::uint32_t pixel) {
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

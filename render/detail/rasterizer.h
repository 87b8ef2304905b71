#pragma once

// What the drawing calls paint. Pixel (x, y) is the unit square whose top-left corner is
// the integer point (x, y). Coordinates are 32-bit; the exact crossings and line
// positions are found in integers, so a shape far outside the canvas is cropped, never
// distorted, and is not walked pixel by pixel off-canvas.
//
// Tested by: tests/render/raster_examples_test.cpp (the measured grids), differential_test.cpp
// (against naive per-pixel rules), clipping_test.cpp and rectangle_test.cpp.

#include "render/detail/canvas.h"
#include "render/gdi.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kyrolane {

// The most points a polygon may have: its edges live in a fixed buffer on the stack.
inline constexpr int MaxPolygonPoints = 256;

// What a shape is painted with: the current brush fills, the current pen outlines; an
// empty one (the null brush or pen) paints nothing.
struct ShapeStyle {
    std::optional<std::uint32_t> Fill;
    std::optional<std::uint32_t> Line;

    friend bool operator==(const ShapeStyle&, const ShapeStyle&) = default;
};

namespace detail {

// Even-odd fill: pixel (x, y) is filled when the point (x, y) is inside, so left and top
// edges are in and right and bottom edges out. Fewer than 3 points fill nothing.
void FillPolygon(const Canvas& canvas, const Point* points, int count, std::uint32_t pixel);

// Whether the outline runs down from its top to its bottom one way round and up the other
// (flat edges aside): then every row it spans crosses it twice, and its fill is one span a
// row.
bool MonotoneInY(const Point* points, int count);

// Whether the closed outline is a convex polygon traced once: it turns one way only, with
// no turn back, and goes once round. Coordinates must be a canvas's (below 2^30).
bool ConvexOutline(const Point* points, int count);

// The pixels of a convex polygon that lies wholly on a canvas, painted with a brush and a
// pen of one colour: on each row one run, from the outline's leftmost pixel on the row to
// its rightmost (one_colour_face.cpp says why).
class ConvexRows {
public:
    // The most rows such a polygon may span; a taller one takes the fill and the pen.
    static constexpr int MaxRows = 1024;
    // The rows of room after a polygon's last that the trace writes over and leaves empty:
    // it clears and walks rows four at a time.
    static constexpr int Slack = 6;

    // The spans are traced into storage, which has room for those of any polygon on the
    // canvas: as many as the canvas has rows, up to MaxRows, and Slack more.
    explicit ConvexRows(ColumnSpan* storage) : spans(storage) {}

    // Whether the polygon is such a one on a canvas of this size; then its spans are kept
    // for rows Top()..Bottom(), from storage[0] on.
    bool Trace(int width, int height, const Point* points, int count);
    int Top() const { return first; }
    int Bottom() const { return last; }
    // The pixels of row y. Every row holds one at least: the pen goes round the outline
    // without a gap between rows.
    const ColumnSpan& At(int y) const { return spans[y - first]; }

private:
    int first = 0;
    int last = -1;
    ColumnSpan* spans;
};

// The pixels of a polygon painted with a brush and a pen of one colour, gathered instead
// of painted: the fill's spans and the pen's runs (FillPolygonInto and pen::TraceLine hand
// them over) on each of rows Top()..Top()+Rows()-1 of the canvas, then sorted by column and
// joined where they overlap or touch. A polygon that gives more pieces on a row than there
// is room for leaves it Full.
class FaceRuns {
public:
    static constexpr int MaxRows = 1024;
    static constexpr int PiecesPerRow = 8;

    // rows <= MaxRows.
    FaceRuns(int top, int rows);

    // Pixels left..right-1 of row y; from..to of the row, both included, in either order;
    // one pixel.
    void Span(std::int64_t y, std::int64_t left, std::int64_t right) { Add(y, left, right); }
    void Run(std::int64_t row, std::int64_t from, std::int64_t to) {
        Add(row, from < to ? from : to, (from < to ? to : from) + 1);
    }
    void Pixel(std::int64_t x, std::int64_t y) { Add(y, x, x + 1); }

    bool Full() const { return full; }
    // Sorts each row's pieces and joins those that overlap or touch.
    void Finish();
    int Top() const { return top; }
    int Rows() const { return rows; }
    // The pieces of row Top() + r.
    int Count(int r) const { return counts[static_cast<std::size_t>(r)]; }
    const ColumnSpan& At(int r, int k) const {
        return pieces[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
    }

private:
    void Add(std::int64_t row, std::int64_t left, std::int64_t end) {
        const std::int64_t r = row - top;
        if (r < 0 || r >= rows || counts[static_cast<std::size_t>(r)] == PiecesPerRow) {
            full = true;
            return;
        }
        pieces[static_cast<std::size_t>(r)]
              [static_cast<std::size_t>(counts[static_cast<std::size_t>(r)]++)] =
                  ColumnSpan::Of(left, end);
    }

    int top;
    int rows;
    bool full = false;
    std::array<std::int32_t, MaxRows> counts;
    std::array<std::array<ColumnSpan, PiecesPerRow>, MaxRows> pieces;
};

// The fill's spans handed to runs instead of painted.
void FillPolygonInto(const Canvas& canvas, const Point* points, int count, FaceRuns& runs);

// The fill's spans and the closed outline's runs, as Polygon would paint them, gathered
// into runs and finished; the canvas gives only its size.
void GatherPolygon(const Canvas& bounds, const Point* points, int count, FaceRuns& runs);

// Paints a convex polygon wholly on the canvas with its brush and pen of one colour, the
// same pixels as its fill and outline, and says true; says false, painting nothing, for
// any other polygon.
bool PaintOneColourConvex(const Canvas& canvas, const Point* points, int count,
                          std::uint32_t pixel);

// A 1-pixel pen from a to b: a painted, b not, one pixel per step along the major axis.
void DrawLine(const Canvas& canvas, Point a, Point b, std::uint32_t pixel);

// Pixels left..right-1 of rows top..bottom-1, cropped to the canvas.
void FillBox(const Canvas& canvas, std::int64_t left, std::int64_t top, std::int64_t right,
             std::int64_t bottom, std::uint32_t pixel);

} // namespace detail

// Polygon: the interior, then the closed outline through every point. count must be at
// most MaxPolygonPoints.
void PaintPolygon(const detail::Canvas& canvas, const Point* points, int count,
                  const ShapeStyle& style);

// Rectangle(left, top, right, bottom), corners in any order.
void PaintRectangle(const detail::Canvas& canvas, int left, int top, int right, int bottom,
                    const ShapeStyle& style);

} // namespace kyrolane

#include "detail/line_steps.h"
#include "detail/rasterizer.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

namespace kyrolane {

void detail::DrawLine(const Canvas& canvas, Point a, Point b, std::uint32_t pixel) {
    CanvasPainter sink(canvas, pixel);
    pen::TraceLine(canvas, a, b, sink);
}

void PaintPolygon(const detail::Canvas& canvas, const Point* points, int count,
                  const ShapeStyle& style) {
    assert(count <= MaxPolygonPoints);
    if (count < 2) {
        return;
    }
    if (style.Fill && style.Line && *style.Fill == *style.Line &&
        detail::PaintOneColourConvex(canvas, points, count, *style.Fill)) {
        return;
    }
    // The interior first, so that the outline painted over it reaches the right and
    // bottom edges that the fill leaves out, and crosses any unfilled region.
    if (style.Fill) {
        detail::FillPolygon(canvas, points, count, *style.Fill);
    }
    // Closed v1 -> v2 -> ... -> vN -> v1; with two points that is the segment both ways,
    // which paints both of its ends.
    if (style.Line) {
        for (int i = 0; i < count; ++i) {
            detail::DrawLine(canvas, points[i], points[(i + 1) % count], *style.Line);
        }
    }
}

void PaintRectangle(const detail::Canvas& canvas, int left, int top, int right, int bottom,
                    const ShapeStyle& style) {
    if (right < left) {
        std::swap(left, right);
    }
    if (bottom < top) {
        std::swap(top, bottom);
    }
    if (left == right || top == bottom) {
        return;
    }
    // The brush covers [left, right-1) x [top, bottom-1), as the fill of a polygon through
    // the outline's corners would: that is what shows with the null pen. A pen paints over
    // the first column and row, so with one the brush shows in [left+1, right-1) x
    // [top+1, bottom-1) inside the ring.
    if (style.Fill) {
        detail::FillBox(canvas, left, top, std::int64_t{right} - 1, std::int64_t{bottom} - 1,
                        *style.Fill);
    }
    const std::array<Point, 4> corners = {Point{right - 1, bottom - 1}, Point{left, bottom - 1},
                                          Point{left, top}, Point{right - 1, top}};
    PaintPolygon(canvas, corners.data(), static_cast<int>(corners.size()),
                 ShapeStyle{std::nullopt, style.Line});
}

} // namespace kyrolane

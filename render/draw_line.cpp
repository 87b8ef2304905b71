#include "detail/line_steps.h"
#include "detail/rasterizer.h"

#include <algorithm>
#include <cstdint>

namespace kyrolane::detail {

namespace {

// What the pen paints goes straight onto the canvas.
class CanvasSink {
public:

    CanvasSink(const Canvas& canvas, std::uint32_t pixel) : canvas(canvas), pixel(pixel) {}
    void Run(std::int64_t row, std::int64_t from, std::int64_t to) const {
        FillSpan(canvas, static_cast<int>(row), static_cast<int>(std::min(from, to)),
                 static_cast<int>(std::max(from, to) + 1), pixel);
    }
    void Pixel(std::int64_t x, std::int64_t y) const {
        PutPixel(canvas, static_cast<int>(x), static_cast<int>(y), pixel);
    }

private:
    const Canvas& canvas;
    std::uint32_t pixel;
};

} // namespace

void DrawLine(const Canvas& canvas, Point a, Point b, std::uint32_t pixel) {
    CanvasSink sink(canvas, pixel);
    pen::TraceLine(canvas, a, b, sink);
}

} // namespace kyrolane::detail

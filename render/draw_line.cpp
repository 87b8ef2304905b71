#include "detail/line_steps.h"
#include "detail/rasterizer.h"

#include <cstdint>

namespace kyrolane::detail {

void DrawLine(const Canvas& canvas, Point a, Point b, std::uint32_t pixel) {
    CanvasPainter sink(canvas, pixel);
    pen::TraceLine(canvas, a, b, sink);
}

} // namespace kyrolane::detail

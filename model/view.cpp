#include "view.h"

#include "base/numeric.h"

namespace kyrolane {

namespace {

std::int32_t ViewPixel(double viewScale, double c, int centre) {
    return StoreWholeInt32(RoundHalfEven(viewScale * c) + centre);
}

} // namespace

std::int32_t ViewPixelX(double viewScale, double x) {
    return ViewPixel(viewScale, x, ViewCentreX);
}

std::int32_t ViewPixelY(double viewScale, double y) {
    return ViewPixel(viewScale, y, ViewCentreY);
}

} // namespace kyrolane

#include "view.h"

#include "base/numeric.h"

namespace kyrolane {

namespace {

std::int32_t ViewPixel(double viewScale, double c, int centre) {
    const double pixel = RoundHalfEven(viewScale * c) + centre;
    // A whole number well inside 32 bits, as every pixel of a shown solid is: StoreInt32's
    // rounding and range check would leave it as it is. Anything else, NaN too, is
    // StoreInt32's to judge.
    if (pixel > -1.0e9 && pixel < 1.0e9) {
        return static_cast<std::int32_t>(pixel);
    }
    return StoreInt32(pixel);
}

} // namespace

std::int32_t ViewPixelX(double viewScale, double x) {
    return ViewPixel(viewScale, x, ViewCentreX);
}

std::int32_t ViewPixelY(double viewScale, double y) {
    return ViewPixel(viewScale, y, ViewCentreY);
}

} // namespace kyrolane

#pragma once

#include <cstdint>

namespace kyrolane {

// The view: orthographic, model x and y scaled by ViewScale and moved to the view
// centre, with the same signs (a larger model y lies lower); z only orders the faces.
// Decided here, once, for the frame and for every picture made beside it.
inline constexpr double ViewFitPixels = 150.0; // a length of the largest |DepthMax| spans this
inline constexpr int ViewCentreX = 300;
inline constexpr int ViewCentreY = 200;

// R(viewScale * c) + centre, the rounding a half to the even neighbour, stored as a
// 32-bit integer: a product that is not finite or a pixel beyond 32 bits is an overflow.
std::int32_t ViewPixelX(double viewScale, double x);
std::int32_t ViewPixelY(double viewScale, double y);

} // namespace kyrolane

// The 1-pixel pen: A painted, B not, one pixel a step along the major axis, the minor
// coordinate the nearest to the exact line with a half going to the smaller one.

#include "colours.h"
#include "image_check.h"

#include "render/detail/canvas.h"
#include "render/detail/rasterizer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <string_view>

namespace kyrolane::testing {
namespace {

struct LineCase {
    const char* name;
    Point a;
    Point b;
    std::array<std::string_view, 5> grid; // 6 x 5, 'o' painted
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class Pen : public ::testing::TestWithParam<LineCase> {};

TEST_P(Pen, PaintsTheStepsFromAToB) {
    const LineCase& c = GetParam();
    ImageTarget picture(6, 5);
    detail::DrawLine(detail::Canvas(picture), c.a, c.b, PixelOf(Red));
    EXPECT_TRUE(SameImage(picture, GridImage(c.grid, {{'o', Red}})));
}

// The exact halves (y 0.5 at x 2, x 0.5 at y 2) show the rounding in every octant.
const LineCase LineCases[] = {
    {"EastShallowDown", {0, 0}, {4, 1}, {"ooo...", "...o..", "......", "......", "......"}},
    {"WestShallowUp", {4, 1}, {0, 0}, {".oo...", "...oo.", "......", "......", "......"}},
    {"EastShallowUp", {0, 1}, {4, 0}, {"..oo..", "oo....", "......", "......", "......"}},
    {"WestShallowDown", {4, 0}, {0, 1}, {"..ooo.", ".o....", "......", "......", "......"}},
    {"SouthSteepRight", {0, 0}, {1, 4}, {"o.....", "o.....", "o.....", ".o....", "......"}},
    {"NorthSteepLeft", {1, 4}, {0, 0}, {"......", "o.....", "o.....", ".o....", ".o...."}},
    {"SouthSteepLeft", {1, 0}, {0, 4}, {".o....", ".o....", "o.....", "o.....", "......"}},
    {"NorthSteepRight", {0, 4}, {1, 0}, {"......", ".o....", "o.....", "o.....", "o....."}},
    {"WestTwoHalves", {5, 0}, {1, 2}, {"....oo", "..oo..", "......", "......", "......"}},
    {"DiagonalDownRight", {0, 0}, {3, 3}, {"o.....", ".o....", "..o...", "......", "......"}},
    {"DiagonalUpLeft", {3, 3}, {0, 0}, {"......", ".o....", "..o...", "...o..", "......"}},
    {"HorizontalWest", {4, 2}, {1, 2}, {"......", "......", "..ooo.", "......", "......"}},
    {"VerticalNorth", {2, 4}, {2, 1}, {"......", "......", "..o...", "..o...", "..o..."}},
    {"ZeroLength", {2, 2}, {2, 2}, {"......", "......", "......", "......", "......"}},
    {"StartsOffTheLeftEdge", {-2, 1}, {3, 1}, {"......", "ooo...", "......", "......", "......"}},
    {"EndsPastTheBottomEdge", {4, 2}, {4, 9}, {"......", "......", "....o.", "....o.", "....o."}},
};

INSTANTIATE_TEST_SUITE_P(Octants, Pen, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kyrolane::testing

// Clipping only crops: a shape drawn on a larger surface and cropped is the same shape
// drawn on the 600 x 400 one, however far outside its points lie.

#include "colours.h"
#include "image_check.h"
#include "sketch.h"

#include "render/detail/canvas.h"
#include "render/detail/rasterizer.h"
#include "render/frame.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace kyrolane::testing {
namespace {

constexpr int Far = 1 << 30;

struct ClipCase {
    const char* name;
    bool rectangle; // points[0] and points[1] are the corners
    std::vector<Point> points;
};

void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Point> Moved(std::vector<Point> points, int dx, int dy) {
    for (Point& p : points) {
        p.x += dx;
        p.y += dy;
    }
    return points;
}

void Paint(Sketch& sketch, const ClipCase& c, const std::vector<Point>& points) {
    if (c.rectangle) {
        sketch.Rectangle(points[0].x, points[0].y, points[1].x, points[1].y);
    } else {
        sketch.Polygon(points);
    }
}

class Clipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, CropsTheLargerPicture) {
    const ClipCase& c = GetParam();
    Sketch frame(FrameWidth, FrameHeight);
    frame.Use(Red, White);
    Paint(frame, c, c.points);
    Sketch large(3 * FrameWidth, 3 * FrameHeight);
    large.Use(Red, White);
    Paint(large, c, Moved(c.points, FrameWidth, FrameHeight));
    EXPECT_TRUE(SameImage(frame.Picture(),
                          Crop(large.Picture(), FrameWidth, FrameHeight, FrameWidth, FrameHeight)));
}

const ClipCase ClipCases[] = {
    {"StarOverTheLeftEdge", false, {{0, -40}, {160, 460}, {-420, 160}, {420, 160}, {-320, 460}}},
    {"SquareOverTheTopEdge", false, {{100, -30}, {160, -30}, {160, 30}, {100, 30}}},
    {"SquareOverTheRightEdge", false, {{570, 100}, {630, 100}, {630, 160}, {570, 160}}},
    {"SquareOverTheBottomEdge", false, {{200, 370}, {260, 370}, {260, 430}, {200, 430}}},
    {"SquareOverTheCorner", false, {{580, 380}, {620, 380}, {620, 420}, {580, 420}}},
    {"TriangleWithFarCorners", false, {{-Far, -Far + 7}, {Far, 13}, {300, Far - 1}}},
    {"SliverAlongTheDiagonal", false, {{-Far, -Far}, {Far + 5, Far}, {Far, Far + 3}}},
    {"BowTieFromFarAway", false, {{-Far, 0}, {Far, 400}, {Far, 0}, {-Far, 400}}},
    {"ShallowLineFromFarAway", false, {{-Far, 100}, {Far, 300}}},
    {"SteepLineFromFarAway", false, {{123, -Far}, {456, Far}}},
    {"WhollyOffToTheLeft", false, {{-Far, 0}, {-1, 200}, {-500, 400}}},
    {"AlongTheEdges", false, {{0, 0}, {599, 0}, {599, 399}, {0, 399}}},
    {"JustOutsideTheEdges", false, {{-1, -1}, {600, -1}, {600, 400}, {-1, 400}}},
    {"RectangleCoveringAll", true, {{-Far, -Far}, {Far, Far}}},
    {"RectangleOverTheCorner", true, {{550, 350}, {Far, Far}}},
    {"RectangleOffTheTop", true, {{10, -Far}, {590, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, Clipping, ::testing::ValuesIn(ClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A window's target that counts the rows it lends.
class CountingTarget final : public PixelTarget {
public:
    int Width() const override { return picture.Width(); }
    int Height() const override { return picture.Height(); }
    std::uint32_t* Row(int y) override {
        ++rows;
        return picture.Row(y);
    }
    int Rows() const { return rows; }

private:
    ImageTarget picture{64, 48};
    int rows = 0;
};

// The pixels off the target are skipped by arithmetic, and the ones on it are written a
// span at a time: a long horizontal line asks for its one row once.
TEST(Clipping, WritesSpansNotPixels) {
    CountingTarget target;
    detail::DrawLine(detail::Canvas(target), {-Far, 7}, {Far, 7}, PixelOf(White));
    EXPECT_EQ(target.Rows(), 1);
    const std::vector<Point> huge = {{-Far, -Far}, {Far, -Far}, {Far, Far}, {-Far, Far}};
    PaintPolygon(detail::Canvas(target), huge.data(), static_cast<int>(huge.size()),
                 ShapeStyle{PixelOf(Red), std::nullopt});
    EXPECT_EQ(target.Rows(), 1 + target.Height());
}

} // namespace
} // namespace kyrolane::testing

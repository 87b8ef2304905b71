// The depth-buffer picture: the nearest face at each pixel whatever the order of the
// faces, depth taken on each face's plane, faces seen edge-on covering nothing; and the
// count of wrong pixels that leaves edges out.

#include "image_check.h"

#include "render/depth_truth.h"
#include "render/frame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

namespace kyrolane::testing {
namespace {

constexpr Colour Red{255, 0, 0};      // colour 12
constexpr Colour Green{0, 255, 0};    // colour 10
constexpr Colour Yellow{255, 255, 0}; // colour 14

void AddFace(ModelStore& store, int colour, std::initializer_list<Vertex> corners) {
    Face& face = store.Faces[++store.FaceCount];
    face.Colour = colour;
    for (const Vertex& v : corners) {
        store.Vertices[++store.VertexCount] = v;
        face.Index[++face.Count] = store.VertexCount;
    }
}

// A rectangle from (x0, y0) to (x1, y1) at one depth.
void AddRectangle(ModelStore& store, int colour, double x0, double y0, double x1, double y1,
                  double z) {
    AddFace(store, colour, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

ImageTarget Background(int width, int height) {
    ImageTarget image(width, height, PixelOf(BackgroundBorder));
    FillInclusive(image, 1, 1, width - 2, height - 2, BackgroundFill);
    return image;
}

// The far rectangle comes last, so that painting in the faces' order would be wrong.
// Pixel (x, y) is sampled at (x + 0.5, y + 0.5): a rectangle from 2 to 10 covers the
// pixels 2..9.
TEST(DepthTruth, ShowsTheNearestFaceWhateverTheOrder) {
    ModelStore store;
    AddRectangle(store, 12, 2, 2, 10, 8, 5.0);
    AddRectangle(store, 10, 6, 4, 16, 10, -5.0);
    ImageTarget truth(20, 12);
    EXPECT_EQ(PaintDepthTruth(store, 1.0, 0, 0, truth), 8 * 6 + 10 * 6 - 4 * 4);
    ImageTarget expected = Background(20, 12);
    FillInclusive(expected, 6, 4, 15, 9, Green);
    FillInclusive(expected, 2, 2, 9, 7, Red);
    EXPECT_TRUE(SameImage(truth, expected));
}

// Two faces over one square cross along X = 0: one rises to the right, the other to the
// left, so each shows where it is the nearer, in either order. Scale 2 and centre (10, 6)
// put the square's X -3..3 on the pixels 4..15, its Y -2..2 on the rows 2..9.
TEST(DepthTruth, TakesDepthOnEachFacesPlane) {
    for (const bool risingFirst : {true, false}) {
        ModelStore store;
        const auto rising = [&] {
            AddFace(store, 12, {{-3, -2, -3}, {3, -2, 3}, {3, 2, 3}, {-3, 2, -3}});
        };
        const auto falling = [&] {
            AddFace(store, 10, {{-3, -2, 3}, {3, -2, -3}, {3, 2, -3}, {-3, 2, 3}});
        };
        risingFirst ? (rising(), falling()) : (falling(), rising());
        ImageTarget truth(20, 12);
        EXPECT_EQ(PaintDepthTruth(store, 2.0, 10, 6, truth), 12 * 8);
        ImageTarget expected = Background(20, 12);
        FillInclusive(expected, 4, 2, 9, 9, Green);
        FillInclusive(expected, 10, 2, 15, 9, Red);
        EXPECT_TRUE(SameImage(truth, expected, risingFirst ? "RisingFirst" : "FallingFirst"));
    }
}

// A face in a plane along the line of sight has no depth over the screen and no area; a
// pentagram's centre is enclosed twice and stays unfilled, by the even-odd rule.
TEST(DepthTruth, EdgeOnFacesCoverNothingAndStarsKeepTheirHole) {
    ModelStore store;
    AddFace(store, 14, {{5, 2, -4}, {5, 8, -4}, {5, 8, 4}, {5, 2, 4}});
    ImageTarget truth(20, 12);
    EXPECT_EQ(PaintDepthTruth(store, 1.0, 0, 0, truth), 0);
    EXPECT_TRUE(SameImage(truth, Background(20, 12), "EdgeOn"));

    ModelStore star;
    // Corners 0, 2, 4, 1, 3 of a regular pentagon of radius 40 round (50, 50).
    AddFace(star, 14,
            {{50, 10, 0}, {73.5, 82.4, 0}, {12, 37.6, 0}, {88, 37.6, 0}, {26.5, 82.4, 0}});
    ImageTarget picture(100, 100);
    EXPECT_GT(PaintDepthTruth(star, 1.0, 0, 0, picture), 0);
    EXPECT_EQ(picture.At(50, 55), PixelOf(BackgroundFill)) << "the hole in the middle";
    EXPECT_EQ(picture.At(50, 16), PixelOf(Yellow)) << "the top tip";
}

struct WrongCase {
    const char* name;
    int left, top, right, bottom; // the differing block, inclusive; right < left for none
    int wrong;
};

void PrintTo(const WrongCase& c, std::ostream* out) {
    *out << c.name;
}

class WrongPixels : public ::testing::TestWithParam<WrongCase> {};

// Only pixels whose whole 3 x 3 neighbourhood differs count, and only inside the border.
TEST_P(WrongPixels, CountsOnlyWhereAllNeighboursDifferToo) {
    const WrongCase& c = GetParam();
    const ImageTarget truth = Background(30, 20);
    ImageTarget frame = truth;
    if (c.right >= c.left) {
        FillInclusive(frame, c.left, c.top, c.right, c.bottom, Red);
    }
    EXPECT_EQ(WrongInteriorPixels(frame, truth), c.wrong);
}

INSTANTIATE_TEST_SUITE_P(Blocks, WrongPixels,
                         ::testing::Values(WrongCase{"Same", 1, 1, 0, 0, 0},
                                           WrongCase{"OnePixel", 10, 10, 10, 10, 0},
                                           WrongCase{"TwoWideLine", 3, 5, 24, 6, 0},
                                           WrongCase{"ThreeByThree", 10, 10, 12, 12, 1},
                                           WrongCase{"FiveByFour", 10, 10, 14, 13, 6},
                                           WrongCase{"InTheCorner", 0, 0, 2, 2, 1},
                                           WrongCase{"AlongTheBorder", 0, 0, 29, 1, 0},
                                           WrongCase{"Everything", 0, 0, 29, 19, 28 * 18}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kyrolane::testing

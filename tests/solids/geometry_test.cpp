#include "tools/solidgen/convex_hull.h"
#include "tools/solidgen/graph_colouring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace kyrolane::solidgen {
namespace {

// The 27 points of a 3 x 3 x 3 grid: only the 8 corners are corners of the hull; the
// points in the middle of the sides, of the faces and of the cube drop out, and the
// nine points on each face make one square.
TEST(ConvexHull, MergesCoplanarPointsIntoOneFaceAndDropsTheNonCorners) {
    std::vector<Vec3> grid;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            for (int k = -1; k <= 1; ++k) {
                grid.push_back({double(i), double(j), double(k)});
            }
        }
    }
    const Polyhedron hull = ConvexHull(grid);
    ASSERT_EQ(hull.Vertices.size(), 8u);
    for (const Vec3& v : hull.Vertices) {
        EXPECT_TRUE(std::abs(v.x) == 1 && std::abs(v.y) == 1 && std::abs(v.z) == 1);
    }
    ASSERT_EQ(hull.Faces.size(), 6u);
    for (std::size_t f = 0; f < hull.Faces.size(); ++f) {
        EXPECT_EQ(hull.Faces[f].size(), 4u);
        // Counter-clockwise seen from outside: the normal by the corners' order points
        // away from the centre, and every corner lies in the face's plane.
        const Plane plane = FacePlane(hull, static_cast<int>(f));
        EXPECT_NEAR(plane.Offset, 1.0, 1e-12);
        for (int v : hull.Faces[f]) {
            EXPECT_NEAR(plane.SignedDistance(hull.Vertices[static_cast<std::size_t>(v)]), 0.0,
                        1e-12);
        }
    }
    EXPECT_EQ(Edges(hull).size(), 12u);
}

struct ColouringCase {
    const char* name;
    std::vector<std::vector<int>> neighbours;
    std::size_t colours;
    bool exists;
};

void PrintTo(const ColouringCase& c, std::ostream* out) {
    *out << c.name << " (" << c.neighbours.size() << " faces, " << c.colours << " colours)";
}

class GraphColouring : public ::testing::TestWithParam<ColouringCase> {};

TEST_P(GraphColouring, FindsAProperColouringExactlyWhenOneExists) {
    const ColouringCase& c = GetParam();
    const std::vector<int> palette{7, 3, 5, 9};
    const std::vector<std::vector<int>> choices(
        c.neighbours.size(),
        std::vector<int>(palette.begin(), palette.begin() + static_cast<long>(c.colours)));
    const auto colours = ColourGraph(c.neighbours, choices);
    ASSERT_EQ(colours.has_value(), c.exists);
    if (!colours) {
        return;
    }
    for (std::size_t n = 0; n < c.neighbours.size(); ++n) {
        for (int m : c.neighbours[n]) {
            EXPECT_NE((*colours)[n], (*colours)[static_cast<std::size_t>(m)]);
        }
    }
}

// K4 (the tetrahedron's faces) needs four colours, a five-cycle three, a four-cycle two.
INSTANTIATE_TEST_SUITE_P(
    Graphs, GraphColouring,
    ::testing::Values(
        ColouringCase{"K4WithThree", {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}}, 3, false},
        ColouringCase{"K4WithFour", {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}}, 4, true},
        ColouringCase{"OddCycleWithTwo", {{1, 4}, {0, 2}, {1, 3}, {2, 4}, {3, 0}}, 2, false},
        ColouringCase{"OddCycleWithThree", {{1, 4}, {0, 2}, {1, 3}, {2, 4}, {3, 0}}, 3, true},
        ColouringCase{"EvenCycleWithTwo", {{1, 3}, {0, 2}, {1, 3}, {2, 0}}, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kyrolane::solidgen

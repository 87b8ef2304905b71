#include "tools/solidgen/convex_hull.h"
#include "model/graph_colouring.h"
#include "tools/solidgen/split_faces.h"
#include "tools/solidgen/uniform_points.h"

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

// The truncated tetrahedron with its hexagons split: each hexagon gives six triangles
// round a new vertex at its centre, facing the same way, in its colour; the triangles
// stay as they were.
TEST(SplitBigFaces, FansFacesFromTheLimitUpInTheirPlaneAndColour) {
    const Polyhedron solid = ConvexHull(TruncatedTetrahedronPoints());
    std::vector<int> colours;
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        colours.push_back(static_cast<int>(f));
    }
    EXPECT_EQ(SplitBigFaces(solid, colours, 0), (DrawnSolid{solid, colours}));
    const DrawnSolid drawn = SplitBigFaces(solid, colours, 6);
    ASSERT_EQ(drawn.Solid.Vertices.size(), solid.Vertices.size() + 4);
    ASSERT_EQ(drawn.Solid.Faces.size(), 4u + 4u * 6u);
    std::size_t piece = 0;
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        const Plane plane = FacePlane(solid, static_cast<int>(f));
        const std::size_t pieces = solid.Faces[f].size() == 6 ? 6 : 1;
        for (std::size_t k = 0; k < pieces; ++k, ++piece) {
            const Plane piecePlane = FacePlane(drawn.Solid, static_cast<int>(piece));
            EXPECT_LT(Distance(piecePlane.Normal, plane.Normal), 1e-12) << "piece " << piece;
            EXPECT_NEAR(piecePlane.Offset, plane.Offset, 1e-12) << "piece " << piece;
            EXPECT_EQ(drawn.Colours[piece], colours[f]) << "piece " << piece;
            if (pieces == 6) {
                const auto& corners = drawn.Solid.Faces[piece];
                EXPECT_EQ(corners[0], solid.Faces[f][k]);
                EXPECT_EQ(corners[1], solid.Faces[f][(k + 1) % 6]);
                EXPECT_LT(Distance(drawn.Solid.Vertices[static_cast<std::size_t>(corners[2])],
                                   Centroid(solid, static_cast<int>(f))),
                          1e-12);
            }
        }
    }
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

#include "solid_table.h"

#include "model/model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kyrolane {
namespace {

// Every solid's farthest vertex lies this far from the centre.
constexpr double SolidRadius = 10000.0;
// Coordinates are exact to a few units in the last place.
constexpr double Tolerance = 1e-10 * SolidRadius;

std::filesystem::path SolidPath(const std::string& name) {
    const std::string file = name + ".txt";
    return std::filesystem::path(KYROLANE_SOLIDS_DIR) /
           std::filesystem::path(std::u8string(file.begin(), file.end()));
}

using FaceList = std::vector<std::vector<int>>;

// The solid as the viewer holds it, with its faces as plain lists of vertex numbers, and
// the solid that those faces show. A big face may be written as triangles around its
// centre: pieces in one plane that share edges. They show one face, the outline of the
// pieces, and are merged back into it; every other face of the file shows itself.
struct Loaded {
    ModelStore Store;
    std::vector<Vertex> Points; // entry v - 1 is vertex v
    FaceList Faces;             // as the file has them
    FaceList Shown;
    FaceList PiecesOf; // for each shown face, the faces of the file (from 0) that make it
    int HeaderEdges = 0;
};

struct Point {
    double x, y, z;
};
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point Cross(Point a, Point b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Point a) {
    return std::sqrt(Dot(a, a));
}

Point At(const Loaded& solid, int vertex) {
    const Vertex& v = solid.Points[static_cast<std::size_t>(vertex - 1)];
    return {v.x, v.y, v.z};
}

Point Mean(const Loaded& solid, const std::vector<int>& face) {
    Point sum{0, 0, 0};
    for (int corner : face) {
        const Point p = At(solid, corner);
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    }
    const double n = static_cast<double>(face.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

struct FacePlane {
    Point Normal; // unit length
    double Offset;
};

// Newell's normal, through the mean of the corners.
FacePlane PlaneOf(const Loaded& solid, const std::vector<int>& face) {
    Point normal{0, 0, 0};
    for (std::size_t j = 0; j < face.size(); ++j) {
        const Point c = Cross(At(solid, face[j]), At(solid, face[(j + 1) % face.size()]));
        normal = {normal.x + c.x, normal.y + c.y, normal.z + c.z};
    }
    const double length = Length(normal);
    normal = {normal.x / length, normal.y / length, normal.z / length};
    return {normal, Dot(normal, Mean(solid, face))};
}

// Each edge with the faces it belongs to (face numbers from 0).
std::map<std::pair<int, int>, std::vector<int>> FacesOfEdges(const FaceList& faces) {
    std::map<std::pair<int, int>, std::vector<int>> edges;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto& face = faces[f];
        for (std::size_t j = 0; j < face.size(); ++j) {
            const int a = face[j];
            const int b = face[(j + 1) % face.size()];
            edges[{std::min(a, b), std::max(a, b)}].push_back(static_cast<int>(f));
        }
    }
    return edges;
}

bool SamePlane(const FacePlane& a, const FacePlane& b) {
    return Length(a.Normal - b.Normal) < 1e-9 && std::abs(a.Offset - b.Offset) < Tolerance;
}

int Root(std::vector<int>& parent, int f) {
    while (parent[static_cast<std::size_t>(f)] != f) {
        f = parent[static_cast<std::size_t>(f)];
    }
    return f;
}

// The edges of the pieces that no other piece has in the opposite direction, followed
// round from the first piece's first such edge: a face alone gives its own corners.
std::vector<int> Outline(const FaceList& faces, const std::vector<int>& pieces) {
    std::set<std::pair<int, int>> directed;
    for (int f : pieces) {
        const auto& face = faces[static_cast<std::size_t>(f)];
        for (std::size_t j = 0; j < face.size(); ++j) {
            directed.insert({face[j], face[(j + 1) % face.size()]});
        }
    }
    std::map<int, int> next;
    for (const auto& [a, b] : directed) {
        if (!directed.contains({b, a})) {
            next[a] = b;
        }
    }
    const auto& first = faces[static_cast<std::size_t>(pieces.front())];
    const auto start =
        std::find_if(first.begin(), first.end(), [&](int v) { return next.contains(v); });
    std::vector<int> outline;
    for (int v = *start; outline.size() <= next.size();) {
        outline.push_back(v);
        v = next.at(v);
        if (v == *start) {
            break;
        }
    }
    return outline;
}

// Faces in one plane across an edge are pieces of one shown face.
void MergePieces(Loaded& solid) {
    std::vector<int> parent(solid.Faces.size());
    for (std::size_t f = 0; f < parent.size(); ++f) {
        parent[f] = static_cast<int>(f);
    }
    for (const auto& [edge, faces] : FacesOfEdges(solid.Faces)) {
        if (faces.size() == 2 && SamePlane(PlaneOf(solid, solid.Faces[faces[0]]),
                                           PlaneOf(solid, solid.Faces[faces[1]]))) {
            parent[Root(parent, faces[1])] = Root(parent, faces[0]);
        }
    }
    std::map<int, std::size_t> shownOfRoot;
    for (std::size_t f = 0; f < parent.size(); ++f) {
        const auto [at, added] =
            shownOfRoot.try_emplace(Root(parent, static_cast<int>(f)), solid.PiecesOf.size());
        if (added) {
            solid.PiecesOf.emplace_back();
        }
        solid.PiecesOf[at->second].push_back(static_cast<int>(f));
    }
    for (const auto& pieces : solid.PiecesOf) {
        solid.Shown.push_back(Outline(solid.Faces, pieces));
    }
}

Loaded Load(const std::string& name) {
    Loaded solid;
    const std::filesystem::path path = SolidPath(name);
    LoadModel(solid.Store, path.string());
    int vertices = 0;
    std::ifstream header(path);
    header >> vertices >> solid.HeaderEdges;
    for (int v = 1; v <= solid.Store.VertexCount; ++v) {
        solid.Points.push_back(solid.Store.Vertices[v]);
    }
    for (int f = 1; f <= solid.Store.FaceCount; ++f) {
        const Face& face = solid.Store.Faces[f];
        std::vector<int> corners;
        for (int j = 1; j <= face.Count; ++j) {
            corners.push_back(face.Index[j]);
        }
        solid.Faces.push_back(std::move(corners));
    }
    MergePieces(solid);
    return solid;
}

// The vertices that are corners of a shown face: the centre of a split face is none.
std::set<int> ShownVertices(const Loaded& solid) {
    std::set<int> vertices;
    for (const auto& face : solid.Shown) {
        vertices.insert(face.begin(), face.end());
    }
    return vertices;
}

double Circumradius(const Loaded& solid) {
    double radius = 0.0;
    for (int v = 1; v <= static_cast<int>(solid.Points.size()); ++v) {
        radius = std::max(radius, Length(At(solid, v)));
    }
    return radius;
}

// Values that differ by more than the tolerance, counted once each.
int DistinctValues(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    int distinct = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        distinct += i == 0 || values[i] - values[i - 1] > Tolerance ? 1 : 0;
    }
    return distinct;
}

int DistinctPlanes(const Loaded& solid) {
    std::vector<FacePlane> planes;
    for (const auto& face : solid.Shown) {
        const FacePlane plane = PlaneOf(solid, face);
        const bool known = std::any_of(planes.begin(), planes.end(),
                                       [&](const FacePlane& p) { return SamePlane(p, plane); });
        if (!known) {
            planes.push_back(plane);
        }
    }
    return static_cast<int>(planes.size());
}

class SolidFile : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidFile, FitsTheTablesAndThePalette) {
    const Loaded solid = Load(GetParam().Name);
    ASSERT_GE(solid.Store.VertexCount, 4);
    ASSERT_LE(solid.Store.VertexCount, MaxVertices);
    ASSERT_GE(solid.Store.FaceCount, 4);
    ASSERT_LE(solid.Store.FaceCount, MaxFaces);
    for (int f = 1; f <= solid.Store.FaceCount; ++f) {
        const Face& face = solid.Store.Faces[f];
        EXPECT_GE(face.Count, 3) << "face " << f;
        EXPECT_LE(face.Count, MaxCorners) << "face " << f;
        EXPECT_TRUE(face.Colour >= 0 && face.Colour <= 15) << "face " << f;
        // Blue and magenta lie nearest to the background (127, 127, 255).
        EXPECT_TRUE(face.Colour != 1 && face.Colour != 5 && face.Colour != 9 && face.Colour != 13)
            << "face " << f << " colour " << face.Colour;
        for (int j = 1; j <= face.Count; ++j) {
            EXPECT_TRUE(face.Index[j] >= 1 && face.Index[j] <= solid.Store.VertexCount)
                << "face " << f << " corner " << j;
        }
    }
}

TEST_P(SolidFile, StartFitsTheCircumradiusTo150Pixels) {
    Loaded solid = Load(GetParam().Name);
    const double radius = Circumradius(solid);
    EXPECT_NEAR(radius, SolidRadius, Tolerance);
    RotateModel(solid.Store, 3.14159 / 4, 3.14159 / 4);
    FaceOrder order;
    ASSERT_NO_THROW(PrepareView(solid.Store, order));
    EXPECT_NEAR(order.ViewScale * radius, 150.0, 1.0);
}

// Counts by kind, Euler's formula and the header's edge count are those of the solid
// shown; the faces of the file also close up, the pieces of a split face included.
TEST_P(SolidFile, IsAClosedSurfaceWithTheExpectedCounts) {
    const SolidCase& c = GetParam();
    const Loaded solid = Load(c.Name);
    for (const FaceList* faces : {&solid.Faces, &solid.Shown}) {
        for (const auto& [edge, sharing] : FacesOfEdges(*faces)) {
            EXPECT_EQ(sharing.size(), 2u) << "edge " << edge.first << "-" << edge.second;
        }
    }
    const std::set<int> shownVertices = ShownVertices(solid);
    const int v = static_cast<int>(shownVertices.size());
    const int e = static_cast<int>(FacesOfEdges(solid.Shown).size());
    const int f = static_cast<int>(solid.Shown.size());
    EXPECT_EQ(v - e + f, 2) << "Euler's formula";
    EXPECT_EQ(solid.HeaderEdges, e) << "the header's edge count";
    EXPECT_EQ(v, c.Vertices);
    EXPECT_EQ(e, c.Edges);
    std::map<int, int> byCorners;
    for (const auto& face : solid.Shown) {
        ++byCorners[static_cast<int>(face.size())];
    }
    EXPECT_EQ(byCorners, c.FacesByCorners);
    std::vector<double> radii;
    for (int i : shownVertices) {
        radii.push_back(Length(At(solid, i)));
    }
    EXPECT_EQ(DistinctValues(radii), c.Radii) << "distances of the vertices from the centre";
    if (c.Planes > 0) {
        EXPECT_EQ(DistinctPlanes(solid), c.Planes);
    }
}

// Across every edge of the solid shown; the pieces of a split face are one face, so they
// share their colour and are no neighbours of each other.
TEST_P(SolidFile, NeighbouringFacesDifferInColour) {
    const Loaded solid = Load(GetParam().Name);
    const auto colour = [&](int file) { return solid.Store.Faces[file + 1].Colour; };
    for (const auto& pieces : solid.PiecesOf) {
        for (int piece : pieces) {
            EXPECT_EQ(colour(piece), colour(pieces.front()))
                << "faces " << pieces.front() + 1 << " and " << piece + 1;
        }
    }
    for (const auto& [edge, faces] : FacesOfEdges(solid.Shown)) {
        ASSERT_EQ(faces.size(), 2u);
        const int a = solid.PiecesOf[static_cast<std::size_t>(faces[0])].front();
        const int b = solid.PiecesOf[static_cast<std::size_t>(faces[1])].front();
        EXPECT_NE(colour(a), colour(b)) << "faces " << a + 1 << " and " << b + 1;
    }
}

class ConvexSolidFile : public ::testing::TestWithParam<SolidCase> {};

// Every corner of every piece lies in the plane of the face shown, a split face's pieces
// meet at its centre, and no vertex lies outside.
TEST_P(ConvexSolidFile, HasPlanarFacesAndNoVertexOutside) {
    const Loaded solid = Load(GetParam().Name);
    for (std::size_t f = 0; f < solid.Shown.size(); ++f) {
        const FacePlane plane = PlaneOf(solid, solid.Shown[f]);
        std::set<int> corners;
        for (int piece : solid.PiecesOf[f]) {
            const auto& face = solid.Faces[static_cast<std::size_t>(piece)];
            corners.insert(face.begin(), face.end());
        }
        for (int corner : corners) {
            EXPECT_NEAR(Dot(plane.Normal, At(solid, corner)), plane.Offset, Tolerance)
                << "face " << f + 1 << " corner " << corner;
            if (std::find(solid.Shown[f].begin(), solid.Shown[f].end(), corner) ==
                solid.Shown[f].end()) {
                EXPECT_LT(Length(At(solid, corner) - Mean(solid, solid.Shown[f])), Tolerance)
                    << "face " << f + 1 << " centre " << corner;
            }
        }
        // Outward or inward, depending on the corners' order: every vertex on one side.
        double above = 0.0;
        double below = 0.0;
        for (int v = 1; v <= solid.Store.VertexCount; ++v) {
            const double d = Dot(plane.Normal, At(solid, v)) - plane.Offset;
            above = std::max(above, d);
            below = std::min(below, d);
        }
        EXPECT_LT(std::min(above, -below), Tolerance) << "face " << f + 1;
    }
}

class UniformSolidFile : public ::testing::TestWithParam<SolidCase> {};

TEST_P(UniformSolidFile, HasRegularFacesOfOneEdgeLength) {
    const Loaded solid = Load(GetParam().Name);
    std::vector<double> lengths;
    for (const auto& [edge, faces] : FacesOfEdges(solid.Shown)) {
        lengths.push_back(Length(At(solid, edge.first) - At(solid, edge.second)));
    }
    EXPECT_EQ(DistinctValues(lengths), 1);
    // With equal sides, corners on one circle make the polygon regular.
    for (std::size_t f = 0; f < solid.Shown.size(); ++f) {
        const auto& face = solid.Shown[f];
        const Point mean = Mean(solid, face);
        std::vector<double> distances;
        for (int corner : face) {
            distances.push_back(Length(At(solid, corner) - mean));
        }
        EXPECT_EQ(DistinctValues(distances), 1) << "face " << f + 1;
    }
}

std::vector<SolidCase> CasesOf(std::initializer_list<Form> forms) {
    std::vector<SolidCase> cases;
    for (const SolidCase& c : SolidCases()) {
        if (std::find(forms.begin(), forms.end(), c.Shape) != forms.end()) {
            cases.push_back(c);
        }
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SolidCase>& info) {
    return info.param.Id;
}

INSTANTIATE_TEST_SUITE_P(Solids, SolidFile, ::testing::ValuesIn(SolidCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Solids, ConvexSolidFile,
                         ::testing::ValuesIn(CasesOf({Form::Uniform, Form::Convex})), CaseName);
INSTANTIATE_TEST_SUITE_P(Solids, UniformSolidFile, ::testing::ValuesIn(CasesOf({Form::Uniform})),
                         CaseName);

} // namespace
} // namespace kyrolane

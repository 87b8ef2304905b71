#include "catalogue.h"

#include "convex_hull.h"
#include "pyramids.h"
#include "truncate.h"
#include "uniform_points.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kyrolane::solidgen {

namespace {

// The apices of the stars on truncated solids, as a multiple of the solid's
// circumradius: tall enough to read as spikes, short enough that the core still shows
// between them.
constexpr double SpikeRadius = 1.6;

// The irregular star's spikes reach from the shortest to the longest of these, as a
// multiple of the circumradius of its core.
constexpr double ShortestSpike = 1.3;
constexpr double LongestSpike = 2.3;

template <std::vector<Vec3> (*Points)()> Polyhedron Hull() {
    return ConvexHull(Points());
}

template <std::vector<Vec3> (*Points)()> Polyhedron Truncated() {
    const Polyhedron solid = ConvexHull(Points());
    return TruncateVertices(solid, EvenTruncation(solid));
}

template <std::vector<Vec3> (*Points)()> Polyhedron StellatedByNeighbourPlanes() {
    const Polyhedron solid = ConvexHull(Points());
    return AddPyramids(solid, HeightsToNeighbourPlanes(solid));
}

Polyhedron GreatStellatedDodecahedron() {
    const Polyhedron solid = ConvexHull(IcosahedronPoints());
    return AddPyramids(solid, HeightsToFarCornerRings(solid));
}

template <std::vector<Vec3> (*Points)()> Polyhedron Spiked() {
    const Polyhedron solid = ConvexHull(Points());
    const std::vector<double> radii(solid.Faces.size(), SpikeRadius * Circumradius(solid));
    return AddPyramids(solid, HeightsToRadii(solid, radii));
}

// Spikes on the icosahedron's faces whose lengths follow the fractional parts of the
// multiples of the golden ratio: spread evenly over the range, no two alike, and the
// same on every run.
Polyhedron IrregularStar() {
    const Polyhedron solid = ConvexHull(IcosahedronPoints());
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    const double radius = Circumradius(solid);
    std::vector<double> radii;
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        const double step = static_cast<double>(f + 1) * phi;
        const double spread = step - std::floor(step);
        radii.push_back(radius * (ShortestSpike + (LongestSpike - ShortestSpike) * spread));
    }
    return AddPyramids(solid, HeightsToRadii(solid, radii));
}

// Two solids draw right only with their big faces split. A hexagon or decagon between
// small triangles spans much depth; where it shares its nearest corner with a triangle
// folded behind it across the outline, the tie goes by the mean depth, and the mean of the
// whole big face lies behind the triangle's. Each piece of a split face has its own mean.
constexpr std::array<CatalogueEntry, 25> Entries{{
    {"додекаэдр", Hull<DodecahedronPoints>},
    {"икосаэдр", Hull<IcosahedronPoints>},
    {"усеченный додекаэдр", Hull<TruncatedDodecahedronPoints>, 10},
    {"усеченный икосаэдр", Hull<TruncatedIcosahedronPoints>},
    {"куб", Hull<CubePoints>},
    {"икосододекаэдр", Hull<IcosidodecahedronPoints>},
    {"усеченный тетраэдр", Hull<TruncatedTetrahedronPoints>, 6},
    {"усеченный фуллерен", Truncated<TruncatedIcosahedronPoints>},
    {"ромбоикосододекаэдр", Hull<RhombicosidodecahedronPoints>},
    {"усеченный икосододекаэдр", Hull<TruncatedIcosidodecahedronPoints>},
    {"усеченный ромбокубооктаэдр", Truncated<RhombicuboctahedronPoints>},
    {"тетраэдр", Hull<TetrahedronPoints>},
    {"октаэдр", Hull<OctahedronPoints>},
    {"усеченный октаэдр", Hull<TruncatedOctahedronPoints>},
    {"кубооктаэдр", Hull<CuboctahedronPoints>},
    {"усеченный кубооктаэдр", Hull<TruncatedCuboctahedronPoints>},
    {"звездчатый додекаэдр", StellatedByNeighbourPlanes<DodecahedronPoints>},
    {"звездчатый икосаэдр", GreatStellatedDodecahedron},
    {"плосконосый куб", Hull<SnubCubePoints>},
    {"звездчатый кубооктаэдр", StellatedByNeighbourPlanes<CuboctahedronPoints>},
    {"плосконосый додекаэдр", Hull<SnubDodecahedronPoints>},
    {"звездчатый усеченный додекаэдр", Spiked<TruncatedDodecahedronPoints>},
    {"звездчатый усеченный икосаэдр", Spiked<TruncatedIcosahedronPoints>},
    {"ромбокубооктаэдр", Hull<RhombicuboctahedronPoints>},
    {"неправильная звезда", IrregularStar},
}};

} // namespace

std::span<const CatalogueEntry> Catalogue() {
    return Entries;
}

} // namespace kyrolane::solidgen

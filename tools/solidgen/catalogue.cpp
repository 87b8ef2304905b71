#include "catalogue.h"

#include "app/solids.h"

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

// How a solid is built, and from how many corners its faces are split.
struct Recipe {
    Polyhedron (*Build)();
    std::size_t SplitFrom = 0;
};

// How each solid of the list is built, in list order (the names are the list's own).
// Four truncated solids draw right only with their big faces split. A big face between
// small ones spans much depth; where it shares its nearest corner with a small face
// folded behind it across the outline, the tie goes by the mean depth, and the mean of the
// whole big face lies behind the small one's. Each piece of a split face has its own mean.
constexpr std::array<Recipe, SolidNames.size()> Recipes{{
    {Hull<DodecahedronPoints>}, // додекаэдр
    {Hull<IcosahedronPoints>}, // икосаэдр
    {Hull<TruncatedDodecahedronPoints>, 10}, // усеченный додекаэдр
    {Hull<TruncatedIcosahedronPoints>}, // усеченный икосаэдр
    {Hull<CubePoints>}, // куб
    {Hull<IcosidodecahedronPoints>}, // икосододекаэдр
    {Hull<TruncatedTetrahedronPoints>, 6}, // усеченный тетраэдр
    {Truncated<TruncatedIcosahedronPoints>}, // усеченный фуллерен
    {Hull<RhombicosidodecahedronPoints>}, // ромбоикосододекаэдр
    {Hull<TruncatedIcosidodecahedronPoints>}, // усеченный икосододекаэдр
    {Truncated<RhombicuboctahedronPoints>}, // усеченный ромбокубооктаэдр
    {Hull<TetrahedronPoints>}, // тетраэдр
    {Hull<OctahedronPoints>}, // октаэдр
    {Hull<TruncatedOctahedronPoints>, 6}, // усеченный октаэдр
    {Hull<CuboctahedronPoints>}, // кубооктаэдр
    {Hull<TruncatedCuboctahedronPoints>, 6}, // усеченный кубооктаэдр
    {StellatedByNeighbourPlanes<DodecahedronPoints>}, // звездчатый додекаэдр
    {GreatStellatedDodecahedron}, // звездчатый икосаэдр
    {Hull<SnubCubePoints>}, // плосконосый куб
    {StellatedByNeighbourPlanes<CuboctahedronPoints>}, // звездчатый кубооктаэдр
    {Hull<SnubDodecahedronPoints>}, // плосконосый додекаэдр
    {Spiked<TruncatedDodecahedronPoints>}, // звездчатый усеченный додекаэдр
    {Spiked<TruncatedIcosahedronPoints>}, // звездчатый усеченный икосаэдр
    {Hull<RhombicuboctahedronPoints>}, // ромбокубооктаэдр
    {IrregularStar}, // неправильная звезда
}};

constexpr std::array<CatalogueEntry, SolidNames.size()> Entries = [] {
    std::array<CatalogueEntry, SolidNames.size()> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = {SolidNames[i], Recipes[i].Build, Recipes[i].SplitFrom};
    }
    return entries;
}();

} // namespace

std::span<const CatalogueEntry> Catalogue() {
    return Entries;
}

} // namespace kyrolane::solidgen

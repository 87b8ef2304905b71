#include "face_patches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace kyrolane::solidgen {

namespace {

// Lengths are compared as shares of the circumradius, so that the kinds and the planes
// come out the same at any size of the solid.
constexpr double Tolerance = 1e-7;

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

struct Shape {
    std::size_t corners = 0;
    double distance = 0.0;
    std::vector<double> edges; // in increasing order
};

Shape ShapeOf(const Polyhedron& solid, int face, double size) {
    const auto& corners = solid.Faces[At(face)];
    Shape shape{corners.size(), FacePlane(solid, face).Offset / size, {}};
    for (std::size_t j = 0; j < corners.size(); ++j) {
        shape.edges.push_back(Distance(solid.Vertices[At(corners[j])],
                                       solid.Vertices[At(corners[(j + 1) % corners.size()])]) /
                              size);
    }
    std::sort(shape.edges.begin(), shape.edges.end());
    return shape;
}

bool Congruent(const Shape& a, const Shape& b) {
    if (a.corners != b.corners || std::abs(a.distance - b.distance) > Tolerance) {
        return false;
    }
    for (std::size_t j = 0; j < a.edges.size(); ++j) {
        if (std::abs(a.edges[j] - b.edges[j]) > Tolerance) {
            return false;
        }
    }
    return true;
}

bool SamePlane(const Plane& a, const Plane& b, double size) {
    return Distance(a.Normal, b.Normal) <= Tolerance &&
           std::abs(a.Offset - b.Offset) <= Tolerance * size;
}

// Numbers the distinct keys in increasing order and gives each entry its key's number.
template <typename Key> std::vector<int> Ranks(const std::vector<Key>& keys) {
    std::vector<Key> distinct = keys;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<int> ranks;
    for (const Key& key : keys) {
        ranks.push_back(static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), key) -
                                         distinct.begin()));
    }
    return ranks;
}

// Shapes numbered by their first face, then ranked: most corners, most faces, first seen.
std::vector<int> FaceKinds(const Polyhedron& solid) {
    std::vector<Shape> shapes;
    std::vector<int> shapeOf;
    const double size = Circumradius(solid);
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        const Shape shape = ShapeOf(solid, static_cast<int>(f), size);
        std::size_t s = 0;
        while (s < shapes.size() && !Congruent(shapes[s], shape)) {
            ++s;
        }
        if (s == shapes.size()) {
            shapes.push_back(shape);
        }
        shapeOf.push_back(static_cast<int>(s));
    }
    std::vector<int> sizes(shapes.size(), 0);
    for (int s : shapeOf) {
        ++sizes[At(s)];
    }
    std::vector<std::array<int, 3>> keys;
    for (int s : shapeOf) {
        keys.push_back({-static_cast<int>(shapes[At(s)].corners), -sizes[At(s)], s});
    }
    return Ranks(keys);
}

// Each face joins the first patch of its kind in its plane that it shares no edge with.
std::vector<int> GroupIntoPatches(const Polyhedron& solid, const std::vector<int>& kinds,
                                  const std::vector<std::vector<int>>& faceNeighbours) {
    std::vector<int> firstFace; // of each patch
    std::vector<int> patchOf(solid.Faces.size(), -1);
    const double size = Circumradius(solid);
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        const Plane plane = FacePlane(solid, static_cast<int>(f));
        const auto fits = [&](std::size_t p) {
            const int first = firstFace[p];
            const bool touches =
                std::any_of(faceNeighbours[f].begin(), faceNeighbours[f].end(),
                            [&](int g) { return patchOf[At(g)] == static_cast<int>(p); });
            return kinds[At(first)] == kinds[f] && !touches &&
                   SamePlane(FacePlane(solid, first), plane, size);
        };
        std::size_t p = 0;
        while (p < firstFace.size() && !fits(p)) {
            ++p;
        }
        if (p == firstFace.size()) {
            firstFace.push_back(static_cast<int>(f));
        }
        patchOf[f] = static_cast<int>(p);
    }
    return patchOf;
}

// Within each kind, classes by the kinds of the neighbours: the larger class first, then
// by those kinds, numbered from 0 within the kind.
std::vector<int> PatchClasses(const std::vector<int>& kinds,
                              const std::vector<std::vector<int>>& neighbours) {
    std::vector<std::vector<int>> around;
    for (std::size_t p = 0; p < kinds.size(); ++p) {
        std::vector<int> key;
        for (int q : neighbours[p]) {
            key.push_back(kinds[At(q)]);
        }
        std::sort(key.begin(), key.end());
        around.push_back(std::move(key));
    }
    std::map<std::pair<int, std::vector<int>>, int> sizes;
    for (std::size_t p = 0; p < kinds.size(); ++p) {
        ++sizes[{kinds[p], around[p]}];
    }
    std::vector<std::tuple<int, int, std::vector<int>>> keys;
    for (std::size_t p = 0; p < kinds.size(); ++p) {
        keys.emplace_back(kinds[p], -sizes[{kinds[p], around[p]}], around[p]);
    }
    const std::vector<int> ranks = Ranks(keys);
    // Ranks run on across the kinds, in the kinds' order; each kind's lowest is class 0.
    std::map<int, int> lowest;
    for (std::size_t p = 0; p < kinds.size(); ++p) {
        int& low = lowest.try_emplace(kinds[p], ranks[p]).first->second;
        low = std::min(low, ranks[p]);
    }
    std::vector<int> classes;
    for (std::size_t p = 0; p < kinds.size(); ++p) {
        classes.push_back(ranks[p] - lowest[kinds[p]]);
    }
    return classes;
}

} // namespace

FacePatches Patches(const Polyhedron& solid) {
    const auto faceNeighbours = FaceNeighbours(solid);
    const std::vector<int> faceKinds = FaceKinds(solid);
    FacePatches patches;
    patches.PatchOfFace = GroupIntoPatches(solid, faceKinds, faceNeighbours);
    const std::size_t count =
        At(*std::max_element(patches.PatchOfFace.begin(), patches.PatchOfFace.end()) + 1);
    patches.Neighbours.resize(count);
    patches.Kind.resize(count);
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        const std::size_t p = At(patches.PatchOfFace[f]);
        patches.Kind[p] = faceKinds[f];
        for (int g : faceNeighbours[f]) {
            patches.Neighbours[p].push_back(patches.PatchOfFace[At(g)]);
        }
    }
    for (auto& list : patches.Neighbours) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    patches.Class = PatchClasses(patches.Kind, patches.Neighbours);
    return patches;
}

} // namespace kyrolane::solidgen

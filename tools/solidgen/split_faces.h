#pragma once

#include "polyhedron.h"

#include <cstddef>
#include <vector>

namespace kyrolane::solidgen {

// A solid as the model file holds it, and the colour of each face there.
struct DrawnSolid {
    Polyhedron Solid;
    std::vector<int> Colours;

    friend bool operator==(const DrawnSolid&, const DrawnSolid&) = default;
};

// Every face of at least `fromCorners` corners gives way to a fan of triangles around a
// new vertex at its centroid, one triangle for each edge, in the face's plane, in its
// colour and in its turning sense; the other faces stay as they are. The outline of a
// face is painted in its fill colour, so the seams do not show, and each piece is ordered
// by its own depth: a big face whose nearest corner it shares with a small neighbour no
// longer loses to that neighbour as a whole. 0 splits nothing.
DrawnSolid SplitBigFaces(const Polyhedron& solid, const std::vector<int>& colours,
                         std::size_t fromCorners);

} // namespace kyrolane::solidgen

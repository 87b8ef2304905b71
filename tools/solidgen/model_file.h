#pragma once

#include "polyhedron.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kyrolane::solidgen {

// The text of a model file: the header (vertices, edges, faces), one line for each
// vertex and one for each face (colour, corner count, vertex numbers from 1). The header's
// edge count is `shownEdges`, those of the solid that the faces show: the seams of a
// split face are no edges of it. The viewer does not read that count.
// Coordinates are written in the shortest fixed-point form that reads back as the same
// double. Fails with a table-limit error where the solid does not fit the viewer's
// tables (200 vertices, 200 faces, 20 corners).
std::string ModelFileText(const Polyhedron& solid, const std::vector<int>& colours,
                          std::size_t shownEdges);

} // namespace kyrolane::solidgen

#pragma once

#include "polyhedron.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace kyrolane::solidgen {

// One solid of the viewer's list: the entry's text, which names its file, and how the
// solid is built (in its own size and pose; the generator scales, turns and colours it).
struct CatalogueEntry {
    std::string_view Name; // UTF-8
    Polyhedron (*Build)();
    // Faces of this many corners or more are written as triangles around their centre
    // (see SplitBigFaces); 0 where every face is drawn right as it is.
    std::size_t SplitFrom = 0;
};

// The 25 solids in the order of the viewer's list.
std::span<const CatalogueEntry> Catalogue();

} // namespace kyrolane::solidgen

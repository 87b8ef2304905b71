#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kyrolane {

enum class Form {
    Uniform, // Platonic or Archimedean: convex, regular faces, all edges of one length
    Convex,  // convex with planar faces, edges of more than one length
    Star,    // a closed surface of triangles, not convex
};

// What one model file of solids/ must hold.
struct SolidCase {
    std::string Id;   // for the test's name
    Form Shape;
    int Vertices;
    int Edges;
    std::map<int, int> FacesByCorners;
    // How many different distances from the centre the vertices lie at: one for a solid
    // whose vertices are alike, one more for each ring of spikes.
    int Radii;
    // How many planes the faces lie in, where the star's faces are pieces of fewer,
    // larger polygons; 0 where that is not checked.
    int Planes = 0;
    std::string Name = {}; // the list entry's text, filled in from the list; the file is this followed by ".txt"
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const SolidCase& c, std::ostream* out) {
    *out << c.Id;
}

// The 25 solids in the order of the viewer's list.
std::vector<SolidCase> SolidCases();

} // namespace kyrolane

#include "split_faces.h"

namespace kyrolane::solidgen {

DrawnSolid SplitBigFaces(const Polyhedron& solid, const std::vector<int>& colours,
                         std::size_t fromCorners) {
    DrawnSolid drawn;
    drawn.Solid.Vertices = solid.Vertices;
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        const std::vector<int>& face = solid.Faces[f];
        if (fromCorners == 0 || face.size() < fromCorners) {
            drawn.Solid.Faces.push_back(face);
            drawn.Colours.push_back(colours[f]);
            continue;
        }
        const int centre = static_cast<int>(drawn.Solid.Vertices.size());
        drawn.Solid.Vertices.push_back(Centroid(solid, static_cast<int>(f)));
        for (std::size_t j = 0; j < face.size(); ++j) {
            drawn.Solid.Faces.push_back({face[j], face[(j + 1) % face.size()], centre});
            drawn.Colours.push_back(colours[f]);
        }
    }
    return drawn;
}

} // namespace kyrolane::solidgen

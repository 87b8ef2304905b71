#include "face_plane.h"

namespace kyrolane {

FacePlane PlaneOfFace(const ModelStore& store, const Face& face, int count) {
    FacePlane plane;
    for (int j = 1; j <= count; ++j) {
        const Vertex& a = store.Vertices[face.Index[j]];
        const Vertex& b = store.Vertices[face.Index[j % count + 1]];
        plane.Nx += (a.y - b.y) * (a.z + b.z);
        plane.Ny += (a.z - b.z) * (a.x + b.x);
        plane.Nz += (a.x - b.x) * (a.y + b.y);
        plane.Cx += a.x;
        plane.Cy += a.y;
        plane.Cz += a.z;
    }
    if (count < 1) {
        return plane;
    }
    plane.Cx /= count;
    plane.Cy /= count;
    plane.Cz /= count;
    return plane;
}

} // namespace kyrolane

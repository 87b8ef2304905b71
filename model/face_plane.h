#pragma once

#include "model_store.h"

namespace kyrolane {

// The plane of a face: Newell's normal (not made unit; its length is twice the face's
// area, so 0 for a face without area) through the mean of the corners. Newell's sum
// takes every edge once, so a face that is not quite flat gets its best plane.
struct FacePlane {
    double Nx = 0.0, Ny = 0.0, Nz = 0.0;
    double Cx = 0.0, Cy = 0.0, Cz = 0.0;
};

// Over corners 1..count of `face`; all zero for a count below 1.
FacePlane PlaneOfFace(const ModelStore& store, const Face& face, int count);

} // namespace kyrolane

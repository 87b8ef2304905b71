#pragma once

#include "model_store.h"

namespace kyrolane {

// The distance from the centre to the farthest vertex of each of the 25 solids, which the
// generator writes at this size: an OFF model is fitted to it, so that it shows as large
// as they do and its whole-number mean depths resolve as finely.
inline constexpr double FittedRadius = 10000.0;

// Moves the solid so that the centroid of its vertices 1..VertexCount lies at the origin,
// and scales it about there so that its farthest vertex lies at FittedRadius. A solid
// whose vertices all coincide is only moved. A sum or distance beyond the float range is
// an overflow naming the vertex.
void FitModel(ModelStore& store);

} // namespace kyrolane

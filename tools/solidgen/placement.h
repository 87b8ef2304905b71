#pragma once

#include "polyhedron.h"

namespace kyrolane::solidgen {

// The viewer's tilt at Start: this angle about X, then the same about Y.
inline constexpr double StartTilt = 3.14159 / 4;

// The distance of every solid's farthest vertex from the centre. The viewer keeps a face's
// mean depth as a whole number, and where two faces share their nearest corner, that mean
// alone decides which is painted over the other: at a circumradius of 1 every mean is -1,
// 0 or 1 and decides nothing. At this size a mean resolves a ten-thousandth of the radius,
// and the largest, that of the tip of a spike, stays well inside the 16 bits (32767).
inline constexpr double SolidRadius = 10000.0;

// The solid scaled about the origin so that its farthest vertex lies at distance `radius`.
Polyhedron ScaledToRadius(const Polyhedron& solid, double radius);

// The solid turned about the origin so that, once the viewer has tilted it at Start, one
// of its farthest vertices points straight at the viewer (+z). The view is fitted to the
// largest depth after that tilt, so this makes the fit the circumradius, and the solid
// then stays inside the picture at every pose of its spin. Of the farthest vertices,
// the one that needs the least turn is taken, and it is turned along the shortest arc.
Polyhedron TurnedForStart(const Polyhedron& solid);

} // namespace kyrolane::solidgen

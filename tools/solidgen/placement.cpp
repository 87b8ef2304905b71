#include "placement.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace kyrolane::solidgen {

namespace {

// Points this close to the farthest distance count as farthest: exact coordinates of
// one orbit differ by rounding only.
constexpr double RadiusTolerance = 1e-9;

struct SineCosine {
    double sin = 0.0;
    double cos = 1.0;
};

// By the power series, in plain arithmetic: a libm sine may round differently from one
// library or compiler to the next, and the generated files must come out the same.
// Converges quickly for the angles used here (below 1).
SineCosine SeriesOf(double angle) {
    SineCosine result{0.0, 0.0};
    double term = 1.0;
    for (int n = 0; n < 40; ++n) {
        if (n % 4 == 0) {
            result.cos += term;
        } else if (n % 4 == 1) {
            result.sin += term;
        } else if (n % 4 == 2) {
            result.cos -= term;
        } else {
            result.sin -= term;
        }
        term = term * angle / static_cast<double>(n + 1);
    }
    return result;
}

// The direction that the Start tilt carries to +z: tilting is Ry(b) Rx(a), so this is
// its transpose applied to (0, 0, 1).
Vec3 TowardsViewerBeforeTilt() {
    const SineCosine t = SeriesOf(StartTilt);
    return {-t.sin, t.sin * t.cos, t.cos * t.cos};
}

// The turn about the origin along the shortest arc from unit vector `from` to `to`
// (Rodrigues' formula); opposite directions turn half a circle about a perpendicular.
class ShortestTurn {
public:
    ShortestTurn(Vec3 from, Vec3 to) : cosine(Dot(from, to)) {
        const Vec3 axisTimesSine = Cross(from, to);
        sine = Norm(axisTimesSine);
        if (sine > 1e-12) {
            axis = (1.0 / sine) * axisTimesSine;
        } else if (cosine < 0.0) {
            const Vec3 other = std::abs(from.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
            axis = Normalized(Cross(from, other));
        }
    }

    Vec3 operator()(Vec3 p) const {
        return cosine * p + sine * Cross(axis, p) + ((1.0 - cosine) * Dot(axis, p)) * axis;
    }

private:
    double cosine;
    double sine = 0.0;
    Vec3 axis{0, 0, 1};
};

} // namespace

Polyhedron ScaledToRadius(const Polyhedron& solid, double radius) {
    Polyhedron scaled = solid;
    const double factor = radius / Circumradius(solid);
    for (Vec3& v : scaled.Vertices) {
        v = factor * v;
    }
    return scaled;
}

Polyhedron TurnedForStart(const Polyhedron& solid) {
    const Vec3 target = TowardsViewerBeforeTilt();
    const double radius = Circumradius(solid);
    std::size_t chosen = 0;
    double best = -2.0;
    for (std::size_t i = 0; i < solid.Vertices.size(); ++i) {
        const Vec3 v = solid.Vertices[i];
        const double closeness = Dot(Normalized(v), target);
        if (Norm(v) >= radius * (1.0 - RadiusTolerance) && closeness > best) {
            best = closeness;
            chosen = i;
        }
    }
    const ShortestTurn turn(Normalized(solid.Vertices[chosen]), target);
    Polyhedron turned = solid;
    for (Vec3& v : turned.Vertices) {
        v = turn(v);
    }
    return turned;
}

} // namespace kyrolane::solidgen

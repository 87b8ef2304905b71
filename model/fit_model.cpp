#include "fit_model.h"

#include "base/error.h"
#include "base/numeric.h"

#include <cmath>

namespace kyrolane {

namespace {

// Every sum and product of the fit is checked, so that no coordinate becomes infinite.
double Checked(double value, int vertex) {
    try {
        return Finite(value);
    } catch (Error& error) {
        error.About(Item::Vertex(vertex));
        throw;
    }
}

Vertex Centroid(const ModelStore& store, int count) {
    Vertex sum;
    for (int v = 1; v <= count; ++v) {
        const Vertex& p = store.Vertices[v];
        sum = {Checked(sum.x + p.x, v), Checked(sum.y + p.y, v), Checked(sum.z + p.z, v)};
    }
    return {sum.x / count, sum.y / count, sum.z / count};
}

double FarthestDistance(const ModelStore& store, int count, const Vertex& centre) {
    double farthest = 0.0;
    for (int v = 1; v <= count; ++v) {
        const Vertex& p = store.Vertices[v];
        const double dx = Checked(p.x - centre.x, v);
        const double dy = Checked(p.y - centre.y, v);
        const double dz = Checked(p.z - centre.z, v);
        const double squared = Checked(dx * dx + dy * dy + dz * dz, v);
        farthest = std::fmax(farthest, std::sqrt(squared));
    }
    return farthest;
}

} // namespace

void FitModel(ModelStore& store) {
    const int count = store.VertexCount;
    if (count < 1) {
        return;
    }
    const Vertex centre = Centroid(store, count);
    const double farthest = FarthestDistance(store, count, centre);
    const double scale = farthest > 0.0 ? FittedRadius / farthest : 1.0;
    for (int v = 1; v <= count; ++v) {
        Vertex& p = store.Vertices[v];
        p = {Checked((p.x - centre.x) * scale, v), Checked((p.y - centre.y) * scale, v),
             Checked((p.z - centre.z) * scale, v)};
    }
}

} // namespace kyrolane

#include "face_order.h"
#include "view.h"

#include "base/error.h"
#include "base/numeric.h"

#include <cmath>
#include <utility>

namespace kyrolane {

namespace {

// The tolerance within which two DepthMax values count as level.
constexpr double DepthTolerance = 0.0001;

// Depth keys of position p for the face painted there. `max` carries over from the
// position before: a face with a negative Count adds no vertices, so it keeps the max
// found before it (0 at position 1), and its mean is 0 / Count, which is 0.
void ComputeKeys(const ModelStore& store, FaceOrder& order, int p, double& max) {
    const int face = order.DrawOrder[p];
    try {
        const Face& f = store.Faces[face];
        const int count = f.Count;
        double sum = 0.0;
        for (int j = 1; j <= count; ++j) {
            const double z = store.Vertices[f.Index[j]].z;
            sum = Finite(sum + z);
            if (j == 1 || z > max) {
                max = z;
            }
        }
        order.DepthMax[p] = max;
        // A Count of 0 divides 0 by 0: an invalid floating-point operation.
        order.DepthMean[p] = StoreInt16(Quotient(sum, count));
    } catch (Error& e) {
        e.About(Item::FaceAtPosition(face, p));
        throw;
    }
}

bool Exchanges(const FaceOrder& order, int p) {
    const double a = order.DepthMax[p];
    const double b = order.DepthMax[p + 1];
    return a > b + DepthTolerance ||
           (std::fabs(a - b) < DepthTolerance && order.DepthMean[p] > order.DepthMean[p + 1]);
}

// A gnome sort: it starts from the order it is given and moves faces only by exchanges
// of neighbours, so an order that changed little since the last tick costs little.
// Closeness within the tolerance is not transitive; the result is what these steps give.
int Sort(const ModelStore& store, FaceOrder& order) {
    const int count = store.FaceCount;
    int exchanges = 0;
    int p = 1;
    while (p < count) {
        if (Exchanges(order, p)) {
            std::swap(order.DrawOrder[p], order.DrawOrder[p + 1]);
            std::swap(order.DepthMax[p], order.DepthMax[p + 1]);
            std::swap(order.DepthMean[p], order.DepthMean[p + 1]);
            ++exchanges;
            if (p > 1) {
                --p;
            }
        } else {
            ++p;
        }
    }
    return exchanges;
}

} // namespace

int PrepareView(const ModelStore& store, FaceOrder& order) {
    double largest = 0.0;
    int decider = 0; // the position whose |DepthMax| is the largest, first of equals
    double max = 0.0;
    const int count = store.FaceCount;
    for (int p = 1; p <= count; ++p) {
        order.DrawOrder[p] = static_cast<std::int16_t>(p);
        ComputeKeys(store, order, p, max);
        if (std::fabs(order.DepthMax[p]) > largest) {
            largest = std::fabs(order.DepthMax[p]);
            decider = p;
        }
    }
    if (largest == 0.0) {
        throw Error(ErrorKind::DivisionByZero,
                    count < 1 ? "the solid has no faces to fit the view to"
                              : "every face's greatest depth is 0, so there is no size to "
                                "fit the view to");
    }
    // A depth so small (a subnormal) that the scale leaves the float range.
    const double scale = ViewFitPixels / largest;
    if (!std::isfinite(scale)) {
        throw Error(ErrorKind::Overflow,
                    NumberText(ViewFitPixels) + " / |" + NumberText(order.DepthMax[decider]) +
                        "| is beyond the 64-bit float range",
                    Item::ViewScale(order.DrawOrder[decider], decider));
    }
    order.ViewScale = scale;
    return Sort(store, order);
}

int ReorderFaces(const ModelStore& store, FaceOrder& order) {
    double max = 0.0;
    const int count = store.FaceCount;
    for (int p = 1; p <= count; ++p) {
        ComputeKeys(store, order, p, max);
    }
    return Sort(store, order);
}

} // namespace kyrolane

#include "depth_truth.h"

#include "frame.h"
#include "palette.h"

#include "base/numeric.h"
#include "model/face_plane.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace kyrolane {

namespace {

struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
};

// Depth over the screen: z = Z0 + DzDx (X - X0) + DzDy (Y - Y0) for model X and Y.
struct DepthPlane {
    double X0 = 0.0;
    double Y0 = 0.0;
    double Z0 = 0.0;
    double DzDx = 0.0;
    double DzDy = 0.0;
};

// How a point is found inside a face's outline: the model file's faces by the even-odd
// rule, as the drawing layer's Polygon fills them; a mesh's by the nonzero rule, as its
// painting order covers them.
enum class FillRule { EvenOdd, Nonzero };

// The face's plane, through the mean of its corners: a model file's by Newell's normal,
// as PlaneOfFace takes it; a mesh's by PlaneOfCorners, which also finds the plane of a face
// whose parts go round opposite ways. False for a face seen edge-on, whose depth over the
// screen is not a function and whose area is nil.
bool PlaneOf(std::span<const Vertex> at, FillRule rule, DepthPlane& plane) {
    const FacePlane p = rule == FillRule::Nonzero ? PlaneOfCorners(at) : NewellPlane(at);
    const double length = std::sqrt(p.Nx * p.Nx + p.Ny * p.Ny + p.Nz * p.Nz);
    if (!(std::fabs(p.Nz) > 1e-9 * length)) {
        return false;
    }
    plane = {p.Cx, p.Cy, p.Cz, -p.Nx / p.Nz, -p.Ny / p.Nz};
    return true;
}

// A ray from the point towards +x crosses the outline: an odd number of times (even-odd),
// or more times one way than the other (nonzero). An edge counts where it spans the
// point's row half-open, so a row through a corner counts the corner once. The crossings
// depend on the row alone, so they are found once a row, at the x where each edge meets
// it, with the way the edge goes, in order of x; a pixel centre cx is inside by the
// crossings that lie beyond it (cx < x), the very test of
//     for each edge a-b spanning the row with cx < a.x + (cy - a.y) (b.x - a.x) / (b.y - a.y):
//         ++crossings; winding += b.y > a.y ? 1 : -1
struct Crossing {
    double X;
    int Way; // +1 where the edge goes down the screen, -1 up
};

void RowCrossings(std::span<const ScreenPoint> corners, double y, std::vector<Crossing>& out) {
    out.clear();
    const std::size_t count = corners.size();
    for (std::size_t j = 0, i = count - 1; j < count; i = j++) {
        const ScreenPoint a = corners[i];
        const ScreenPoint b = corners[j];
        if ((a.y > y) != (b.y > y)) {
            out.push_back({a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1});
        }
    }
    std::sort(out.begin(), out.end(), [](Crossing l, Crossing r) { return l.X < r.X; });
}

void PaintBackground(ImageTarget& image) {
    image.Fill(PixelOf(BackgroundBorder));
    const std::uint32_t fill = PixelOf(BackgroundFill);
    for (int y = 1; y < image.Height() - 1; ++y) {
        std::fill(image.Row(y) + 1, image.Row(y) + image.Width() - 1, fill);
    }
}

// The buffers of one picture and how it is placed, the background painted. A pixel that
// no face covers has the depth -infinity.
struct Canvas {
    Canvas(double scale, int centreX, int centreY, ImageTarget& image)
        : Scale(scale), CentreX(centreX), CentreY(centreY), Image(image),
          Depth(static_cast<std::size_t>(image.Width()) * image.Height(),
                -std::numeric_limits<double>::infinity()) {
        PaintBackground(image);
    }

    double Scale;
    double CentreX;
    double CentreY;
    ImageTarget& Image;
    std::vector<double> Depth;
    std::vector<ScreenPoint> Corners; // the face's corners on the screen, reused
    std::vector<Crossing> Crossings;  // one row's, reused
    int Area = 0;
};

// The face through the corners `at` in the colour that `pixelOf()` gives, asked only of a
// face that is seen.
template <typename PixelOf>
void PaintFace(std::span<const Vertex> at, const PixelOf& pixelOf, FillRule rule, Canvas& canvas) {
    DepthPlane plane;
    if (at.size() < 3 || !PlaneOf(at, rule, plane)) {
        return;
    }
    const std::uint32_t pixel = pixelOf();
    ImageTarget& image = canvas.Image;
    // The corners on the pixels that the view rounds them to, as the frame has them, so that
    // both outline one shape.
    canvas.Corners.clear();
    double left = image.Width(), right = -1.0, top = image.Height(), bottom = -1.0;
    for (const Vertex& v : at) {
        const ScreenPoint p{RoundHalfEven(canvas.Scale * v.x) + canvas.CentreX,
                            RoundHalfEven(canvas.Scale * v.y) + canvas.CentreY};
        canvas.Corners.push_back(p);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int x1 = std::min(image.Width() - 1, static_cast<int>(std::ceil(right)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(image.Height() - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y) {
        // Pixel (x, y) covers x..x+1 and y..y+1; it is sampled at its centre.
        const double cy = y + 0.5;
        const double modelY = (cy - canvas.CentreY) / canvas.Scale - plane.Y0;
        RowCrossings(canvas.Corners, cy, canvas.Crossings);
        const std::vector<Crossing>& crossings = canvas.Crossings;
        int winding = 0; // of the crossings beyond the pixel centre
        for (const Crossing& c : crossings) {
            winding += c.Way;
        }
        std::size_t passed = 0; // crossings at or before the pixel centre
        for (int x = x0; x <= x1; ++x) {
            const double cx = x + 0.5;
            while (passed < crossings.size() && !(cx < crossings[passed].X)) {
                winding -= crossings[passed].Way;
                ++passed;
            }
            const bool inside =
                rule == FillRule::EvenOdd ? (crossings.size() - passed) % 2 != 0 : winding != 0;
            if (!inside) {
                continue;
            }
            const double z = plane.Z0 +
                             plane.DzDx * ((cx - canvas.CentreX) / canvas.Scale - plane.X0) +
                             plane.DzDy * modelY;
            const std::size_t pixelAt = static_cast<std::size_t>(y) * image.Width() + x;
            // Larger z is nearer; of two faces at one depth the first keeps the pixel.
            double& depth = canvas.Depth[pixelAt];
            if (z > depth) {
                canvas.Area += depth == -std::numeric_limits<double>::infinity() ? 1 : 0;
                depth = z;
                image.Set(x, y, pixel);
            }
        }
    }
}

} // namespace

int PaintDepthTruth(const ModelStore& store, double viewScale, int centreX, int centreY,
                    ImageTarget& image) {
    Canvas canvas(viewScale, centreX, centreY, image);
    std::vector<Vertex> at;
    for (int f = 1; f <= store.FaceCount; ++f) {
        const Face& face = store.Faces[f];
        at.clear();
        for (int j = 1; j <= face.Count; ++j) {
            at.push_back(store.Vertices[face.Index[j]]);
        }
        PaintFace(
            at, [&] { return PixelOf(FaceColour(store, f)); }, FillRule::EvenOdd, canvas);
    }
    return canvas.Area;
}

int PaintDepthTruth(const Mesh& mesh, std::span<const Vertex> turned, double viewScale, int centreX,
                    int centreY, ImageTarget& image) {
    Canvas canvas(viewScale, centreX, centreY, image);
    std::vector<Vertex> at;
    const std::size_t vertexCount = std::min(turned.size(), mesh.Vertices.size());
    for (const MeshFace& face : mesh.Faces) {
        at.clear();
        for (const std::int32_t c : face.Corners) {
            // A corner that names no vertex leaves the face out, as the painting order does.
            if (c < 0 || static_cast<std::size_t>(c) >= vertexCount) {
                at.clear();
                break;
            }
            at.push_back(turned[static_cast<std::size_t>(c)]);
        }
        PaintFace(
            at, [&] { return PixelOf(PaletteColour(face.Colour)); }, FillRule::Nonzero, canvas);
    }
    return canvas.Area;
}

int WrongInteriorPixels(const ImageTarget& frame, const ImageTarget& truth,
                        std::span<const std::uint8_t> counted) {
    assert(frame.Width() == truth.Width() && frame.Height() == truth.Height());
    assert(counted.empty() || counted.size() == std::size_t(frame.Width()) * frame.Height());
    const int width = frame.Width();
    const auto differs = [&](int x, int y) { return frame.At(x, y) != truth.At(x, y); };
    int wrong = 0;
    for (int y = 1; y + 1 < frame.Height(); ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            bool all = counted.empty() || counted[std::size_t(y) * width + x] != 0;
            for (int dy = -1; dy <= 1 && all; ++dy) {
                for (int dx = -1; dx <= 1 && all; ++dx) {
                    all = differs(x + dx, y + dy);
                }
            }
            wrong += all ? 1 : 0;
        }
    }
    return wrong;
}

} // namespace kyrolane

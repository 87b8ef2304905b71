#include "frame.h"

#include "detail/shape_tools.h"
#include "gdi_layer.h"
#include "palette.h"

#include "base/error.h"
#include "model/view.h"

#include <algorithm>
#include <cassert>

namespace kyrolane {

void DrawBackground(Gdi& gdi, const DrawingSurface& surface) {
    // From the second frame on the bitmap is selected already; what it displaces is dropped.
    [[maybe_unused]] const ObjectHandle displaced =
        gdi.SelectObject(surface.BufferDC, surface.BufferBitmap);
    assert(displaced.Kind == ObjectKind::Bitmap);
    const detail::ShapeTools tools(gdi, surface.BufferDC, BackgroundFill, BackgroundBorder);
    [[maybe_unused]] const bool painted =
        gdi.Rectangle(surface.BufferDC, 0, 0, FrameWidth, FrameHeight);
    assert(painted);
}

namespace {

// A frame's number, and every vertex's pixel, found once a frame before any face is drawn
// in a loop that decides nothing from where the vertices lie: finding each at the first
// face that uses it would ask, corner by corner, whether it was found already, which a new
// pose each tick answers differently. A vertex whose pixel is out of range is left
// unfound, and found again at its first corner, where the error names that corner.
void StartFrame(DrawingSurface& surface, const ModelStore& store, double viewScale) {
    if (++surface.Frame == 0) {
        // The count came round: no pixel found before may pass for one of this frame.
        for (int v = 0; v <= MaxVertices; ++v) {
            surface.VertexFrames[v] = 0;
        }
        surface.Frame = 1;
    }
    const int count = store.VertexCount;
    for (int v = 1; v <= count; ++v) {
        const Vertex& vertex = store.Vertices[v];
        try {
            surface.VertexPixels[v] =
                Point{ViewPixelX(viewScale, vertex.x), ViewPixelY(viewScale, vertex.y)};
            surface.VertexFrames[v] = surface.Frame;
        } catch (const Error&) {
            // Found at its first corner instead.
        }
    }
}

// The face's corners into the surface's point buffer; an error names the corner.
void GatherCorners(DrawingSurface& surface, const ModelStore& store, double viewScale, int face) {
    const Face& corners = store.Faces[face];
    const int count = corners.Count;
    for (int j = 1; j <= count; ++j) {
        try {
            const int index = corners.Index[j];
            if (surface.VertexFrames[index] != surface.Frame) {
                const Vertex& v = store.Vertices[index];
                surface.FacePoints[j - 1] =
                    Point{ViewPixelX(viewScale, v.x), ViewPixelY(viewScale, v.y)};
                continue;
            }
            surface.FacePoints[j - 1] = surface.VertexPixels[index];
        } catch (Error& error) {
            error.About(Item::VertexNumber(face, j));
            throw;
        }
    }
}

void DrawFace(Gdi& gdi, DrawingSurface& surface, const ModelStore& store, double viewScale,
              int face) {
    const Colour colour = FaceColour(store, face);
    const detail::ShapeTools tools(gdi, surface.BufferDC, colour, colour);
    GatherCorners(surface, store, viewScale, face);
    // A face of fewer than two corners paints nothing, and Polygon says so: its result
    // is not looked at.
    static_cast<void>(
        gdi.Polygon(surface.BufferDC, &surface.FacePoints[0], store.Faces[face].Count));
}

// Each face in draw order, as `step` takes it; an error names the face and its position.
template <typename Step> void EachFace(const ModelStore& store, const FaceOrder& order, Step step) {
    const int faceCount = store.FaceCount;
    for (int p = 1; p <= faceCount; ++p) {
        int face = 0;
        try {
            face = order.DrawOrder[p];
            step(face);
        } catch (Error& error) {
            error.About(Item::FaceAtPosition(face, p));
            throw;
        }
    }
}

// A polygon's fill and outline lie within the least and greatest x and y of its points,
// both included, and every face's points are its corners' pixels.
PixelBox FacesBox(const DrawingSurface& surface) {
    PixelBox box;
    if (surface.Frame == 0) {
        return box;
    }
    for (int v = 0; v <= MaxVertices; ++v) {
        if (surface.VertexFrames[v] == surface.Frame) {
            Take(box, surface.VertexPixels[v]);
        }
    }
    return box;
}

} // namespace

void CreateSurface(Gdi& gdi, DrawingSurface& surface, WindowHandle picture) {
    surface.PictureHwnd = picture;
    surface.Shown = {0, 0, FrameWidth, FrameHeight};
    surface.ScreenDC = gdi.GetDC(surface.PictureHwnd);
    surface.BufferDC = gdi.CreateCompatibleDC(surface.ScreenDC);
    // Made from the screen's context, not the memory one, so that it has the screen's format.
    surface.BufferBitmap = gdi.CreateCompatibleBitmap(surface.ScreenDC, FrameWidth, FrameHeight);
    assert(surface.ScreenDC.Id != 0 && surface.BufferDC.Id != 0 && surface.BufferBitmap.Id != 0);
}

// A face that fails leaves the frame unfinished and uncopied: the picture keeps the last
// whole frame.
void DrawFrame(Gdi& gdi, DrawingSurface& surface, const ModelStore& store, const FaceOrder& order) {
    StartFrame(surface, store, order.ViewScale);
    DrawBackground(gdi, surface);
    EachFace(store, order, [&](int face) { DrawFace(gdi, surface, store, order.ViewScale, face); });
    ShowFrame(gdi, surface, FacesBox(surface));
}

// Only what may have changed reaches the picture, so that the toolkit repaints (and the
// display server takes in) the solid's part of the picture rather than all of it.
void ShowFrame(Gdi& gdi, DrawingSurface& surface, const PixelBox& faces) {
    const PixelBox changed = Union(surface.Shown, faces);
    [[maybe_unused]] const bool shown =
        gdi.BitBlt(surface.ScreenDC, changed.Left, changed.Top, changed.Right - changed.Left,
                   changed.Bottom - changed.Top, surface.BufferDC, changed.Left, changed.Top,
                   SRCCOPY);
    assert(shown);
    surface.Shown = faces;
}

void CheckFrame(DrawingSurface& surface, const ModelStore& store, const FaceOrder& order) {
    StartFrame(surface, store, order.ViewScale);
    EachFace(store, order, [&](int face) {
        static_cast<void>(FaceColour(store, face));
        GatherCorners(surface, store, order.ViewScale, face);
    });
}

void Take(PixelBox& box, Point p) {
    const int x = std::clamp(p.x, 0, FrameWidth - 1);
    const int y = std::clamp(p.y, 0, FrameHeight - 1);
    if (box.Empty()) {
        box = {x, y, x + 1, y + 1};
        return;
    }
    box.Left = std::min(box.Left, x);
    box.Top = std::min(box.Top, y);
    box.Right = std::max(box.Right, x + 1);
    box.Bottom = std::max(box.Bottom, y + 1);
}

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

void ReleaseSurface(Gdi& gdi, DrawingSurface& surface) {
    // Releasing never fails the unload; a surface released already finds nothing to free.
    static_cast<void>(gdi.ReleaseDC(surface.PictureHwnd, surface.ScreenDC));
    static_cast<void>(gdi.DeleteDC(surface.BufferDC));
    // The context that held the bitmap is gone, so the bitmap is selected nowhere.
    static_cast<void>(gdi.DeleteObject(surface.BufferBitmap));
    surface.PictureHwnd = {};
    surface.ScreenDC = {};
    surface.BufferDC = {};
    surface.BufferBitmap = {};
    surface.Shown = {0, 0, FrameWidth, FrameHeight};
}

} // namespace kyrolane

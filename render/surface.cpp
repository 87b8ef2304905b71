#include "surface.h"

#include "detail/face_colour.h"
#include "gdi_layer.h"

#include "model/error.h"
#include "model/numeric.h"

namespace kyrolane {

namespace {

// One shape's brush and pen: made and selected into the context when the shape starts,
// put back and deleted when it ends, also when the shape fails halfway, so that no brush
// or pen outlives its shape.
class ShapeTools {
public:
    ShapeTools(Gdi& gdi, DcHandle dc, Colour fill, Colour line)
        : gdi(gdi), dc(dc), brush(gdi.CreateSolidBrush(fill)),
          pen(gdi.CreatePen(PS_SOLID, 1, line)), oldBrush(gdi.SelectObject(dc, brush)),
          oldPen(gdi.SelectObject(dc, pen)) {}
    ~ShapeTools() {
        gdi.SelectObject(dc, oldBrush);
        gdi.SelectObject(dc, oldPen);
        gdi.DeleteObject(brush);
        gdi.DeleteObject(pen);
    }
    ShapeTools(const ShapeTools&) = delete;
    ShapeTools& operator=(const ShapeTools&) = delete;

private:
    Gdi& gdi;
    DcHandle dc;
    BrushHandle brush;
    PenHandle pen;
    ObjectHandle oldBrush;
    ObjectHandle oldPen;
};

// R(ViewScale * c) + centre, stored as a 32-bit integer: a product that is not finite or a
// pixel beyond 32 bits is an overflow.
std::int32_t PixelCoordinate(double viewScale, double c, double centre) {
    return StoreInt32(RoundHalfEven(viewScale * c) + centre);
}

void DrawBackground(Gdi& gdi, const DrawingSurface& surface) {
    const ShapeTools tools(gdi, surface.BufferDC, BackgroundFill, BackgroundBorder);
    gdi.Rectangle(surface.BufferDC, 0, 0, FrameWidth, FrameHeight);
}

void DrawFace(Gdi& gdi, DrawingSurface& surface, const ModelStore& store, double viewScale,
              int face) {
    const Colour colour = detail::FaceColour(store, face);
    const ShapeTools tools(gdi, surface.BufferDC, colour, colour);
    const Face& corners = store.Faces[face];
    const int count = corners.Count;
    for (int j = 1; j <= count; ++j) {
        try {
            const Vertex& v = store.Vertices[corners.Index[j]];
            surface.FacePoints[j - 1] = Point{PixelCoordinate(viewScale, v.x, ViewCentreX),
                                              PixelCoordinate(viewScale, v.y, ViewCentreY)};
        } catch (Error& error) {
            error.About(Item{Subject::VertexNumber, face, j});
            throw;
        }
    }
    gdi.Polygon(surface.BufferDC, &surface.FacePoints[0], count);
}

} // namespace

void CreateSurface(Gdi& gdi, DrawingSurface& surface, WindowHandle picture) {
    surface.PictureHwnd = picture;
    surface.ScreenDC = gdi.GetDC(surface.PictureHwnd);
    surface.BufferDC = gdi.CreateCompatibleDC(surface.ScreenDC);
    // Made from the screen's context, not the memory one, so that it has the screen's format.
    surface.BufferBitmap = gdi.CreateCompatibleBitmap(surface.ScreenDC, FrameWidth, FrameHeight);
}

// A face that fails leaves the frame unfinished and uncopied: the picture keeps the last
// whole frame.
void DrawFrame(Gdi& gdi, DrawingSurface& surface, const ModelStore& store, const FaceOrder& order) {
    gdi.SelectObject(surface.BufferDC, surface.BufferBitmap);
    DrawBackground(gdi, surface);
    const int faceCount = store.FaceCount;
    for (int p = 1; p <= faceCount; ++p) {
        int face = 0;
        try {
            face = order.DrawOrder[p];
            DrawFace(gdi, surface, store, order.ViewScale, face);
        } catch (Error& error) {
            error.About(Item{Subject::FaceAtPosition, face, p});
            throw;
        }
    }
    gdi.BitBlt(surface.ScreenDC, 0, 0, FrameWidth, FrameHeight, surface.BufferDC, 0, 0, SRCCOPY);
}

void ReleaseSurface(Gdi& gdi, DrawingSurface& surface) {
    gdi.ReleaseDC(surface.PictureHwnd, surface.ScreenDC);
    gdi.DeleteDC(surface.BufferDC);
    // The context that held the bitmap is gone, so the bitmap is selected nowhere.
    gdi.DeleteObject(surface.BufferBitmap);
    surface.PictureHwnd = {};
    surface.ScreenDC = {};
    surface.BufferDC = {};
    surface.BufferBitmap = {};
}

} // namespace kyrolane

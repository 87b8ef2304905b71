#pragma once

#include "gdi.h"
#include "model/face_order.h"
#include "model/fixed_table.h"
#include "model/model_store.h"

namespace kyrolane {

inline constexpr int FrameWidth = 600;
inline constexpr int FrameHeight = 400;
// The model origin is drawn at this pixel.
inline constexpr double ViewCentreX = 300.0;
inline constexpr double ViewCentreY = 200.0;
// The background: this fill inside a one-pixel ring of the border colour.
inline constexpr Colour BackgroundFill{127, 127, 255};
inline constexpr Colour BackgroundBorder{255, 255, 255};

// The drawing surface of the picture box, alive from CreateSurface to ReleaseSurface.
struct DrawingSurface {
    WindowHandle PictureHwnd;
    DcHandle ScreenDC;
    DcHandle BufferDC;
    BitmapHandle BufferBitmap;
    // Slot k holds the face's point k + 1; reused for every face of every frame.
    FixedTable<Point, 0, MaxCorners - 1> FacePoints;
};

// Takes the drawing context of `picture` and makes the 600 x 400 back buffer beside it.
void CreateSurface(Gdi& gdi, DrawingSurface& surface, WindowHandle picture);
// Paints the background and every face in draw order into the back buffer, then copies
// it to the picture in one block. One brush and one pen per shape, deleted within it.
void DrawFrame(Gdi& gdi, DrawingSurface& surface, const ModelStore& store, const FaceOrder& order);
void ReleaseSurface(Gdi& gdi, DrawingSurface& surface);

// The 16 fixed colours; a number outside 0..15 is an invalid-colour error.
Colour PaletteColour(std::int16_t n);
// Checks every face's colour as DrawFrame will take it (the field as a 16-bit integer,
// then the palette), so that a frame never fails on a colour: an overflow or an
// invalid colour naming the face.
void CheckFaceColours(const ModelStore& store);

} // namespace kyrolane

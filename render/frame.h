#pragma once

// The frame: the picture box's drawing surface and the renderer that paints the ordered
// faces into its back buffer and shows it.

#include "render/gdi.h"

#include "base/fixed_table.h"
#include "model/face_order.h"
#include "model/model_store.h"

#include <cstdint>

namespace kyrolane {

inline constexpr int FrameWidth = 600;
inline constexpr int FrameHeight = 400;

// The background: this fill inside a one-pixel ring of the border colour.
inline constexpr Colour BackgroundFill{127, 127, 255};
inline constexpr Colour BackgroundBorder{255, 255, 255};

// A box of the picture, half-open, as a block copy reports what it wrote.
using PixelBox = Rect;

// `box` grown to hold pixel p, cropped to the picture (the box of cropped pixels is the
// cropped box of the pixels, or a pixel at its edge when they all lie outside it).
void Take(PixelBox& box, Point p);

// The drawing surface of the picture box, alive from CreateSurface to ReleaseSurface.
struct DrawingSurface {
    WindowHandle PictureHwnd;
    DcHandle ScreenDC;
    DcHandle BufferDC;
    BitmapHandle BufferBitmap;
    // Slot k holds the face's point k + 1; reused for every face of every frame.
    FixedTable<Point, 0, MaxCorners - 1> FacePoints;
    // Each vertex's pixel, found once a frame: it is the pixel of VertexPixels[v] when
    // VertexFrames[v] is the number of the frame being drawn.
    FixedTable<Point, 0, MaxVertices> VertexPixels;
    FixedTable<std::uint32_t, 0, MaxVertices> VertexFrames;
    std::uint32_t Frame = 0;
    // Where the picture may show more than the background: within the last shown frame's
    // faces, or anywhere before the first frame.
    PixelBox Shown{0, 0, FrameWidth, FrameHeight};
};

// Takes the drawing context of `picture` and makes the 600 x 400 back buffer beside it.
void CreateSurface(Gdi& gdi, DrawingSurface& surface, WindowHandle picture);
// Paints the background and every face in draw order into the back buffer, then copies
// it to the picture in one block (ShowFrame). One brush and one pen per shape, deleted
// within it.
void DrawFrame(Gdi& gdi, DrawingSurface& surface, const ModelStore& store, const FaceOrder& order);
// What DrawFrame would find wrong with the frame, thrown as the same Error, without
// painting or showing anything: for a check that looks at only some frames of a spin.
void CheckFrame(DrawingSurface& surface, const ModelStore& store, const FaceOrder& order);

// The least box that holds both.
PixelBox Union(const PixelBox& a, const PixelBox& b);

void ReleaseSurface(Gdi& gdi, DrawingSurface& surface);
// How every frame starts and ends (a mesh's frame too): the back buffer selected into its
// context and the background painted into it, the fill inside its one-pixel ring; then,
// with the faces painted within `faces`, the buffer copied to the picture in
// one block: the part where this frame or the last one reaches beyond the background.
// Everywhere else both are the background alone, which the picture shows already.
void DrawBackground(Gdi& gdi, const DrawingSurface& surface);
void ShowFrame(Gdi& gdi, DrawingSurface& surface, const PixelBox& faces);

} // namespace kyrolane

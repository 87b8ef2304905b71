#pragma once

// A memory context's bitmap whose pixels are written only when something looks at them:
// a deferred bitmap. Its background is kept as a pattern (backdrop.h) and its faces of one
// colour as a span list (pending_faces.h); whichever way a pixel is looked at, it is the
// one that painting every shape at once would have left (docs/render.md).
//
// Tested by: tests/render/deferred_bitmap_test.cpp (seeded calls against a window that
// paints at once) and tests/tick/picture_box_test.cpp (DeferredFrame: every solid's real
// frames against their polygons painted straight onto a window).

#include "render/detail/backdrop.h"
#include "render/detail/canvas.h"
#include "render/detail/pending_faces.h"
#include "render/detail/rasterizer.h"

#include <cstdint>
#include <vector>

namespace kyrolane::detail {

// A block copy cut to what lies inside both canvases: the destination's pixels To, each
// taken from the source's pixel (x + Dx, y + Dy). To is empty when the copy writes nothing.
struct Block {
    Rect To;
    std::int64_t Dx = 0;
    std::int64_t Dy = 0;
};

// A block copy between two plain canvases (windows, or a bitmap whose pixels are all in
// memory), the block inside both. Within one canvas a block moved down is copied from its
// bottom row up, so that no row is overwritten before it has been read.
void CopyRows(const Canvas& to, const Canvas& from, const Block& block);

class DeferredBitmap {
public:
    // An empty slot of the bitmaps' table.
    DeferredBitmap() = default;
    // Every pixel black; the room for the pattern and the list is taken here, once.
    DeferredBitmap(int width, int height);

    int Height() const { return height; }

    // Rectangle and Polygon in the bitmap's context. A Rectangle over the whole bitmap
    // with a brush and a pen becomes the pattern; a face of one colour is listed; any
    // other shape is painted, over the list written out and the pattern beneath it.
    void Rectangle(int left, int top, int right, int bottom, const ShapeStyle& style);
    void Polygon(const Point* points, int count, const ShapeStyle& style);

    // The block copied from this bitmap into `to`, which is not this bitmap's canvas.
    void CopyTo(const Canvas& to, const Block& block);
    // Before a block copy into this bitmap, or within it, whose block is `block`: the list
    // written out, and the pattern beneath the block (all of it, within one bitmap).
    void PrepareCopyInto(const Block& block, bool within);
    // The bitmap's pixels, for a copy within it once PrepareCopyInto has been called.
    Canvas Pixels() { return Canvas(pixels.data(), width, height); }

    // Row y, written out, as it is now.
    const std::uint32_t* Row(int y);

private:
    // The list written into the pixels, over the pattern beneath it.
    void WriteOutFaces();
    bool Covers(int left, int top, int right, int bottom, const ShapeStyle& style) const;
    bool ListFace(const Point* points, int count, std::uint32_t pixel);
    bool ListAnyFace(const Point* points, int count, std::uint32_t pixel);
    // What a shape is about to paint over, in memory first: a box that holds every pixel
    // it can paint.
    void DrawnOver(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    Backdrop background;
    PendingFaces faces;
};

} // namespace kyrolane::detail

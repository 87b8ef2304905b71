#pragma once

// The frame of a mesh: the same background, pixel mapping and block copy as the model
// file's frame (frame.h), with the pieces of the mesh's painting order painted back to
// front in place of whole faces.

#include "render/frame.h"
#include "render/gdi.h"

#include "model/model_store.h"
#include "model/paint_order.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kyrolane {

// The buffers a frame of one mesh needs, sized once on loading so that a frame allocates
// nothing.
struct MeshFrame {
    // The pieces from far to near, as PaintOrder::BackToFront gives them.
    std::vector<std::int32_t> Order;
    // The vertices that some piece has, in increasing order: each frame finds their
    // pixels first, one after the other, and the pieces then only look them up.
    std::vector<std::int32_t> UsedVertices;
    // Each vertex's pixel this frame; those of unused vertices are not looked at.
    std::vector<Point> VertexPixels;
    // The corners of the piece being painted.
    std::vector<Point> PiecePoints;

    // Room for the pieces of `order` and for `vertexCount` vertices (the mesh's vertices
    // after PaintOrder::Build, the ones it made included).
    void Prepare(const PaintOrder& order, std::size_t vertexCount);
};

// Paints the background and every piece of `order` from far to near into the back buffer,
// each in its face's palette colour through the drawing layer's Polygon call, then copies
// the buffer to the picture in one block (ShowFrame). `turned` holds every vertex of the mesh as it is
// turned now; each lands on the pixel the model file's frame gives it (model/view.h).
// `frame` must have been prepared for this order and at least this many vertices. One brush
// and one pen per shape, deleted within it. A colour outside the palette is an Error (the
// frame is then left unfinished and uncopied, as DrawFrame leaves it).
void DrawMeshFrame(Gdi& gdi, DrawingSurface& surface, MeshFrame& frame,
                   std::span<const Vertex> turned, const PaintOrder& order, double viewScale);

} // namespace kyrolane

#include "mesh_frame.h"

#include "detail/shape_tools.h"
#include "gdi_layer.h"
#include "palette.h"

#include "model/view.h"

#include <algorithm>
#include <cassert>

namespace kyrolane {

namespace {

// A box that holds every pixel the last frame drawn with `frame` painted over its
// background: every piece's corners are used vertices' pixels.
PixelBox FacesBox(const MeshFrame& frame) {
    PixelBox box;
    for (const std::int32_t v : frame.UsedVertices) {
        Take(box, frame.VertexPixels[static_cast<std::size_t>(v)]);
    }
    return box;
}

} // namespace

void MeshFrame::Prepare(const PaintOrder& order, std::size_t vertexCount) {
    Order.assign(order.Pieces().size(), 0);
    VertexPixels.assign(vertexCount, Point{});
    UsedVertices.assign(order.Corners().begin(), order.Corners().end());
    std::sort(UsedVertices.begin(), UsedVertices.end());
    UsedVertices.erase(std::unique(UsedVertices.begin(), UsedVertices.end()), UsedVertices.end());
    std::size_t most = 0;
    for (const PaintPiece& piece : order.Pieces()) {
        most = std::max(most, static_cast<std::size_t>(piece.Count));
    }
    PiecePoints.assign(most, Point{});
}

void DrawMeshFrame(Gdi& gdi, DrawingSurface& surface, MeshFrame& frame,
                   std::span<const Vertex> turned, const PaintOrder& order, double viewScale) {
    assert(frame.Order.size() >= order.Pieces().size());
    assert(turned.size() >= frame.VertexPixels.size());
    // Every used vertex's pixel at once, in the order they are stored: the pieces visit
    // their corners all over the table, and would wait on memory for each one.
    for (const std::int32_t v : frame.UsedVertices) {
        const Vertex& at = turned[static_cast<std::size_t>(v)];
        frame.VertexPixels[static_cast<std::size_t>(v)] =
            Point{ViewPixelX(viewScale, at.x), ViewPixelY(viewScale, at.y)};
    }
    const std::span<std::int32_t> backToFront(frame.Order.data(), order.Pieces().size());
    order.BackToFront(turned, backToFront);
    DrawBackground(gdi, surface);
    const std::span<const std::int32_t> corners = order.Corners();
    for (const std::int32_t p : backToFront) {
        const PaintPiece& piece = order.Pieces()[static_cast<std::size_t>(p)];
        const Colour colour = PaletteColour(piece.Colour);
        const detail::ShapeTools tools(gdi, surface.BufferDC, colour, colour);
        for (std::int32_t k = 0; k < piece.Count; ++k) {
            frame.PiecePoints[static_cast<std::size_t>(k)] = frame.VertexPixels[static_cast<std::size_t>(
                corners[static_cast<std::size_t>(piece.First + k)])];
        }
        // A piece of fewer than two corners paints nothing, and Polygon says so: its
        // result is not looked at.
        static_cast<void>(gdi.Polygon(surface.BufferDC, frame.PiecePoints.data(), piece.Count));
    }
    ShowFrame(gdi, surface, FacesBox(frame));
}

} // namespace kyrolane

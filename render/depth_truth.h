#pragma once

#include "image_target.h"

#include "model/mesh.h"
#include "model/model_store.h"

#include <cstdint>
#include <span>

namespace kyrolane {

// A depth-buffer picture of the solid, the reference for what a frame should show. The
// background is the frame's; every pixel whose centre lies inside a face (by the even-odd
// rule, on the corners' pixels as the frame rounds them) takes the palette colour of the
// nearest such face, its depth taken on the face's plane at that pixel. No draw order, and
// none of the drawing layer's fill: it agrees with a frame only where the painter's order
// is right. `viewScale` and the centre (ViewCentreX, ViewCentreY for the frame) place
// model x and y as the view does (model/view.h). Faces seen
// edge-on cover nothing. Returns how many pixels a face covers: the solid's area.
int PaintDepthTruth(const ModelStore& store, double viewScale, int centreX, int centreY,
                    ImageTarget& image);

// The same picture of a mesh: its faces as the mesh gives them (not the pieces of its
// painting order, so that it stays the independent reference for them), each face's
// region taken by the nonzero rule (model/detail/face_cover.h says why: a star polygon's
// middle is covered) and coloured by the palette. `turned` holds the mesh's vertices as
// they are turned now; those that its painting order added after them are not looked at.
// An invalid colour is an Error.
int PaintDepthTruth(const Mesh& mesh, std::span<const Vertex> turned, double viewScale,
                    int centreX, int centreY, ImageTarget& image);

// The pixels inside the image's one-pixel border where `frame` shows another colour than
// `truth` and so do all eight neighbours: a difference along an edge, where the two
// rasterize a boundary a pixel apart, never counts. The images are of one size. Where
// `counted` is not empty (one byte a pixel, row by row), only pixels it marks count.
int WrongInteriorPixels(const ImageTarget& frame, const ImageTarget& truth,
                        std::span<const std::uint8_t> counted = {});

} // namespace kyrolane

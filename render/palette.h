#pragma once

#include "render/gdi.h"

#include "model/model_store.h"

#include <cstdint>

namespace kyrolane {

// The 16 fixed colours; a number outside 0..15 is an invalid-colour error.
Colour PaletteColour(std::int32_t n);

// The palette colour of face f: its 32-bit colour field taken as a 16-bit integer, then
// looked up. Throws an overflow or an invalid colour that names the face.
Colour FaceColour(const ModelStore& store, int face);

// Checks every face's colour as DrawFrame will take it (the field as a 16-bit integer,
// then the palette), so that a frame never fails on a colour: an overflow or an
// invalid colour naming the face.
void CheckFaceColours(const ModelStore& store);

} // namespace kyrolane

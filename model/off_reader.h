#pragma once

#include "base/fixed_table.h"
#include "model_store.h"

#include <cstdint>
#include <string>

namespace kyrolane {

// A face's colour as an OFF file gives it, in 8-bit components (a 0..1 float f is taken
// as f * 255 rounded half to even); Given is false where the face's line ends after its
// vertex numbers. The alpha component is read and checked but not kept.
struct OffColour {
    bool Given = false;
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend bool operator==(const OffColour&, const OffColour&) = default;
};

// By face number, as the store's Faces.
using OffColours = FixedTable<OffColour, 0, MaxFaces>;

// Reads an OFF file (Geomview's object file format, in its text form) into `store` and
// the face colours into `colours`, in one pass with fixed buffers:
//
//   [ST][C][N]OFF             the keyword; the prefixes only add vertex columns
//   NV NF [NE]                the counts, on the keyword's line or the next; NE is ignored
//   x y z ...                 NV lines, one vertex each; columns after z are ignored
//   n i0 ... i(n-1) [colour]  NF lines, one face each; vertices count from 0, and the
//                             colour is 3 or 4 numbers (RGB or RGBA), either all whole
//                             numbers 0..255 or floats 0..1
//
// `#` starts a comment that runs to the line's end; blank lines, comment lines and any
// blanks (space, tab, CR) may come anywhere. Whatever follows the last face is never read.
//
// The store is filled as the model file reader fills it: OFF vertex i becomes vertex
// i + 1, face k face k + 1, coordinates exactly as written, every colour 0 (the caller
// chooses palette colours). Every count beyond a table (200 vertices, 200 faces, 20
// corners), every vertex number outside 0..NV-1 and every malformed item throws Error
// naming the file, the line and column and the item; refused forms (4OFF, nOFF, binary
// OFF, a colour-map index) are Unsupported. What was read up to then stays in `store`.
void LoadOff(ModelStore& store, OffColours& colours, const std::string& path);

} // namespace kyrolane

#include "palette.h"

#include "base/error.h"

#include <cstdint>
#include <limits>
#include <string>

namespace kyrolane {

// Bit 0 of n is blue, bit 1 green, bit 2 red; a set bit gives 128, or 255 with bit 3.
// 7 and 8 break the rule: by the bits 7 would be (128, 128, 128) and 8 a second black,
// and the palette has light grey and dark grey there instead.
Colour PaletteColour(std::int32_t n) {
    if (n < 0 || n > 15) {
        throw Error(ErrorKind::InvalidColour,
                    "colour " + std::to_string(n) + " has no palette entry (0..15)");
    }
    if (n == 7) {
        return {192, 192, 192};
    }
    if (n == 8) {
        return {128, 128, 128};
    }
    const std::uint8_t on = (n & 8) != 0 ? 255 : 128;
    const auto part = [&](int bit) { return (n & bit) != 0 ? on : std::uint8_t{0}; };
    return {part(4), part(2), part(1)};
}

void CheckFaceColours(const ModelStore& store) {
    const int faceCount = store.FaceCount;
    for (int f = 1; f <= faceCount; ++f) {
        FaceColour(store, f);
    }
}

Colour FaceColour(const ModelStore& store, int face) {
    const std::int32_t colour = store.Faces[face].Colour;
    const Item subject = Item::FaceColour(face);
    if (colour < std::numeric_limits<std::int16_t>::min() ||
        colour > std::numeric_limits<std::int16_t>::max()) {
        throw Error(ErrorKind::Overflow,
                    "colour " + std::to_string(colour) + " does not fit -32768..32767", subject);
    }
    try {
        return PaletteColour(static_cast<std::int16_t>(colour));
    } catch (Error& error) {
        error.About(subject);
        throw;
    }
}

} // namespace kyrolane

#pragma once

// 128-bit arithmetic for the pen's exact steps far off the canvas.
//
// Tested by: tests/render/clipping_test.cpp, differential_test.cpp (LongPen) and
// pen_test.cpp (MinorStepper at 2^30 steps), through the pen.

#include <cstdint>
#include <limits>

namespace kyrolane::detail {

// Products of two 32-bit coordinate differences reach 2^64 and the clipping bounds a
// little beyond, so the exact crossing and clipping sums are taken in 128 bits. The
// stepping that follows them stays in 64 bits.
__extension__ using Int128 = __int128;

// Whether v and -v both fit 64 bits, so that a 64-bit quotient of two such values cannot
// overflow.
constexpr bool Fits64(Int128 v) {
    return v >= -std::numeric_limits<std::int64_t>::max() &&
           v <= std::numeric_limits<std::int64_t>::max();
}
constexpr bool Fits32(Int128 v) {
    return v >= -std::numeric_limits<std::int32_t>::max() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// Integer division rounding towards minus infinity, and towards plus infinity as its
// mirror image; b != 0. A 128-bit division is a library call, many times the cost of the
// processor's own: the quotients of coordinates on and near a canvas fit 32 or 64 bits
// and take the narrowest division that holds them, with the same result.
template <typename Int> constexpr Int FloorDivIn(Int a, Int b) {
    const Int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr Int128 FloorDiv(Int128 a, Int128 b) {
    if (Fits32(a) && Fits32(b)) {
        return FloorDivIn(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
    }
    if (Fits64(a) && Fits64(b)) {
        return FloorDivIn(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b));
    }
    return FloorDivIn(a, b);
}
constexpr Int128 CeilDiv(Int128 a, Int128 b) {
    return -FloorDiv(-a, b);
}

constexpr Int128 Clamp(Int128 value, Int128 low, Int128 high) {
    return value < low ? low : (value > high ? high : value);
}

} // namespace kyrolane::detail

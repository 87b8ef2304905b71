#pragma once

#include <cstdint>

namespace kyrolane {

// Nearest integer, an exact half going to the even neighbour (0.5 -> 0, 1.5 -> 2,
// -2.5 -> -2). Decided here, once, for every conversion of the viewer.
double RoundHalfEven(double value);

// Storing a 64-bit float into an integer item: RoundHalfEven, then the item's range.
// Outside it (or not a number at all) is an overflow error.
std::int16_t StoreInt16(double value);
std::int32_t StoreInt32(double value);
// The same for a value that RoundHalfEven (plus a whole number) gave already, which
// rounding again would leave as it is: only the range is checked.
std::int32_t StoreWholeInt32(double whole);

// a / b as 64-bit floats, failing where the division has no finite result:
// 0 / 0 is an invalid floating-point operation, x / 0 a division by zero, and a
// quotient beyond the float range an overflow.
double Quotient(double a, double b);

// A sum or product that left the 64-bit float range is an overflow; one that is not
// a number is an invalid floating-point operation.
double Finite(double value);

} // namespace kyrolane

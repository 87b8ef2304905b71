#include "numeric.h"

#include "error.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace kyrolane {

namespace {

// A value already rounded to a whole number (or not a number), in the item's range.
template <typename Int> Int StoreRounded(double value, double rounded) {
    if (!(rounded >= std::numeric_limits<Int>::min() &&
          rounded <= std::numeric_limits<Int>::max())) {
        throw Error(ErrorKind::Overflow, NumberText(value) + " does not fit " +
                                             std::to_string(std::numeric_limits<Int>::min()) +
                                             ".." +
                                             std::to_string(std::numeric_limits<Int>::max()));
    }
    return static_cast<Int>(rounded);
}

template <typename Int> Int StoreChecked(double value) {
    return StoreRounded<Int>(value, RoundHalfEven(value));
}

} // namespace

// Why adding and taking away 2^52 rounds half to even: for 0 <= a < 2^52 the sum
// a + 2^52 lies in [2^52, 2^53), where neighbouring doubles are exactly 1 apart, so the
// addition, rounded to nearest with ties to even as the viewer always computes, lands on
// the integer nearest a + 2^52; on a tie it takes the even one, and as 2^52 is even that
// is 2^52 plus the even neighbour of a. Taking 2^52 away again is exact. From 2^52 up
// every double is an integer already, and so is an infinity; a NaN fails the comparison
// and comes back as it is. The sign is put back last, so -0.3 gives -0, as rounding
// towards the nearest integer does. Doubles are evaluated in their own precision here
// (checked below), so the sum is rounded to a double before 2^52 is taken away.
double RoundHalfEven(double value) {
    static_assert(FLT_EVAL_METHOD == 0 && std::numeric_limits<double>::is_iec559 &&
                  std::numeric_limits<double>::digits == 53);
    constexpr double TwoTo52 = 4503599627370496.0;
    const double a = std::fabs(value);
    if (!(a < TwoTo52)) {
        return value;
    }
    // The build never relaxes floating-point rules, so (a + c) - c is kept as written.
    return std::copysign((a + TwoTo52) - TwoTo52, value);
}

std::int16_t StoreInt16(double value) {
    return StoreChecked<std::int16_t>(value);
}

std::int32_t StoreInt32(double value) {
    return StoreChecked<std::int32_t>(value);
}

std::int32_t StoreWholeInt32(double whole) {
    return StoreRounded<std::int32_t>(whole, whole);
}

double Quotient(double a, double b) {
    if (b == 0.0) {
        if (a == 0.0 || std::isnan(a)) {
            throw Error(ErrorKind::InvalidFloatOperation, "0 / 0");
        }
        throw Error(ErrorKind::DivisionByZero, NumberText(a) + " / 0");
    }
    return Finite(a / b);
}

double Finite(double value) {
    if (std::isnan(value)) {
        throw Error(ErrorKind::InvalidFloatOperation, "result is not a number");
    }
    if (std::isinf(value)) {
        throw Error(ErrorKind::Overflow, "result beyond the 64-bit float range");
    }
    return value;
}

} // namespace kyrolane

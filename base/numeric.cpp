#include "numeric.h"

#include "error.h"

#include <cmath>
#include <limits>
#include <string>

namespace kyrolane {

namespace {

template <typename Int> Int StoreChecked(double value) {
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<Int>::min() &&
          rounded <= std::numeric_limits<Int>::max())) {
        throw Error(ErrorKind::Overflow, NumberText(value) + " does not fit " +
                                             std::to_string(std::numeric_limits<Int>::min()) +
                                             ".." +
                                             std::to_string(std::numeric_limits<Int>::max()));
    }
    return static_cast<Int>(rounded);
}

} // namespace

double RoundHalfEven(double value) {
    // x - trunc(x) is exact in binary floating point, so a tie is seen exactly.
    if (std::fabs(value - std::trunc(value)) == 0.5) {
        return 2.0 * std::round(value / 2.0);
    }
    return std::round(value);
}

std::int16_t StoreInt16(double value) {
    return StoreChecked<std::int16_t>(value);
}

std::int32_t StoreInt32(double value) {
    return StoreChecked<std::int32_t>(value);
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

#include "detail/number_text.h"

#include <algorithm>

namespace kyrolane::detail {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

NumberShape Inspect(const char* text, std::size_t length) {
    NumberShape shape;
    std::size_t i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t intDigits = 0;
    long long leadingZeros = 0;
    bool significant = false;
    while (i < length && IsDigit(text[i])) {
        if (!significant && text[i] == '0') {
            ++leadingZeros;
        } else {
            significant = true;
        }
        ++intDigits;
        ++i;
    }
    std::size_t fracDigits = 0;
    long long fracZeros = 0;
    if (i < length && text[i] == '.') {
        shape.fraction = true;
        ++i;
        while (i < length && IsDigit(text[i])) {
            if (!significant && text[i] == '0') {
                ++fracZeros;
            } else {
                significant = true;
            }
            ++fracDigits;
            ++i;
        }
    }
    if (intDigits + fracDigits == 0) {
        return shape;
    }
    long long exponent = 0;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        shape.fraction = true;
        ++i;
        bool negative = false;
        if (i < length && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (i == length) {
            return shape;
        }
        while (i < length && IsDigit(text[i])) {
            exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 1'000'000);
            ++i;
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    if (i != length) {
        return shape;
    }
    const long long intSignificant = static_cast<long long>(intDigits) - leadingZeros;
    shape.magnitude = exponent + (intSignificant > 0 ? intSignificant - 1 : -(fracZeros + 1));
    shape.valid = true;
    return shape;
}

const char* SkipPlus(const char* text) {
    return *text == '+' ? text + 1 : text;
}

} // namespace kyrolane::detail

#pragma once

#include <cstddef>

namespace kyrolane::detail {

// The shape of a number item, checked before any conversion so that texts such as
// "inf", "0x10" or "+-1", which a converter might take, are refused.
struct NumberShape {
    bool valid = false;
    bool fraction = false; // a full stop or an exponent
    // The power of ten of the first significant digit, for telling overflow from
    // underflow when the value leaves the float range.
    long long magnitude = 0;
};

// The shape of `length` characters of text: an optional sign, digits with an optional
// full stop and fraction, and an optional exponent; nothing else.
NumberShape Inspect(const char* text, std::size_t length);

// std::from_chars takes no leading '+'.
const char* SkipPlus(const char* text);

} // namespace kyrolane::detail

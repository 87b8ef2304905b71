#include "escape.h"

#include <cstdint>

namespace kyrolane {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";
constexpr char UpperHexDigits[] = "0123456789ABCDEF";

void AppendByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0xF];
}

void AppendCodePoint(std::string& out, char32_t c) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = UpperHexDigits[c & 0xF];
        c >>= 4;
    } while (c != 0);
    out += "\\u{";
    while (n > 0) {
        out += digits[--n];
    }
    out += '}';
}

// Characters that a reader cannot see or that move the text around it: C1 controls,
// the Arabic letter mark, the Mongolian vowel separator, zero-width and direction marks,
// line and paragraph separators, embeddings and isolates, invisible operators, the
// byte-order mark and the interlinear annotation marks.
bool Invisible(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

// The length of the well-formed UTF-8 sequence that starts text[i], and its code point;
// 0 if none starts there. The ranges of the second byte rule out overlong forms,
// surrogates and code points above U+10FFFF.
std::size_t Sequence(std::string_view text, std::size_t i, char32_t& c) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char byte = at(k);
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
            return 0;
        }
        c = (c << 6) | (byte & 0x3F);
    }
    return length;
}

} // namespace

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                AppendByte(out, byte);
            } else if (byte == '\\') {
                out += "\\\\";
            } else {
                out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = Sequence(text, i, c);
        if (length == 0) {
            // Not UTF-8: this byte alone; the next one is looked at afresh.
            AppendByte(out, byte);
            ++i;
        } else {
            if (Invisible(c)) {
                AppendCodePoint(out, c);
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
        }
    }
    return out;
}

} // namespace kyrolane

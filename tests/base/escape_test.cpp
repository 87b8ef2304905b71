#include "base/error.h"
#include "base/escape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iconv.h>
#include <random>
#include <ostream>
#include <string>

namespace kyrolane {
namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

// Named in test listings by its name, not as a dump of its bytes.
void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, ShowsWhatIsThere) {
    EXPECT_EQ(EscapedText(GetParam().text), GetParam().shown);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Texts, Escape,
    ::testing::Values(
        EscapeCase{"PrintableAsciiStays", "0.5e-3 +1, x'y\"z~", "0.5e-3 +1, x'y\"z~"},
        EscapeCase{"CyrillicStays", "усеченный икосаэдр.txt", "усеченный икосаэдр.txt"},
        EscapeCase{"OtherScriptsStay", "π ≤ 3.2 — 立方体 🙂",
                   "π ≤ 3.2 — 立方体 🙂"},
        EscapeCase{"Nul", "8\0"s, "8\\x00"},
        EscapeCase{"LineEndsAndTab", "a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},
        EscapeCase{"FormFeedAndDelete", "\f12\x7f", "\\x0c12\\x7f"},
        EscapeCase{"TerminalEscapes", "\033[2J\033]0;X\007", "\\x1b[2J\\x1b]0;X\\x07"},
        EscapeCase{"Backslash", "a\\x00", "a\\\\x00"},
        EscapeCase{"ByteOrderMark",
                   "\xEF\xBB\xBF"
                   "8",
                   "\\u{FEFF}8"},
        EscapeCase{"C1Control", "\xC2\x85\xC2\x9B", "\\u{85}\\u{9B}"},
        EscapeCase{"DirectionOverride",
                   "a\xE2\x80\xAE"
                   "b",
                   "a\\u{202E}b"},
        EscapeCase{"ZeroWidthAndLineSeparator", "\xE2\x80\x8B\xE2\x80\xA8", "\\u{200B}\\u{2028}"},
        EscapeCase{"Utf16LittleEndian",
                   "\xFF\xFE"
                   "8\0"s,
                   "\\xff\\xfe8\\x00"},
        EscapeCase{"LoneContinuation", "\x80x", "\\x80x"},
        EscapeCase{"CutShortAtTheEnd", "к\xD0", "к\\xd0"},
        EscapeCase{"CutShortBeforeAscii",
                   "\xE2\x80"
                   "a",
                   "\\xe2\\x80a"},
        EscapeCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        EscapeCase{"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        EscapeCase{"BeyondU10FFFF", "\xF4\x90\x80\x80\xF5", "\\xf4\\x90\\x80\\x80\\xf5"},
        EscapeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid UTF-8 by the C library's converter, which knows nothing of the escaping.
bool ValidUtf8(const std::string& text) {
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    std::string copy = text;
    char* in = copy.data();
    std::size_t inLeft = copy.size();
    std::string out(4 * copy.size() + 4, '\0');
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return result != static_cast<std::size_t>(-1) && inLeft == 0;
}

// Reads escapes back: \\, \xNN, \u{X...} (as UTF-8).
std::string Unescaped(const std::string& shown) {
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != '\\') {
            text += shown[i];
        } else if (shown[i + 1] == '\\') {
            text += '\\';
            ++i;
        } else if (shown[i + 1] == 'x') {
            text += static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            const std::size_t close = shown.find('}', i);
            const auto c =
                static_cast<char32_t>(std::stoul(shown.substr(i + 3, close - i - 3), nullptr, 16));
            if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
            } else {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            text += static_cast<char>(0x80 | (c & 0x3F));
            i = close;
        }
    }
    return text;
}

TEST(EscapedText, AnyBytesGiveOneLineOfValidUtf8ThatReadsBack) {
    std::mt19937 random(13);
    // Bytes drawn mostly from the troublesome ones: controls, UTF-8 leads and continuations.
    const std::string pool = "\x00\x01\x0a\x0d\x1b\x7f\\ aZ9"s +
                             "\x80\xbf\xc2\xd0\xe2\xed\xef\xf0\xf4\xff"
                             "\xbb\x9f\xa0\x90\x8f"s;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution(0, 24)(random);
        for (int i = 0; i < length; ++i) {
            text += pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
        }
        const std::string shown = EscapedText(text);
        for (const char c : shown) {
            ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                << ::testing::PrintToString(shown);
        }
        ASSERT_TRUE(ValidUtf8(shown)) << ::testing::PrintToString(shown);
        ASSERT_EQ(Unescaped(shown), text) << ::testing::PrintToString(shown);
    }
}

TEST(Error, WhatEscapesTheFileNameAndTheDetail) {
    const Error error(ErrorKind::InvalidNumber, "'8\0' is not a number"s, {Subject::VertexCount},
                      FilePlace{"a\nb.txt", std::int64_t{1} << 32, 3});
    EXPECT_STREQ(error.what(), "a\\x0ab.txt:4294967296:3: invalid number (vertex count): "
                               "'8\\x00' is not a number");
    EXPECT_EQ(error.Detail(), "'8\0' is not a number"s) << "the detail itself stays raw";
}

} // namespace
} // namespace kyrolane

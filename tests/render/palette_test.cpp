#include "render/palette.h"

#include "base/error.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <string>

namespace kyrolane {
namespace {

TEST(PaletteColour, HasTheSixteenColoursOfTheTable) {
    const Colour table[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
        {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    };
    for (std::int16_t n = 0; n < 16; ++n) {
        EXPECT_EQ(PaletteColour(n), table[n]) << "colour " << n;
    }
}

TEST(PaletteColour, HasNoEntryOutsideZeroToFifteen) {
    for (std::int16_t n :
         {std::int16_t{-1}, std::int16_t{16}, std::int16_t{-32768}, std::int16_t{32767}}) {
        try {
            PaletteColour(n);
            ADD_FAILURE() << "colour " << n << " has an entry";
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::InvalidColour);
            EXPECT_NE(error.Detail().find(std::to_string(n)), std::string::npos) << error.Detail();
        }
    }
}

struct ColourCase {
    const char* name;
    std::int32_t colour;
    ErrorKind kind;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.name;
}

class CheckColours : public ::testing::TestWithParam<ColourCase> {};

// Face 2 carries the colour; face 1 is fine, and face 3 lies past FaceCount, so its
// colour is never looked at.
TEST_P(CheckColours, NamesTheFaceAndTheNumber) {
    const ColourCase& c = GetParam();
    ModelStore store;
    store.FaceCount = 2;
    store.Faces[1].Colour = 15;
    store.Faces[2].Colour = c.colour;
    store.Faces[3].Colour = 99;
    try {
        CheckFaceColours(store);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), c.kind);
        EXPECT_EQ(error.What(), Item::FaceColour(2));
        EXPECT_NE(error.Detail().find(std::to_string(c.colour)), std::string::npos)
            << error.Detail();
    }
}

const ColourCase ColourCases[] = {
    {"Sixteen", 16, ErrorKind::InvalidColour},         {"MinusOne", -1, ErrorKind::InvalidColour},
    {"Largest16Bit", 32767, ErrorKind::InvalidColour}, {"Past16Bit", 32768, ErrorKind::Overflow},
    {"Below16Bit", -32769, ErrorKind::Overflow},       {"Seventy000", 70000, ErrorKind::Overflow},
};

INSTANTIATE_TEST_SUITE_P(Colours, CheckColours, ::testing::ValuesIn(ColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckColours, AcceptsEveryPaletteNumber) {
    ModelStore store;
    store.FaceCount = 16;
    for (int f = 1; f <= 16; ++f) {
        store.Faces[f].Colour = f - 1;
    }
    EXPECT_NO_THROW(CheckFaceColours(store));
}

} // namespace
} // namespace kyrolane

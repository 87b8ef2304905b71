#include "model/off_reader.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kyrolane {
namespace {

using testing::TempDir;

struct Loaded {
    ModelStore store;
    OffColours colours;
};

Loaded LoadText(const std::string& text) {
    TempDir dir;
    Loaded loaded;
    LoadOff(loaded.store, loaded.colours, dir.Write("model.off", text));
    return loaded;
}

// A triangle and a square sharing the edge 1-2: OFF vertex i is store vertex i + 1.
ModelStore TwoFaces() {
    ModelStore s;
    s.VertexCount = 4;
    s.FaceCount = 2;
    s.Vertices[1] = {0, 0, 0};
    s.Vertices[2] = {1.5, 0, -2};
    s.Vertices[3] = {0, 1e-3, 0};
    s.Vertices[4] = {-7, 2.25, 3};
    s.Faces[1].Count = 3;
    s.Faces[1].Index[1] = 1;
    s.Faces[1].Index[2] = 2;
    s.Faces[1].Index[3] = 3;
    s.Faces[2].Count = 4;
    s.Faces[2].Index[1] = 1;
    s.Faces[2].Index[2] = 2;
    s.Faces[2].Index[3] = 4;
    s.Faces[2].Index[4] = 3;
    return s;
}

struct LayoutCase {
    const char* name;
    const char* text;
};

class OffLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OffLayout, GivesTheSameStoreWithoutColours) {
    const Loaded loaded = LoadText(GetParam().text);
    EXPECT_EQ(loaded.store, TwoFaces());
    EXPECT_FALSE(loaded.colours[1].Given);
    EXPECT_FALSE(loaded.colours[2].Given);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, OffLayout,
    ::testing::Values(
        LayoutCase{"Plain", "OFF\n4 2 5\n0 0 0\n1.5 0 -2\n0 1e-3 0\n-7 2.25 3\n"
                            "3 0 1 2\n4 0 1 3 2\n"},
        LayoutCase{"CountsOnTheKeywordLineNoEdgeCount",
                   "OFF 4 2\n0 0 0\n1.5 0 -2\n0 0.001 0\n-7 2.25 3\n3 0 1 2\n4 0 1 3 2"},
        LayoutCase{"CommentsBlankLinesTabsAndCrLf",
                   "# made by hand\n\n  OFF # the keyword\r\n# counts next\r\n\t4  2\t0 # edges\r\n"
                   "\r\n0 0 0\r\n#\r\n1.5\t0 -2   \r\n0 1e-3 0#comment at once\r\n"
                   "-7 2.25 3\r\n\r\n3 0 1 2 # a face\r\n   4 0 1 3 2\r\n"},
        LayoutCase{"ByteOrderMark", "\xEF\xBB\xBFOFF\n4 2 5\n0 0 0\n1.5 0 -2\n0 1e-3 0\n"
                                    "-7 2.25 3\n3 0 1 2\n4 0 1 3 2\n"},
        LayoutCase{"SignsAndExponents", "OFF\n+4 +2 +5\n-0e0 0 0\n15e-1 +0 -2.\n.0 1E-3 0\n"
                                        "-7 225e-2 3.0\n+3 0 +1 2\n4 00 1 3 2\n"},
        LayoutCase{"CoffVertexColoursIgnored",
                   "COFF\n4 2 5\n0 0 0 1 0 0 1\n1.5 0 -2 0.5 0.5 0.5 1\n0 1e-3 0 x y\n"
                   "-7 2.25 3 # no colour\n3 0 1 2\n4 0 1 3 2\n"},
        LayoutCase{"NormalsAndTextureColumnsIgnored",
                   "STCNOFF\n4 2 5\n0 0 0 1 1 1 0 0 0 1\n1.5 0 -2\n0 1e-3 0\n-7 2.25 3\n"
                   "3 0 1 2\n4 0 1 3 2\n"},
        LayoutCase{"LinesAfterTheLastFaceAreNeverRead",
                   "OFF\n4 2 5\n0 0 0\n1.5 0 -2\n0 1e-3 0\n-7 2.25 3\n3 0 1 2\n4 0 1 3 2\n"
                   "3 9 9 9\njunk 1e999\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadOff, KeepsCoordinatesExactlyAsWritten) {
    const Loaded loaded =
        LoadText("OFF\n2 0 0\n0.1 -0 123456789.123456789\n1e-400 4.9e-324 -1.7976931348623157e308\n");
    const Vertex& a = loaded.store.Vertices[1];
    const Vertex& b = loaded.store.Vertices[2];
    EXPECT_EQ(a.x, 0.1);
    EXPECT_TRUE(std::signbit(a.y));
    EXPECT_EQ(a.z, 123456789.123456789);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(b.x), 0u) << "an underflow reads as zero";
    EXPECT_EQ(b.y, 4.9e-324);
    EXPECT_EQ(b.z, -1.7976931348623157e308);
}

struct ColourCase {
    const char* name;
    const char* colour;
    OffColour expected;
};

class OffColourForms : public ::testing::TestWithParam<ColourCase> {};

TEST_P(OffColourForms, ReadAsEightBitComponents) {
    const Loaded loaded = LoadText(std::string("OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 ") +
                                   GetParam().colour + "\n");
    EXPECT_EQ(loaded.colours[1], GetParam().expected);
    EXPECT_EQ(loaded.store.Faces[1].Colour, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, OffColourForms,
    ::testing::Values(ColourCase{"None", "", {}},
                      ColourCase{"NoneBeforeAComment", "  # red", {}},
                      ColourCase{"WholeNumbers", "255 128 0", {true, 255, 128, 0}},
                      ColourCase{"WholeNumbersWithAlpha", "0 10 255 7", {true, 0, 10, 255}},
                      // Whole numbers are 0..255 even when they are all 0 or 1.
                      ColourCase{"OnesAreWholeNumbers", "1 0 1", {true, 1, 0, 1}},
                      ColourCase{"Floats", "1.0 0 0.25", {true, 255, 0, 64}},
                      ColourCase{"FloatsHalfToEven", "0.5 0.1 0.9 0.5", {true, 128, 26, 230}},
                      ColourCase{"OneExponentMakesFloats", "1e0 0 1", {true, 255, 0, 255}},
                      ColourCase{"TabsAndComment", "\t0.2\t0.4 0.6 # blue-grey",
                                 {true, 51, 102, 153}}),
    [](const auto& info) { return std::string(info.param.name); });

// The places of the items in one small file, for the failure table.
constexpr const char* Header = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n";

struct FailureCase {
    const char* name;
    std::string text;
    ErrorKind kind;
    int line, column;
    Item item;
};

class OffFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(OffFailure, NamesKindFilePlaceAndItem) {
    const FailureCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("bad.off", c.text);
    Loaded loaded;
    try {
        LoadOff(loaded.store, loaded.colours, path);
        FAIL() << "loaded";
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), c.kind) << e.what();
        EXPECT_EQ(e.Place().File, path);
        EXPECT_EQ(e.Place().Line, c.line) << e.what();
        EXPECT_EQ(e.Place().Column, c.column) << e.what();
        EXPECT_EQ(e.What(), c.item) << e.what();
    }
}

std::string Face(const std::string& line) {
    return Header + line + "\n";
}

constexpr Item Keyword{Subject::Keyword};
constexpr Item Vertices{Subject::VertexCount};
constexpr Item Faces{Subject::FaceCount};
constexpr Item Edges{Subject::EdgeCount};

INSTANTIATE_TEST_SUITE_P(
    Malformed, OffFailure,
    ::testing::Values(
        FailureCase{"EmptyFile", "", ErrorKind::PastEndOfFile, 1, 1, Keyword},
        FailureCase{"OnlyComments", "# nothing\n\n", ErrorKind::PastEndOfFile, 3, 1, Keyword},
        FailureCase{"NoKeyword", "3 1 0\n", ErrorKind::InvalidHeader, 1, 1, Keyword},
        FailureCase{"LowerCaseKeyword", "off\n3 1 0\n", ErrorKind::InvalidHeader, 1, 1, Keyword},
        FailureCase{"OtherFormat", "  ply\n", ErrorKind::InvalidHeader, 1, 3, Keyword},
        FailureCase{"HalfAByteOrderMark", "\xEF\xBBOFF\n", ErrorKind::InvalidHeader, 1, 1,
                    Keyword},
        FailureCase{"PrefixesOutOfOrder", "NCOFF\n", ErrorKind::InvalidHeader, 1, 1, Keyword},
        FailureCase{"FourDimensional", "4OFF\n3 1 0\n", ErrorKind::Unsupported, 1, 1, Keyword},
        FailureCase{"AnyDimension", "CnOFF\n4\n", ErrorKind::Unsupported, 1, 1, Keyword},
        FailureCase{"Binary", "OFF BINARY\n", ErrorKind::Unsupported, 1, 5, Keyword},
        FailureCase{"NoCounts", "OFF\n", ErrorKind::PastEndOfFile, 2, 1, Vertices},
        FailureCase{"OneCount", "OFF\n3 # faces?\n", ErrorKind::PastEndOfLine, 2, 3, Faces},
        FailureCase{"CountNotANumber", "OFF\n3 x 0\n", ErrorKind::InvalidNumber, 2, 3, Faces},
        FailureCase{"CountWithFraction", "OFF 3.0 1 0\n", ErrorKind::InvalidNumber, 1, 5, Vertices},
        FailureCase{"NegativeCount", "OFF\n3 -1 0\n", ErrorKind::InvalidNumber, 2, 3, Faces},
        FailureCase{"EdgeCountNotWhole", "OFF\n3 1 2.5\n", ErrorKind::InvalidNumber, 2, 5, Edges},
        FailureCase{"FourthCount", "OFF\n3 1 3 7\n", ErrorKind::UnexpectedItem, 2, 7, Edges},
        FailureCase{"VertexLineEndsEarly", "OFF\n3 1 0\n0 0\n1 0 0\n", ErrorKind::PastEndOfLine, 3,
                    4, Item::Coordinate(1, 2)},
        FailureCase{"FileEndsInTheVertices", "OFF\n3 1 0\n0 0 0\n1 0 0\n",
                    ErrorKind::PastEndOfFile, 5, 1, Item::Coordinate(3, 0)},
        FailureCase{"CoordinateNotANumber", "OFF\n3 1 0\n0 0 0\n1 inf 0\n",
                    ErrorKind::InvalidNumber, 4, 3, Item::Coordinate(2, 1)},
        FailureCase{"DecimalComma", "OFF\n3 1 0\n0 0 0,5\n", ErrorKind::InvalidNumber, 3, 5,
                    Item::Coordinate(1, 2)},
        FailureCase{"CoordinateBeyondFloats", "OFF\n3 1 0\n0 0 0\n1 0 -1e309\n",
                    ErrorKind::Overflow, 4, 5, Item::Coordinate(2, 2)},
        FailureCase{"ItemTooLong", "OFF\n3 1 0\n" + std::string(300, '1') + " 0 0\n",
                    ErrorKind::InvalidNumber, 3, 1, Item::Coordinate(1, 0)},
        FailureCase{"FileEndsBeforeAFace", Header, ErrorKind::PastEndOfFile, 6, 1,
                    Item::CornerCount(1)},
        FailureCase{"NoCorners", Face("0"), ErrorKind::InvalidNumber, 6, 1, Item::CornerCount(1)},
        FailureCase{"NegativeCorners", Face("-3 0 1 2"), ErrorKind::InvalidNumber, 6, 1,
                    Item::CornerCount(1)},
        FailureCase{"FaceLineEndsEarly", Face("3 0 1\n2"), ErrorKind::PastEndOfLine, 6, 6,
                    Item::VertexNumber(1, 3)},
        FailureCase{"VertexNumberPastTheVertices", Face("3 0 1 3"),
                    ErrorKind::SubscriptOutOfRange, 6, 7, Item::VertexNumber(1, 3)},
        FailureCase{"NegativeVertexNumber", Face("3 -1 1 2"), ErrorKind::SubscriptOutOfRange, 6,
                    3, Item::VertexNumber(1, 1)},
        FailureCase{"HugeVertexNumber", Face("3 0 99999999999999999999999 2"),
                    ErrorKind::SubscriptOutOfRange, 6, 5, Item::VertexNumber(1, 2)},
        FailureCase{"VertexNumberWithFraction", Face("3 0 1.0 2"), ErrorKind::InvalidNumber, 6, 5,
                    Item::VertexNumber(1, 2)},
        FailureCase{"ColourMapIndex", Face("3 0 1 2 7"), ErrorKind::Unsupported, 6, 9,
                    Item::FaceColour(1)},
        FailureCase{"TwoColourNumbers", Face("3 0 1 2 0.5 0.5"), ErrorKind::InvalidColour, 6, 9,
                    Item::FaceColour(1)},
        FailureCase{"FiveColourNumbers", Face("3 0 1 2 1 2 3 4 5"), ErrorKind::InvalidColour, 6,
                    17, Item::FaceColour(1)},
        FailureCase{"WholeNumberPast255", Face("3 0 1 2 0 256 0"), ErrorKind::InvalidColour, 6, 11,
                    Item::FaceColour(1)},
        FailureCase{"FloatPastOne", Face("3 0 1 2 0.5 0.5 1.5"), ErrorKind::InvalidColour, 6, 17,
                    Item::FaceColour(1)},
        FailureCase{"NegativeAlpha", Face("3 0 1 2 0 0 0 -1"), ErrorKind::InvalidColour, 6, 15,
                    Item::FaceColour(1)},
        FailureCase{"ColourNotANumber", Face("3 0 1 2 red"), ErrorKind::InvalidNumber, 6, 9,
                    Item::FaceColour(1)}),
    [](const auto& info) { return std::string(info.param.name); });

// `vertices` vertices and `faces` faces of `corners` corners, each line one item.
std::string AtTheLimits(int vertices, int faces, int corners) {
    std::string text = "OFF\n" + std::to_string(vertices) + " " + std::to_string(faces) + " 0\n";
    for (int v = 0; v < vertices; ++v) {
        text += std::to_string(v) + " " + std::to_string(-v) + " 0.5\n";
    }
    for (int f = 0; f < faces; ++f) {
        text += std::to_string(corners);
        for (int j = 0; j < corners; ++j) {
            text += " " + std::to_string((f + j) % vertices);
        }
        text += " 0 0 " + std::to_string(f % 256) + "\n";
    }
    return text;
}

TEST(LoadOff, FillsTheTablesToTheirLimits) {
    const Loaded loaded = LoadText(AtTheLimits(200, 200, 20));
    EXPECT_EQ(loaded.store.VertexCount, 200);
    EXPECT_EQ(loaded.store.FaceCount, 200);
    EXPECT_EQ(loaded.store.Vertices[200], (Vertex{199, -199, 0.5}));
    EXPECT_EQ(loaded.store.Faces[200].Count, 20);
    EXPECT_EQ(loaded.store.Faces[200].Index[20], (199 + 19) % 200 + 1);
    EXPECT_EQ(loaded.colours[200], (OffColour{true, 0, 0, 199}));
}

INSTANTIATE_TEST_SUITE_P(
    OnePastTheLimits, OffFailure,
    ::testing::Values(
        FailureCase{"Vertex201", AtTheLimits(201, 1, 3), ErrorKind::SubscriptOutOfRange, 2, 1,
                    Vertices},
        FailureCase{"Face201", AtTheLimits(3, 201, 3), ErrorKind::SubscriptOutOfRange, 2, 3, Faces},
        FailureCase{"Corner21", AtTheLimits(30, 1, 21), ErrorKind::SubscriptOutOfRange, 33, 1,
                    Item::CornerCount(1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadOff, AFileThatCannotBeOpenedHasNoLine) {
    TempDir dir;
    Loaded loaded;
    for (const std::string& path : {(dir.Path() / "missing.off").string(), dir.Path().string()}) {
        try {
            LoadOff(loaded.store, loaded.colours, path);
            FAIL() << path;
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::CannotOpen);
            EXPECT_EQ(e.Place().File, path);
            EXPECT_EQ(e.Place().Line, 0);
        }
    }
}

} // namespace
} // namespace kyrolane

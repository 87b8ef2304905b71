#include "model/model.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

namespace kyrolane {
namespace {

using testing::TempDir;

// A triangle: 3 vertices, 3 edges, one face of colour 4.
constexpr const char* Triangle = "3 3 1\n1 2 3\n-4.5 0.25 6\n7 -8 9\n4 3 1 2 3\n";

ModelStore LoadText(const TempDir& dir, const std::string& text, ModelStore store = {}) {
    LoadModel(store, dir.Write("model.txt", text));
    return store;
}

ModelStore TriangleStore() {
    ModelStore s;
    s.VertexCount = 3;
    s.FaceCount = 1;
    s.Vertices[1] = {1, 2, 3};
    s.Vertices[2] = {-4.5, 0.25, 6};
    s.Vertices[3] = {7, -8, 9};
    s.Faces[1].Colour = 4;
    s.Faces[1].Count = 3;
    s.Faces[1].Index[1] = 1;
    s.Faces[1].Index[2] = 2;
    s.Faces[1].Index[3] = 3;
    return s;
}

int OpenFiles() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

struct LayoutCase {
    const char* name;
    const char* text;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, GivesTheSameStore) {
    TempDir dir;
    EXPECT_EQ(LoadText(dir, GetParam().text), TriangleStore());
}

INSTANTIATE_TEST_SUITE_P(
    Items, Layout,
    ::testing::Values(
        LayoutCase{"LinePerVertexAndFace", Triangle},
        LayoutCase{"OneLine", "3 3 1 1 2 3 -4.5 0.25 6 7 -8 9 4 3 1 2 3"},
        LayoutCase{"OneItemPerLine", "3\n3\n1\n1\n2\n3\n-4.5\n0.25\n6\n7\n-8\n9\n4\n3\n1\n2\n3"},
        LayoutCase{"Commas", "3,3,1\n1,2,3\n-4.5,0.25,6\n7,-8,9\n4,3,1,2,3\n"},
        LayoutCase{"CommasWithBlanks", "3 , 3 ,1,\n1, 2,3,\n-4.5 ,.25, 6\n7,-8,9,\n4,3,1,2,3,"},
        LayoutCase{"TabsCrLfAndBlankLines",
                   "\r\n3\t3\t1\r\n\r\n1 2 3\r\n-4.5\t0.25 6\r\n7 -8 9\r\n4 3 1 2 3\r\n"},
        LayoutCase{"SignsFractionsAndExponents",
                   "+3 3 +1 1.0 2e0 0.3e1 -45E-1 2.5e-1 +6 7. -8.000 900e-2 +4 3 1 2 3"},
        LayoutCase{"ByteOrderMarkAtTheStart", "\xEF\xBB\xBF"
                                              "3 3 1 1 2 3 -4.5 0.25 6 7 -8 9 4 3 1 2 3"},
        LayoutCase{"ItemsAfterTheLastFaceAreNeverRead", "3 3 1 1 2 3 -4.5 .25 6 7 -8 9 4 3 1 2 3"
                                                        " 99 junk ,, 1e999 \"text\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadModel, EmptyAndNegativeCountsReadNothingMore) {
    TempDir dir;
    ModelStore before = TriangleStore();
    ModelStore empty = LoadText(dir, "0 0 0", before);
    EXPECT_EQ(empty.VertexCount, 0);
    EXPECT_EQ(empty.FaceCount, 0);
    EXPECT_EQ(empty.Vertices, before.Vertices) << "nothing is cleared";

    ModelStore negative = LoadText(dir, "-3 -5 -2", before);
    EXPECT_EQ(negative.VertexCount, -3);
    EXPECT_EQ(negative.FaceCount, -2);
    EXPECT_EQ(negative.Faces, before.Faces);

    // The second header number is read and thrown away, whatever it is.
    EXPECT_EQ(LoadText(dir, "3 32767 1 1 2 3 -4.5 .25 6 7 -8 9 4 3 1 2 3"), TriangleStore());
    EXPECT_EQ(LoadText(dir, "3 -32768 1 1 2 3 -4.5 .25 6 7 -8 9 4 3 1 2 3"), TriangleStore());
}

TEST(LoadModel, CornerCountOfZeroOrLessIsFollowedByTheNextColour) {
    TempDir dir;
    ModelStore s = LoadText(dir, "1 0 3  0 0 0  5 0  6 -2  7 1 1");
    EXPECT_EQ(s.Faces[1].Colour, 5);
    EXPECT_EQ(s.Faces[1].Count, 0);
    EXPECT_EQ(s.Faces[2].Colour, 6);
    EXPECT_EQ(s.Faces[2].Count, -2);
    EXPECT_EQ(s.Faces[3].Colour, 7);
    EXPECT_EQ(s.Faces[3].Index[1], 1);
    EXPECT_EQ(s.Faces[2].Index[1], 0) << "a negative count reads no vertex numbers";
}

TEST(LoadModel, StoresColoursAndVertexNumbersAsRead) {
    TempDir dir;
    ModelStore s = LoadText(dir, "0 0 1 -2147483648 3 0 -32768 32767");
    EXPECT_EQ(s.Faces[1].Colour, -2147483648LL);
    EXPECT_EQ(s.Faces[1].Index[1], 0);
    EXPECT_EQ(s.Faces[1].Index[2], -32768);
    EXPECT_EQ(s.Faces[1].Index[3], 32767);
    EXPECT_EQ(LoadText(dir, "0 0 1 2147483647 0").Faces[1].Colour, 2147483647);
    // The comma always separates, so a decimal comma makes two items.
    EXPECT_EQ(LoadText(dir, "1 0 0 0,5 0,25").Vertices[1], (Vertex{0, 5, 0}));
    // A coordinate too small to tell from zero reads as zero.
    EXPECT_EQ(LoadText(dir, "1 0 0 1e-400 -1e-400 4.9e-324").Vertices[1],
              (Vertex{0.0, -0.0, 4.9e-324}));
}

TEST(LoadModel, LeavesEntriesOfALargerEarlierSolidInPlace) {
    TempDir dir;
    std::string twenty = "20 0 1";
    for (int v = 1; v <= 20; ++v) {
        twenty += " " + std::to_string(v) + " 0 0";
    }
    twenty += " 1 3 1 2 3";
    ModelStore s = LoadText(dir, twenty);
    s.Vertices[12].y = 0.5; // as if rotated since
    s = LoadText(dir,
                 "8 0 1 " + std::string(8 * 6, ' ') +
                     "1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6 "
                     "7 7 7 8 8 8 2 3 12 0 1",
                 s);
    EXPECT_EQ(s.VertexCount, 8);
    EXPECT_EQ(s.Vertices[8], (Vertex{8, 8, 8}));
    for (int v = 9; v <= 20; ++v) {
        EXPECT_EQ(s.Vertices[v].x, v) << v;
    }
    EXPECT_EQ(s.Vertices[12].y, 0.5);
    EXPECT_EQ(s.Vertices[0], Vertex{}) << "entry 0 is never written";
    EXPECT_EQ(s.Faces[1].Index[1], 12);
    EXPECT_EQ(s.Faces[1].Index[3], 1) << "the third corner of the first solid's face stays";
}

// Builds a solid at the table limits; `extra` adds one vertex, face or corner.
std::string AtTheLimits(int vertices, int faces, int corners) {
    std::string text = std::to_string(vertices) + " 0 " + std::to_string(faces) + "\n";
    for (int v = 1; v <= vertices; ++v) {
        text += std::to_string(v) + " " + std::to_string(-v) + " 0.5\n";
    }
    for (int f = 1; f <= faces; ++f) {
        text += std::to_string(f % 16) + " " + std::to_string(corners);
        for (int j = 1; j <= corners; ++j) {
            text += " " + std::to_string(j);
        }
        text += "\n";
    }
    return text;
}

TEST(LoadModel, FillsTheTablesToTheirLimits) {
    TempDir dir;
    ModelStore s = LoadText(dir, AtTheLimits(200, 200, 20));
    EXPECT_EQ(s.Vertices[200], (Vertex{200, -200, 0.5}));
    EXPECT_EQ(s.Faces[200].Colour, 200 % 16);
    EXPECT_EQ(s.Faces[200].Index[20], 20);
}

struct FailureCase {
    const char* name;
    std::string text;
    ErrorKind kind;
    int line, column;
    Item item;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name << " (" << KindWords(c.kind) << " at " << c.line << ":" << c.column << ")";
}

class Failure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failure, NamesKindFilePlaceAndItem) {
    const FailureCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("bad.txt", c.text);
    ModelStore store;
    const int filesBefore = OpenFiles();
    try {
        LoadModel(store, path);
        FAIL() << "loaded";
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), c.kind) << e.what();
        EXPECT_EQ(e.Place().File, path);
        EXPECT_EQ(e.Place().Line, c.line) << e.what();
        EXPECT_EQ(e.Place().Column, c.column) << e.what();
        EXPECT_EQ(e.What(), c.item) << e.what();
    }
    EXPECT_EQ(OpenFiles(), filesBefore) << "the file is closed on failure";
}


INSTANTIATE_TEST_SUITE_P(
    Kinds, Failure,
    ::testing::Values(
        FailureCase{
            "EndsBeforeTheHeader", "3 3", ErrorKind::PastEndOfFile, 1, 4, {Subject::FaceCount}},
        FailureCase{"EmptyFile", "", ErrorKind::PastEndOfFile, 1, 1, {Subject::VertexCount}},
        FailureCase{"OneItemShort", "3 3 1\n1 2 3\n-4.5 0.25 6\n7 -8 9\n4 3 1 2\n",
                    ErrorKind::PastEndOfFile, 6, 1, Item::VertexNumber(1, 3)},
        FailureCase{
            "VertexCountOverflows", "32768 0 0", ErrorKind::Overflow, 1, 1, {Subject::VertexCount}},
        FailureCase{"HeaderNumberOverflows",
                    "0 -32769 0",
                    ErrorKind::Overflow,
                    1,
                    3,
                    {Subject::HeaderNumber}},
        FailureCase{"ColourOverflows", "0 0 1\n  2147483648 0", ErrorKind::Overflow, 2, 3,
                    Item::FaceColour(1)},
        FailureCase{"HugeIntegerOverflows",
                    "0 0 99999999999999999999999",
                    ErrorKind::Overflow,
                    1,
                    5,
                    {Subject::FaceCount}},
        FailureCase{"CoordinateOverflows", "1 0 0 1 1e999 0", ErrorKind::Overflow, 1, 9,
                    Item::Coordinate(1, 1)},
        FailureCase{"VertexNumberOverflows", "0 0 1 1 1 40000", ErrorKind::Overflow, 1, 11,
                    Item::VertexNumber(1, 1)},
        FailureCase{"VertexCountOf201", AtTheLimits(201, 0, 0), ErrorKind::SubscriptOutOfRange, 202,
                    1, Item::Coordinate(201, 0)},
        FailureCase{"FaceCountOf201", AtTheLimits(3, 201, 3), ErrorKind::SubscriptOutOfRange, 205,
                    1, Item::FaceColour(201)},
        FailureCase{"CornerCountOf21", AtTheLimits(3, 1, 21), ErrorKind::SubscriptOutOfRange, 5, 57,
                    Item::VertexNumber(1, 21)},
        FailureCase{"FractionInAnInteger",
                    "2.0 0 0",
                    ErrorKind::InvalidNumber,
                    1,
                    1,
                    {Subject::VertexCount}},
        FailureCase{"ExponentInAnInteger", "0 0 1 1e1 0", ErrorKind::InvalidNumber, 1, 7,
                    Item::FaceColour(1)},
        FailureCase{"TextForACoordinate", "1 0 0\n0 abc 0", ErrorKind::InvalidNumber, 2, 3,
                    Item::Coordinate(1, 1)},
        FailureCase{"InfinityIsNoNumber", "1 0 0 inf 0 0", ErrorKind::InvalidNumber, 1, 7,
                    Item::Coordinate(1, 0)},
        FailureCase{"NanIsNoNumber", "1 0 0 0 0 nan", ErrorKind::InvalidNumber, 1, 11, Item::Coordinate(1, 2)},
        FailureCase{
            "HexIsNoNumber", "0x1 0 0", ErrorKind::InvalidNumber, 1, 1, {Subject::VertexCount}},
        FailureCase{"DoubleSign", "1 0 0 +-1 0 0", ErrorKind::InvalidNumber, 1, 7, Item::Coordinate(1, 0)},
        FailureCase{"EmptyItemBetweenCommas",
                    "1,0,,0",
                    ErrorKind::InvalidNumber,
                    1,
                    5,
                    {Subject::FaceCount}},
        FailureCase{"EmptyItemAcrossALine",
                    "1,0,\n,0",
                    ErrorKind::InvalidNumber,
                    2,
                    1,
                    {Subject::FaceCount}},
        FailureCase{
            "LeadingComma", ",1 0 0", ErrorKind::InvalidNumber, 1, 1, {Subject::VertexCount}},
        FailureCase{"QuotedNumber", "0 0 1 \"3\" 0", ErrorKind::InvalidNumber, 1, 7, Item::FaceColour(1)},
        FailureCase{"CornerCountIsText", "0 0 1 3 x", ErrorKind::InvalidNumber, 1, 9, Item::CornerCount(1)},
        // The mark is skipped only at the very start, and is no part of the columns.
        FailureCase{"AfterAByteOrderMark", "\xEF\xBB\xBF"
                                           "3 3",
                    ErrorKind::PastEndOfFile, 1, 4, {Subject::FaceCount}},
        FailureCase{"ByteOrderMarkAfterTheStart", "3 \xEF\xBB\xBF"
                                                  "3 1",
                    ErrorKind::InvalidNumber, 1, 3, {Subject::HeaderNumber}},
        FailureCase{"PartOfAByteOrderMark", "\xEF\xBB"
                                            "3 3 1",
                    ErrorKind::InvalidNumber, 1, 1, {Subject::VertexCount}},
        FailureCase{"NulInAnItem", std::string("3\0 3 1", 6), ErrorKind::InvalidNumber, 1, 1,
                    {Subject::VertexCount}},
        FailureCase{"OverlongItem", "0 0 1 " + std::string(300, '1'), ErrorKind::InvalidNumber, 1,
                    7, Item::FaceColour(1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadModel, DetailQuotesTheWholeItemAsItStands) {
    TempDir dir;
    ModelStore store;
    const std::string nul("8\0 0 0", 6);
    try {
        LoadModel(store, dir.Write("m.txt", nul));
        FAIL() << "loaded";
    } catch (const Error& e) {
        // Raw here; what shows it escapes it.
        EXPECT_EQ(e.Detail(), std::string("'8\0' is not a number", 20));
    }
}

TEST(LoadModel, ValuesReadBeforeAFailureStayInTheStore) {
    TempDir dir;
    ModelStore store;
    EXPECT_THROW(LoadModel(store, dir.Write("m.txt", AtTheLimits(201, 0, 0))), Error);
    EXPECT_EQ(store.VertexCount, 201);
    EXPECT_EQ(store.Vertices[200], (Vertex{200, -200, 0.5}));

    ModelStore faces;
    EXPECT_THROW(LoadModel(faces, dir.Write("f.txt", AtTheLimits(3, 1, 21))), Error);
    EXPECT_EQ(faces.Faces[1].Count, 21);
    EXPECT_EQ(faces.Faces[1].Index[20], 20);
}

TEST(LoadModel, CannotOpenWhatIsNoReadableFile) {
    TempDir dir;
    const int filesBefore = OpenFiles();
    for (const std::string& path :
         {(dir.Path() / "missing.txt").string(), dir.Path().string(), std::string("/dev/zero")}) {
        ModelStore store = TriangleStore();
        try {
            LoadModel(store, path);
            ADD_FAILURE() << path << " loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::CannotOpen) << path;
            EXPECT_EQ(e.Place().File, path);
            EXPECT_EQ(e.Place().Line, 0);
        }
        EXPECT_EQ(store, TriangleStore()) << "nothing is touched when the file will not open";
    }
    EXPECT_EQ(OpenFiles(), filesBefore);
}

TEST(LoadModel, OpensCyrillicNamesWithBlanksInTheCurrentFolder) {
    TempDir dir;
    dir.Write("усеченный икосаэдр.txt", Triangle);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    ModelStore store;
    EXPECT_NO_THROW(LoadModel(store, "усеченный икосаэдр.txt"));
    std::filesystem::current_path(previous);
    EXPECT_EQ(store, TriangleStore());
}

} // namespace
} // namespace kyrolane

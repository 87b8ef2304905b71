// kyrolane-cli library: the list, one entry written out, and library:NAME for the
// other commands.
#include "cli_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kyrolane {
namespace {

using testing::Cli;
using testing::CliRun;
using testing::Contents;
using testing::TempDir;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

TEST(CliLibrary, ListsEveryEntryInSevenTabSeparatedFields) {
    const CliRun run = Cli({"library"}, ".", "2>/dev/null");
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = Split(run.out, '\n');
    ASSERT_GE(lines.size(), 106u);
    for (const std::string& line : lines) {
        EXPECT_EQ(Split(line, '\t').size(), 7u) << line;
    }
    EXPECT_EQ(lines.front(), "platonic\tU1,W1\tтетраэдр\ttetrahedron\t4\t6\t4");
    EXPECT_EQ(lines.back(), "uniform-star\tU75,W119\tбольшой диромбоикосододекаэдр\t"
                            "great dirhombicosidodecahedron\t60\t240\t124");
}

TEST(CliLibrary, DescribesAnEntryWithItsFacesByKind) {
    const CliRun stars = Cli({"library", "U36"}, ".", "2>/dev/null");
    EXPECT_EQ(stars.status, 0);
    EXPECT_EQ(stars.out, "uniform-star\tU36,W73\tдодекадодекаэдр\tdodecadodecahedron\t30\t60\t24\n"
                         "12 пятиугольников, 12 пентаграмм\n" KYROLANE_LIBRARY_DIR
                         "/dodecadodecahedron.off\n");
    // A Johnson solid's kinds are read from its file.
    const CliRun johnson = Cli({"library", "J37"}, ".", "2>/dev/null");
    EXPECT_EQ(johnson.status, 0);
    EXPECT_NE(johnson.out.find("\n18 квадратов, 8 треугольников\n"), std::string::npos)
        << johnson.out;
}

TEST(CliLibrary, WritesAnEntryAsTheLibraryHoldsItOrAsAModelFile) {
    const TempDir dir;
    ASSERT_EQ(Cli({"library", "U36", "-o", "d.off"}, dir.Path().string()).status, 0);
    EXPECT_EQ(Contents(dir.Path() / "d.off"),
              Contents(std::filesystem::path(KYROLANE_LIBRARY_DIR) / "dodecadodecahedron.off"));
    ASSERT_EQ(Cli({"library", "Усечённый куб", "-o", "t.TXT"}, dir.Path().string()).status, 0);
    const CliRun check = Cli({"check", "t.TXT"}, dir.Path().string(), "2>/dev/null");
    EXPECT_EQ(check.status, 0);
    // Whole faces ordered by depth: the octagons may show a warning, the counts are whole.
    EXPECT_EQ(check.out.rfind("t.TXT: ok, 24 vertices, 14 faces", 0), 0u) << check.out;
}

TEST(CliLibrary, OtherCommandsTakeLibraryNamesForFiles) {
    const TempDir dir;
    const CliRun check = Cli({"check", "library:куб", "library:j-does-not-exist"},
                             dir.Path().string());
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("library:j-does-not-exist: error: cannot open: no library entry"),
              std::string::npos)
        << check.out;
    const CliRun render = Cli({"render", "library:W3", "-o", "library:out.png"},
                              dir.Path().string());
    EXPECT_EQ(render.status, 0) << render.out;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "library:out.png"));
}

TEST(CliLibrary, RefusesWhatItCannotDo) {
    struct Case {
        std::vector<std::string> Args;
        int Status;
        const char* Says;
    };
    const std::vector<Case> cases{
        {{"library", "no such solid"}, 1, "no such solid: error: cannot open: no library entry"},
        {{"library", "cube", "-o", "cube.png"}, 2, "the output must be a .off or .txt file"},
        {{"library", "cube", "-o", "-"}, 2, "the output must be a .off or .txt file"},
        {{"library", "-o", "cube.off"}, 2, "-o needs the name of the entry to write"},
        {{"library", "cube", "octahedron"}, 2, "library takes one name or number"},
        {{"library", "--all"}, 2, "unknown option '--all'"},
    };
    const TempDir dir;
    for (const Case& c : cases) {
        std::vector<std::string> args = c.Args;
        const CliRun run = Cli(args, dir.Path().string());
        EXPECT_EQ(run.status, c.Status) << run.out;
        EXPECT_NE(run.out.find(c.Says), std::string::npos) << run.out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

} // namespace
} // namespace kyrolane

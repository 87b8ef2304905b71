#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace kyrolane {
namespace {

using testing::TempDir;

struct CliRun {
    int status = -1;
    std::string out;
};

std::string Quote(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs the tool with `args` (each quoted) in `folder`; standard error joins the output.
CliRun Cli(const std::vector<std::string>& args, const std::string& folder = ".") {
    std::string command = "cd " + Quote(folder) + " && " + Quote(KYROLANE_CLI);
    for (const std::string& arg : args) {
        command += " " + Quote(arg);
    }
    command += " 2>&1";
    CliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.out.append(buffer.data(), n);
    }
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

constexpr const char* Cube = "8 12 6\n"
                             "-1 -1 -1\n1 -1 -1\n-1 1 -1\n1 1 -1\n"
                             "-1 -1 1\n1 -1 1\n-1 1 1\n1 1 1\n"
                             "12 4 1 2 4 3\n12 4 5 6 8 7\n10 4 1 2 6 5\n"
                             "10 4 3 4 8 7\n14 4 1 3 7 5\n14 4 2 4 8 6\n";

TEST(CliCheck, ReportsEverySolidOfTheListAsStarting) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(KYROLANE_SOLIDS_DIR)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path().filename().string());
        }
    }
    ASSERT_EQ(files.size(), 25u);
    std::vector<std::string> args{"check"};
    args.insert(args.end(), files.begin(), files.end());
    const CliRun run = Cli(args, KYROLANE_SOLIDS_DIR);
    EXPECT_EQ(run.status, 0) << run.out;
    for (const std::string& file : files) {
        EXPECT_NE(run.out.find(file + ": ok, "), std::string::npos) << file << "\n" << run.out;
    }
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
}

struct BadFile {
    const char* name;
    std::string text;
    std::string diagnostic; // the line the tool must print for it
};

TEST(CliCheck, NamesEachKindAtItsPlace) {
    TempDir dir;
    const BadFile cases[] = {
        {"ends", "8 12 6\n-1 -1", "ends.txt:2:6: error: input past end of file: vertex 1, z"},
        {"overflow", "40000 0 0", "overflow.txt:1:1: error: overflow: vertex count"},
        {"limit", "0 0 1\n4 21 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
         "limit.txt:2:46: error: subscript out of range: face 1, vertex number 21"},
        {"number", "8 12 6\n-1 -1 abc", "number.txt:2:7: error: invalid number: vertex 1, z"},
        {"noface", "3 0 0 0 0 0 1 1 1 2 2 2", "noface.txt: error: division by zero: "},
        {"zerocount", "1 0 1 0 0 1 4 0",
         "zerocount.txt: error: invalid floating-point operation: face 1 at draw position 1"},
        {"range", "1 0 1 0 0 1 4 3 1 1 300",
         "range.txt: error: subscript out of range: face 1 at draw position 1"},
        {"colour", "1 0 1 0 0 1 16 3 1 1 1",
         "colour.txt:1:13: error: invalid colour: face 1, colour"},
        {"wide", "1 0 1 0 0 1 70000 3 1 1 1", "wide.txt:1:13: error: overflow: face 1, colour"},
    };
    for (const BadFile& c : cases) {
        dir.Write(std::string(c.name) + ".txt", c.text);
        const CliRun run = Cli({"check", std::string(c.name) + ".txt"}, dir.Path().string());
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.out;
        EXPECT_EQ(run.out.rfind(c.diagnostic, 0), 0u) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(std::string(c.name) + ".txt: 1 error"), std::string::npos)
            << run.out;
    }
    const CliRun missing = Cli({"check", "missing.txt"}, dir.Path().string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out.rfind("missing.txt: error: cannot open: ", 0), 0u) << missing.out;
}

TEST(CliCheck, WarnsOfWhatTheFormatAllowsButAnAuthorDidNotMean) {
    TempDir dir;
    // The cube with its top face dropped, one neighbour recoloured, a two-corner face and
    // a corner that names vertex 0.
    std::string open = Cube;
    open.replace(0, 6, "8 12 7");
    open.replace(open.find("12 4 5 6 8 7\n"), 13, "12 2 5 6\n");
    open.replace(open.find("10 4 1 2 6 5"), 2, "12");
    open += "3 3 5 6 0\n";
    dir.Write("open.txt", open);
    const CliRun run = Cli({"check", "open.txt"}, dir.Path().string());
    EXPECT_EQ(run.status, 0) << "warnings do not stop the solid from starting\n" << run.out;
    for (const char* expected : {
             "open.txt:11:4: warning: face 2 has only 2 corners",
             "open.txt:16:9: warning: face 7 corner 3 names vertex 0",
             "open.txt:13:10: warning: open surface: edge 7-8 belongs to 1 face, not 2",
             "open.txt:12:1: warning: neighbouring faces 1 and 3 share edge 1-2 and colour 12",
         }) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("open.txt: ok, 8 vertices, 7 faces, "), std::string::npos) << run.out;
}

TEST(CliRender, WritesTheBackBufferAsAnRgbPng) {
    TempDir dir;
    dir.Write("cube.txt", Cube);
    const CliRun run =
        Cli({"render", "cube.txt", "-o", "cube.png", "--keys", "RRU", "--ticks", "3"},
            dir.Path().string());
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string png = (dir.Path() / "cube.png").string();
    std::ifstream file(png, std::ios::binary);
    std::string header(26, '\0');
    file.read(header.data(), 26);
    EXPECT_EQ(header[24], 8) << "8 bits a channel";
    EXPECT_EQ(header[25], 2) << "RGB, no alpha";
    const QImage image(png.c_str());
    ASSERT_EQ(image.size(), QSize(600, 400));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu) << "the white ring";
    EXPECT_EQ(image.pixel(5, 5), 0xFF7F7FFFu) << "the background";
    EXPECT_NE(image.pixel(300, 200), 0xFF7F7FFFu) << "the cube covers the view centre";
}

TEST(CliUsage, RefusesWhatItDoesNotKnow) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"paint"},
        {"check"},
        {"check", "--fast", "a.txt"},
        {"render", "a.txt"},
        {"render", "-o", "a.png"},
        {"render", "a.txt", "-o"},
        {"render", "a.txt", "-o", "a.png", "--keys", "UX"},
        {"render", "a.txt", "-o", "a.png", "--ticks", "0"},
        {"render", "a.txt", "-o", "a.png", "--ticks", "two"},
        {"render", "a.txt", "b.txt", "-o", "a.png"},
    };
    for (const auto& args : bad) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args) << "\n" << run.out;
        EXPECT_NE(run.out.find("--help"), std::string::npos) << run.out;
    }
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"check", "--help"}, {"render", "--help"}}) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out.rfind("Usage: kyrolane-cli", 0), 0u) << run.out;
    }
}

} // namespace
} // namespace kyrolane

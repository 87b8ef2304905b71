// kyrolane-cli with OFF files: check and render take them, convert writes both ways.
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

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

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A model file as convert writes it: shortest numbers, the edge count as second number.
constexpr const char* Cube = "8 12 6\n"
                             "-1 -1 -1\n1 -1 -1\n-1 1 -1\n1 1 -1\n"
                             "-1 -1 1\n1 -1 1\n-1 1 1\n1 1 1\n"
                             "12 4 1 2 4 3\n12 4 5 6 8 7\n10 4 1 2 6 5\n"
                             "10 4 3 4 8 7\n14 4 1 3 7 5\n14 4 2 4 8 6\n";

TEST(CliOff, CheckPassesEveryOffFileOfTheTestsWithoutAWarning) {
    std::vector<std::string> args{"check"};
    for (const auto& entry : std::filesystem::directory_iterator(KYROLANE_TEST_DATA_DIR)) {
        if (entry.path().extension() == ".off") {
            args.push_back(entry.path().filename().string());
        }
    }
    ASSERT_GE(args.size(), 9u);
    const CliRun run = Cli(args, KYROLANE_TEST_DATA_DIR);
    EXPECT_EQ(run.status, 0) << run.out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        EXPECT_NE(run.out.find(args[i] + ": ok, "), std::string::npos) << args[i] << run.out;
    }
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
}

// An OFF file renders as the model file that convert makes of it: fitted, in the palette.
TEST(CliOff, RenderPaintsAnOffFileAsItsConvertedModelFile) {
    TempDir dir;
    const std::string off = std::string(KYROLANE_TEST_DATA_DIR) + "/octahedron.off";
    ASSERT_EQ(Cli({"convert", off, "octahedron.txt"}, dir.Path().string()).status, 0);
    const std::vector<std::string> pose{"--keys", "RRU", "--ticks", "7"};
    std::vector<std::string> fromOff{"render", off, "-o", "off.png"};
    std::vector<std::string> fromTxt{"render", "octahedron.txt", "-o", "txt.png"};
    fromOff.insert(fromOff.end(), pose.begin(), pose.end());
    fromTxt.insert(fromTxt.end(), pose.begin(), pose.end());
    ASSERT_EQ(Cli(fromOff, dir.Path().string()).status, 0);
    ASSERT_EQ(Cli(fromTxt, dir.Path().string()).status, 0);
    const QImage fromOffImage(QString::fromStdString((dir.Path() / "off.png").string()));
    const QImage fromTxtImage(QString::fromStdString((dir.Path() / "txt.png").string()));
    ASSERT_EQ(fromOffImage.size(), QSize(600, 400));
    EXPECT_TRUE(fromOffImage == fromTxtImage);
    // And no empty picture: a face covers the centre.
    EXPECT_NE(fromOffImage.pixel(300, 200), fromOffImage.pixel(2, 2));
}

TEST(CliConvert, ModelFileThroughOffAndBackIsTheSame) {
    TempDir dir;
    const std::string txt = dir.Write("cube.txt", Cube);
    ASSERT_EQ(Cli({"convert", txt, "cube.off"}, dir.Path().string()).status, 0);
    const std::string off = Contents(dir.Path() / "cube.off");
    EXPECT_EQ(off.substr(0, 13), "OFF\n8 6 12\n-1") << off;
    EXPECT_NE(off.find("\n4 0 1 3 2 255 0 0\n"), std::string::npos) << off;
    const CliRun back = Cli({"convert", "cube.off", "back.txt", "--no-fit"}, dir.Path().string());
    ASSERT_EQ(back.status, 0) << back.out;
    EXPECT_EQ(Contents(dir.Path() / "back.txt"), Cube);
    // To standard output, as a model file.
    EXPECT_EQ(Cli({"convert", "--no-fit", "cube.off", "-"}, dir.Path().string()).out, Cube);
}

TEST(CliConvert, FitsAnOffModelUnlessToldNot) {
    TempDir dir;
    const std::string off = std::string(KYROLANE_TEST_DATA_DIR) + "/cube.off";
    ASSERT_EQ(Cli({"convert", off, "fitted.txt"}, dir.Path().string()).status, 0);
    ASSERT_EQ(Cli({"convert", off, "kept.txt", "--no-fit"}, dir.Path().string()).status, 0);
    // The cube (+-1, +-1, +-1) has its corners at sqrt 3; fitted, at 10000.
    const std::string fitted = Contents(dir.Path() / "fitted.txt");
    EXPECT_NE(fitted.find("\n-5773.502691896258 -5773.502691896258 -5773.502691896258\n"),
              std::string::npos)
        << fitted;
    EXPECT_NE(Contents(dir.Path() / "kept.txt").find("\n-1 -1 -1\n"), std::string::npos);
}

TEST(CliConvert, RefusesWhatItCannotDoAndLeavesNoOutput) {
    TempDir dir;
    const std::string txt = dir.Write("cube.txt", Cube);
    dir.Write("stale.txt", "3 0 1  0 0 0  1 0 0  0 1 0  4 3 1 2 9\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"convert"}, 2, "convert takes an input and an output file"},
        {{"convert", "cube.txt"}, 2, "convert takes an input and an output file"},
        {{"convert", "cube.txt", "a.off", "b.off"}, 2, "convert takes an input and an output file"},
        {{"convert", "cube.txt", "a.off", "--fit"}, 2, "unknown option '--fit'"},
        {{"convert", "missing.off", "a.txt"}, 1, "missing.off: error: cannot open"},
        {{"convert", "cube.txt", "cube.txt"}, 1, "it is the input file"},
        {{"convert", "stale.txt", "stale.off"}, 1,
         "stale.txt: error: subscript out of range: face 1, vertex number 3: 9 names none of the 3 "
         "vertices"},
        {{"convert", "cube.txt", "no-such-folder/a.off"}, 1, "no-such-folder/a.off: error:"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args, dir.Path().string());
        EXPECT_EQ(run.status, c.status) << c.args.back() << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
    EXPECT_EQ(Contents(txt), Cube) << "the input stays as it was";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left.size(), 2u) << "no output and no temporary file is left";
}

} // namespace
} // namespace kyrolane

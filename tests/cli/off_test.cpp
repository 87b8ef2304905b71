// kyrolane-cli with OFF files: check and render take them, convert writes both ways.
#include "cli_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>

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

// An OFF file renders as a mesh, fitted to its bounding sphere: whole inside the picture,
// and as the depth buffer shows it but for the rasterizers' edges.
TEST(CliOff, RenderPaintsAnOffFileWholeAndAsTheDepthBufferShowsIt) {
    TempDir dir;
    const std::string off = std::string(KYROLANE_TEST_DATA_DIR) + "/pentagonal-pyramid.off";
    const std::vector<std::string> pose{"--keys", "RRU", "--ticks", "7"};
    std::vector<std::string> frameArgs{"render", off, "-o", "frame.png"};
    std::vector<std::string> truthArgs{"render", off, "-o", "truth.png", "--truth"};
    frameArgs.insert(frameArgs.end(), pose.begin(), pose.end());
    truthArgs.insert(truthArgs.end(), pose.begin(), pose.end());
    ASSERT_EQ(Cli(frameArgs, dir.Path().string()).status, 0);
    ASSERT_EQ(Cli(truthArgs, dir.Path().string()).status, 0);
    const QImage frame(QString::fromStdString((dir.Path() / "frame.png").string()));
    const QImage truth(QString::fromStdString((dir.Path() / "truth.png").string()));
    ASSERT_EQ(frame.size(), QSize(600, 400));
    const QRgb background = frame.pixel(2, 2);
    int differing = 0;
    int covered = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 600; ++x) {
            differing += frame.pixel(x, y) != truth.pixel(x, y);
            covered += frame.pixel(x, y) != background;
            if (x < 40 || x >= 560 || y < 40 || y >= 360) {
                EXPECT_EQ(frame.pixel(x, y) == background || x == 0 || y == 0 || x == 599 || y == 399,
                          true) << x << ", " << y << ": the solid keeps away from the edge";
            }
        }
    }
    EXPECT_GT(covered, 20000);
    EXPECT_LT(differing, covered / 20) << "only along edges";
}

// Users' OFF files as they come: without the keyword, without the name, on standard input,
// each face with its own corners, far beyond any unit, one colour for all.
TEST(CliOff, CheckTakesOffFilesAsTheyCome) {
    TempDir dir;
    const std::string tetrahedron = "4 4 6\n1 1 1\n1 -1 -1\n-1 1 -1\n-1 -1 1\n"
                                    "3 0 1 2\n3 0 3 1\n3 0 2 3\n3 1 3 2\n";
    std::string copies = "OFF\n12 4\n";
    const char* corners[4][3] = {{"1 1 1", "1 -1 -1", "-1 1 -1"}, {"1 1 1", "-1 -1 1", "1 -1 -1"},
                                 {"1 1 1", "-1 1 -1", "-1 -1 1"}, {"1 -1 -1", "-1 -1 1", "-1 1 -1"}};
    for (const auto& face : corners) {
        for (const char* corner : face) {
            copies += std::string(corner) + "\n";
        }
    }
    copies += "3 0 1 2 255 0 0\n3 3 4 5 255 0 0\n3 6 7 8 255 0 0\n3 9 10 11 255 0 0\n";
    dir.Write("counts.off", tetrahedron);
    dir.Write("polyhedron", "OFF\n" + tetrahedron);
    dir.Write("copies.off", copies);
    dir.Write("far.off", "OFF\n4 1\n0 0 0\n1 0 0\n0 1e308 0\n0 0 1\n3 0 1 2\n");
    dir.Write("huge.off", "OFF 4 4\n1e154 1e154 1e154\n1e154 -1e154 -1e154\n-1e154 1e154 -1e154\n"
                          "-1e154 -1e154 1e154\n3 0 1 2\n3 0 3 1\n3 0 2 3\n3 1 3 2\n");
    dir.Write("tiny.off", "OFF 4 4\n1e-170 1e-170 1e-170\n1e-170 -1e-170 -1e-170\n"
                          "-1e-170 1e-170 -1e-170\n-1e-170 -1e-170 1e-170\n"
                          "3 0 1 2\n3 0 3 1\n3 0 2 3\n3 1 3 2\n");
    struct Case {
        std::string command;
        int status;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"check counts.off", 0, {"counts.off: ok, 4 vertices, 4 faces\n"}},
        {"check polyhedron", 0, {"polyhedron: ok, 4 vertices, 4 faces\n"}},
        {"check - < polyhedron", 0, {"<stdin>: ok, 4 vertices, 4 faces\n"}},
        {"check copies.off", 0,
         {"copies.off: ok, 4 vertices (12 as written), 4 faces",
          "copies.off: note: the file's colours make 6 pairs of neighbouring faces alike"}},
        {"check --keep-colours copies.off", 0, {"copies.off: ok, 4 vertices (12 as written)"}},
        {"check huge.off tiny.off", 0, {"huge.off: ok, 4 vertices, 4 faces\n",
                                        "tiny.off: ok, 4 vertices, 4 faces\n"}},
        // At that size the first two vertices are one, and the face is a line.
        {"check far.off", 1, {"far.off:2:3: error: invalid number: face count: 1 faces, none"}},
        {"check counts.txt", 1, {"counts.txt: error: cannot open"}},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli({}, dir.Path().string(), c.command + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.out;
        for (const std::string& words : c.words) {
            EXPECT_NE(run.out.find(words), std::string::npos) << c.command << "\n" << run.out;
        }
    }
    const CliRun kept = Cli({"check", "--keep-colours", "copies.off"}, dir.Path().string());
    EXPECT_EQ(kept.out.find("coloured afresh"), std::string::npos) << kept.out;
    EXPECT_NE(kept.out.find("share edge"), std::string::npos) << "alike neighbours are warned of\n"
                                                            << kept.out;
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

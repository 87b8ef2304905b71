// Where `render` writes its picture: the target replaced whole or not at all, never the
// model, PNG only, "-" as standard output, and every failure named with its reason.
#include "cli_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kyrolane {
namespace {

using testing::Cli;
using testing::CliRun;
using testing::Contents;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr const char* Cube = "8 12 6\n"
                             "-1 -1 -1\n1 -1 -1\n-1 1 -1\n1 1 -1\n"
                             "-1 -1 1\n1 -1 1\n-1 1 1\n1 1 1\n"
                             "12 4 1 2 4 3\n12 4 5 6 8 7\n10 4 1 2 6 5\n"
                             "10 4 3 4 8 7\n14 4 1 3 7 5\n14 4 2 4 8 6\n";

TEST(CliRenderOutput, AFailedWriteIsAnErrorNamingThePathAndTheReason) {
    TempDir dir;
    dir.Write("куб.txt", Cube);
    const CliRun full = Cli({"render", "куб.txt", "-o", "/dev/full"}, dir.Path().string());
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, "/dev/full: error: cannot write: No space left on device\n");
    const CliRun missing = Cli({"render", "куб.txt", "-o", "no/where.png"}, dir.Path().string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "no/where.png: error: cannot write: cannot make a temporary file "
                           "beside it: No such file or directory\n");
}

TEST(CliRenderOutput, NeverWritesOverTheModel) {
    TempDir dir;
    // A model whose name ends in .png, and a link to a model: both refused, both untouched.
    dir.Write("same.png", Cube);
    dir.Write("model.txt", Cube);
    fs::create_symlink("model.txt", dir.Path() / "link.png");
    const CliRun same = Cli({"render", "same.png", "-o", "same.png"}, dir.Path().string());
    EXPECT_EQ(same.status, 1);
    EXPECT_EQ(same.out, "same.png: error: cannot write: it is the input file 'same.png' and is "
                        "not overwritten\n");
    const CliRun link = Cli({"render", "model.txt", "-o", "link.png"}, dir.Path().string());
    EXPECT_EQ(link.status, 1) << link.out;
    EXPECT_EQ(Contents(dir.Path() / "same.png"), Cube);
    EXPECT_EQ(Contents(dir.Path() / "model.txt"), Cube);
    // Named as the model itself, the output is refused for its extension already.
    const CliRun txt = Cli({"render", "model.txt", "-o", "model.txt"}, dir.Path().string());
    EXPECT_EQ(txt.status, 2);
    EXPECT_EQ(Contents(dir.Path() / "model.txt"), Cube);
}

TEST(CliRenderOutput, RefusesAnExtensionItDoesNotWrite) {
    TempDir dir;
    dir.Write("cube.txt", Cube);
    for (const char* output : {"x.jpg", "x.gif", "x.png.bmp"}) {
        const CliRun run = Cli({"render", "cube.txt", "-o", output}, dir.Path().string());
        EXPECT_EQ(run.status, 2) << output;
        EXPECT_NE(run.out.find("render writes PNG only, and '" + std::string(output) +
                               "' does not end in .png"),
                  std::string::npos)
            << run.out;
        EXPECT_FALSE(fs::exists(dir.Path() / output));
    }
    EXPECT_EQ(Cli({"render", "cube.txt", "-o", "X.PNG"}, dir.Path().string()).status, 0);
}

TEST(CliRenderOutput, DashWritesThePictureToStandardOutput) {
    TempDir dir;
    dir.Write("cube.txt", Cube);
    ASSERT_EQ(Cli({"render", "cube.txt", "-o", "cube.png"}, dir.Path().string()).status, 0);
    const CliRun piped = Cli({"render", "cube.txt", "-o", "-"}, dir.Path().string(), "2>/dev/null");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, Contents(dir.Path() / "cube.png")) << "the same bytes as the file";
    const CliRun full =
        Cli({"render", "cube.txt", "-o", "-"}, dir.Path().string(), ">/dev/full 2>&1");
    EXPECT_EQ(full.status, 1);
}

} // namespace
} // namespace kyrolane

// kyrolane-cli animate run as a program: giflib decodes its GIF of every solid to the
// frames that render writes for the same ticks, and the same arguments give the same bytes.
#include "tests/support/gif_decoder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kyrolane {
namespace {

using testing::DecodeGifFile;
using testing::DecodedGif;
using testing::TempDir;

std::string Quote(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

struct CliRun {
    int status = -1;
    std::string out; // standard output, standard error after it
};

CliRun Cli(const std::vector<std::string>& args, const std::string& folder,
           const std::string& standardOutput = "") {
    std::string command = "cd " + Quote(folder) + " && " + Quote(KYROLANE_CLI);
    for (const std::string& arg : args) {
        command += " " + Quote(arg);
    }
    command += standardOutput.empty() ? " 2>&1" : " >" + Quote(standardOutput) + " 2>&1";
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

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SolidFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(KYROLANE_SOLIDS_DIR)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The frame render writes, as 0xFFRRGGBB pixels.
std::vector<std::uint32_t> Rendered(const std::string& solid, const std::string& keys, int tick,
                                    const TempDir& dir) {
    const std::string png = (dir.Path() / ("tick-" + std::to_string(tick) + ".png")).string();
    const CliRun run = Cli({"render", solid, "-o", png, "--keys", keys, "--ticks",
                            std::to_string(tick)},
                           KYROLANE_SOLIDS_DIR);
    EXPECT_EQ(run.status, 0) << run.out;
    const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        pixels.insert(pixels.end(), row, row + image.width());
    }
    return pixels;
}

class AnimateEverySolid : public ::testing::TestWithParam<std::string> {};

TEST_P(AnimateEverySolid, DecodesToTheFramesRenderWrites) {
    TempDir dir;
    const std::string gif = (dir.Path() / "spin.gif").string();
    const std::string keys = "RRRUUL";
    constexpr int Frames = 8;
    const CliRun run = Cli({"animate", GetParam(), "-o", gif, "--keys", keys, "--frames",
                            std::to_string(Frames)},
                           KYROLANE_SOLIDS_DIR);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
    const DecodedGif decoded = DecodeGifFile(gif);
    ASSERT_EQ(decoded.Error, "");
    ASSERT_EQ(decoded.Width, 600);
    ASSERT_EQ(decoded.Height, 400);
    ASSERT_EQ(decoded.Frames.size(), static_cast<std::size_t>(Frames));
    for (int k = 1; k <= Frames; ++k) {
        EXPECT_TRUE(decoded.Frames[static_cast<std::size_t>(k - 1)].Picture ==
                    Rendered(GetParam(), keys, k, dir))
            << "frame " << k;
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    return "solid" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Solids, AnimateEverySolid, ::testing::ValuesIn(SolidFiles()), TestName);

TEST(CliAnimate, AFullTurnByDefaultTheSameBytesEveryRunAndStandardOutput) {
    TempDir dir;
    const std::string first = (dir.Path() / "first.gif").string();
    const std::string second = (dir.Path() / "second.gif").string();
    const std::string piped = (dir.Path() / "piped.gif").string();
    ASSERT_EQ(Cli({"animate", "куб.txt", "-o", first, "--keys", "RRRRU"}, KYROLANE_SOLIDS_DIR).status, 0);
    ASSERT_EQ(Cli({"animate", "куб.txt", "--keys", "RRRRU", "-o", second, "--turn"}, KYROLANE_SOLIDS_DIR)
                  .status,
              0);
    ASSERT_EQ(Cli({"animate", "куб.txt", "--keys", "RRRRU", "-o", "-"}, KYROLANE_SOLIDS_DIR, piped).status,
              0);
    const std::string bytes = ReadAll(first);
    EXPECT_EQ(bytes, ReadAll(second));
    EXPECT_EQ(bytes, ReadAll(piped));
    // One step about X and four about Y: a turn of 2 pi over the tick's rotation angle.
    const DecodedGif decoded = DecodeGifFile(first);
    ASSERT_EQ(decoded.Error, "");
    EXPECT_EQ(decoded.Frames.size(), 97u);
    // Standing still: 100 frames, all but the first stored as one pixel.
    const std::string still = (dir.Path() / "still.gif").string();
    ASSERT_EQ(Cli({"animate", "куб.txt", "-o", still}, KYROLANE_SOLIDS_DIR).status, 0);
    const DecodedGif stillGif = DecodeGifFile(still);
    ASSERT_EQ(stillGif.Frames.size(), 100u);
    EXPECT_EQ(stillGif.Frames[99].Width * stillGif.Frames[99].Height, 1);
    EXPECT_TRUE(stillGif.Frames[99].Picture == stillGif.Frames[0].Picture);
}

TEST(CliAnimate, UsageErrorsFailuresAndTheInputKeptSafe) {
    TempDir dir;
    const std::string out = (dir.Path() / "out.gif").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {{"animate", "куб.txt"}, 2, "no output file given"},
        {{"animate", "-o", out}, 2, "no model file given"},
        {{"animate", "куб.txt", "-o", out, "--frames", "0"}, 2, "--frames takes a whole number"},
        {{"animate", "куб.txt", "-o", out, "--frames", "10001"}, 2, "--frames takes"},
        {{"animate", "куб.txt", "-o", out, "--frames", "3x"}, 2, "--frames takes"},
        {{"animate", "куб.txt", "-o", out, "--frames", "3", "--turn"}, 2, "cannot both"},
        {{"animate", "куб.txt", "-o", out, "--keys", "RUX"}, 2, "not 'X'"},
        {{"animate", "куб.txt", "-o", out, "--loop"}, 2, "unknown option '--loop'"},
        {{"animate", "куб.txt", "октаэдр.txt", "-o", out}, 2, "only one model file"},
        {{"animate", "missing.txt", "-o", out}, 1, "missing.txt: error: cannot open"},
        {{"animate", "куб.txt", "-o", "куб.txt"}, 2, "animate writes GIF only"},
        {{"animate", "куб.txt", "-o", "spin.JPG"}, 2, "does not end in .gif"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args, KYROLANE_SOLIDS_DIR);
        EXPECT_EQ(run.status, c.status) << c.args.back() << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    const CliRun help = Cli({"animate", "--help"}, KYROLANE_SOLIDS_DIR);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: kyrolane-cli animate FILE -o OUT.gif", 0), 0u) << help.out;
}

} // namespace
} // namespace kyrolane

// The command-line conventions of kyrolane-cli, kyrolane-solidgen and the window's
// program: results on standard output, diagnostics on standard error, - as standard
// input, --help and --version, and no guessing at what an argument means.
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kyrolane {
namespace {

using testing::TempDir;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `program` with `args` in `dir`, feeding it `input`; the two streams apart.
ProgramRun Program(const std::string& program, const std::vector<std::string>& args, const TempDir& dir,
            const std::string& input = "") {
    dir.Write("stdin.data", input);
    std::string command = "cd " + Quote(dir.Path().string()) + " && " + Quote(program);
    for (const std::string& arg : args) {
        command += " " + Quote(arg);
    }
    command += " <stdin.data >stdout.data 2>stderr.data";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir.Path() / "stdout.data"),
            Slurp(dir.Path() / "stderr.data")};
}

constexpr const char* Triangle = "3 0 1\n0 0 0\n1 0 0\n0 1 0\n4 3 1 2 3\n";

TEST(Streams, CheckPutsDiagnosticsOnStandardErrorAndSummariesOnStandardOutput) {
    TempDir dir;
    dir.Write("open.txt", Triangle);
    dir.Write("bad.txt", "3 0 1\n0 0 zero\n");
    const ProgramRun run = Program(KYROLANE_CLI, {"check", "open.txt", "bad.txt"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "open.txt: ok, 3 vertices, 1 face, 3 warnings\nbad.txt: 1 error\n");
    EXPECT_EQ(run.err.rfind("open.txt:5:5: warning: open surface: edge 1-2", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("bad.txt:2:5: error: invalid number: vertex 1, z: 'zero' is not a "
                           "number\n"),
              std::string::npos)
        << run.err;
}

TEST(Streams, RenderAndUsageErrorsGoToStandardError) {
    TempDir dir;
    dir.Write("bad.txt", "3 0 1\n0 0 zero\n");
    const ProgramRun failed = Program(KYROLANE_CLI, {"render", "bad.txt", "-o", "bad.png"}, dir);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err.rfind("bad.txt:2:5: error: invalid number", 0), 0u) << failed.err;
    const ProgramRun usage = Program(KYROLANE_CLI, {"check", "--fast"}, dir);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find("unknown option '--fast'"), std::string::npos) << usage.err;
}

TEST(StandardInput, IsTheFileNamedDash) {
    TempDir dir;
    const ProgramRun check = Program(KYROLANE_CLI, {"check", "-"}, dir, "3 0 1\n0 0 0\n1 0 0\n0 1 x\n");
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "<stdin>: 1 error\n");
    EXPECT_EQ(check.err.rfind("<stdin>:4:5: error: invalid number: vertex 3, z", 0), 0u)
        << check.err;

    const ProgramRun render = Program(KYROLANE_CLI, {"render", "-", "-o", "frame.png"}, dir, Triangle);
    ASSERT_EQ(render.status, 0) << render.err;
    const QImage frame((dir.Path() / "frame.png").string().c_str());
    EXPECT_EQ(frame.size(), QSize(600, 400));
    EXPECT_NE(frame.pixel(300, 200), 0xFF7F7FFFu) << "the triangle covers the view centre";

    const ProgramRun twice = Program(KYROLANE_CLI, {"check", "-", "-"}, dir, Triangle);
    EXPECT_EQ(twice.status, 2) << "standard input can be read once";
}

TEST(Versions, EveryProgramAnswersHelpAndVersion) {
    TempDir dir;
    const struct {
        const char* program;
        const char* name;
    } programs[] = {{KYROLANE_CLI, "kyrolane-cli"},
                    {KYROLANE_SOLIDGEN, "kyrolane-solidgen"},
                    {KYROLANE_VIEWER, "kyrolane"}};
    for (const auto& p : programs) {
        const ProgramRun version = Program(p.program, {"--version"}, dir);
        EXPECT_EQ(version.status, 0) << p.name;
        EXPECT_EQ(version.out, std::string(p.name) + " " KYROLANE_VERSION "\n");
        EXPECT_EQ(version.err, "") << "no display is needed";
        const ProgramRun help = Program(p.program, {"--help"}, dir);
        EXPECT_EQ(help.status, 0) << p.name;
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + p.name, 0), 0u) << help.out;
    }
}

TEST(Solidgen, WritesOnlyIntoTheFolderItIsGivenAndRefusesTheRest) {
    TempDir dir;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"out"}, {"--out", "out"}, {"-o"}, {"-o", "out", "extra"}, {"--help2"}}) {
        const ProgramRun run = Program(KYROLANE_SOLIDGEN, args, dir);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().extension(), ".data") << "made " << entry.path();
    }
}

// The toolkit takes its own options (-platform, -style) first, so a refusal comes once
// it has started: here on the offscreen platform.
TEST(Viewer, RefusesWhatItDoesNotKnow) {
    TempDir dir;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--solids"}, {"-style", "fusion", "one.txt", "extra"}}) {
        std::vector<std::string> command{"QT_QPA_PLATFORM=offscreen", KYROLANE_VIEWER};
        command.insert(command.end(), args.begin(), args.end());
        const ProgramRun run = Program("env", command, dir);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(run.err.find("kyrolane --help"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace kyrolane

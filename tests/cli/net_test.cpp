// kyrolane-cli net, judged by other programs: poppler's pdfinfo, pdftotext and pdftoppm
// read the PDF, xmllint the SVG, and the SVG's own coordinates (millimetres) give the
// printed length of an edge.

#include "cli_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace kyrolane {
namespace {

using testing::Cli;
using testing::CliRun;
using testing::Quote;
using testing::Shell;
using testing::TempDir;

const std::string SolidsDir = KYROLANE_SOLIDS_DIR;
const std::string CubeFile = SolidsDir + "/куб.txt";

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct PaperCase {
    const char* Name;
    std::vector<std::string> Options;
    double ShortPoints, LongPoints; // the paper in PDF points
    bool SeveralPages;
};

void PrintTo(const PaperCase& c, std::ostream* out) {
    *out << c.Name;
}

class NetPdf : public ::testing::TestWithParam<PaperCase> {};

// pdfinfo reads the pages and their size, pdftoppm renders every page, and the page
// says the solid's name and edge.
TEST_P(NetPdf, OpensWithPopplerOnItsPaper) {
    const PaperCase& c = GetParam();
    const TempDir dir;
    const std::string pdf = (dir.Path() / "net.pdf").string();
    std::vector<std::string> args{"net", CubeFile, "-o", pdf};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const CliRun run = Cli(args);
    ASSERT_EQ(run.status, 0) << run.out;

    const CliRun info = Shell("pdfinfo " + Quote(pdf));
    ASSERT_EQ(info.status, 0) << info.out;
    std::smatch pages, size;
    ASSERT_TRUE(std::regex_search(info.out, pages, std::regex("Pages: +([0-9]+)"))) << info.out;
    ASSERT_TRUE(std::regex_search(info.out, size, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) << info.out;
    const int pageCount = std::stoi(pages[1]);
    EXPECT_EQ(pageCount > 1, c.SeveralPages) << info.out;
    const double w = std::stod(size[1]), h = std::stod(size[2]);
    EXPECT_NEAR(std::min(w, h), c.ShortPoints, 0.01) << info.out;
    EXPECT_NEAR(std::max(w, h), c.LongPoints, 0.01) << info.out;

    const CliRun render = Shell("pdftoppm -r 10 -png " + Quote(pdf) + " " + Quote((dir.Path() / "page").string()));
    ASSERT_EQ(render.status, 0) << render.out;
    int rendered = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        rendered += entry.path().extension() == ".png" && QImage(QString::fromStdString(entry.path().string())).width() > 0;
    }
    EXPECT_EQ(rendered, pageCount);

    const CliRun text = Shell("pdftotext " + Quote(pdf) + " -");
    EXPECT_NE(text.out.find("«куб» — ребро"), std::string::npos) << text.out;
}

INSTANTIATE_TEST_SUITE_P(Papers, NetPdf,
    ::testing::Values(PaperCase{"A4ByDefault", {}, 595.276, 841.89, false},
                      PaperCase{"A3", {"--paper", "A3"}, 841.89, 1190.55, false},
                      PaperCase{"Letter", {"--paper", "letter", "--no-colour"}, 612, 792, false},
                      PaperCase{"EdgeTooLongForOnePage", {"--edge", "120"}, 595.276, 841.89, true},
                      PaperCase{"NoTabs", {"--no-tabs", "--edge", "30"}, 595.276, 841.89, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The printed edge from the SVG's coordinates, which are millimetres: every side of every
// square of the cube is as long as --edge says, on a well-formed SVG of the paper's size.
TEST(NetSvg, EdgeMeasuresWhatThePageSays) {
    const TempDir dir;
    const std::string svg = (dir.Path() / "net.svg").string();
    ASSERT_EQ(Cli({"net", CubeFile, "-o", svg, "--edge", "50"}).status, 0);
    const CliRun lint = Shell("xmllint --noout " + Quote(svg));
    EXPECT_EQ(lint.status, 0) << lint.out;
    const std::string text = Read(svg);
    EXPECT_TRUE(text.find("width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\"") != std::string::npos ||
                text.find("width=\"297mm\" height=\"210mm\" viewBox=\"0 0 297 210\"") != std::string::npos);
    // The faces are the fills in a palette colour that are not the tabs' grey.
    const std::regex face("fill:rgb\\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\\)[^>]*d=\"M ([^\"]*) Z");
    int squares = 0;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), face); m != std::sregex_iterator(); ++m) {
        if ((*m)[1] == "88" && (*m)[2] == "88") {
            continue;
        }
        std::istringstream d((*m)[4].str());
        std::vector<std::pair<double, double>> corners;
        std::string l;
        double x, y;
        d >> x >> y;
        corners.push_back({x, y});
        while (d >> l >> x >> y) {
            corners.push_back({x, y});
        }
        ASSERT_EQ(corners.size(), 4u) << (*m)[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const auto& [ax, ay] = corners[k];
            const auto& [bx, by] = corners[(k + 1) % 4];
            EXPECT_NEAR(std::hypot(bx - ax, by - ay), 50.0, 0.01);
        }
        ++squares;
    }
    EXPECT_EQ(squares, 6);
    // The same solid gives the same net, to the byte.
    const std::string again = (dir.Path() / "again.svg").string();
    ASSERT_EQ(Cli({"net", CubeFile, "-o", again, "--edge", "50"}).status, 0);
    EXPECT_EQ(Read(again), text);
}

// Rendered by poppler at 5 pixels a millimetre, the cube's faces in its three colours
// cover six squares of 40 mm less the lines and numbers on them: a scale in points
// taken for millimetres, or the other way, would be far off.
TEST(NetPdfScale, FacesCoverTheirAreaWhenRendered) {
    const TempDir dir;
    const std::string pdf = (dir.Path() / "net.pdf").string();
    ASSERT_EQ(Cli({"net", CubeFile, "-o", pdf, "--edge", "40", "--no-tabs"}).status, 0);
    const CliRun render = Shell("pdftoppm -r 127 -png -singlefile " + Quote(pdf) + " " +
                                Quote((dir.Path() / "page").string()));
    ASSERT_EQ(render.status, 0) << render.out;
    const QImage page(QString::fromStdString((dir.Path() / "page.png").string()));
    ASSERT_FALSE(page.isNull());
    long coloured = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Saturated pixels: the faces' red, yellow and dark red, not the black, white
            // or grey of lines, paper and text.
            coloured += c.saturation() > 200 && c.value() > 100;
        }
    }
    const double squareMm = coloured / 25.0 / 6;
    EXPECT_NEAR(squareMm, 1600.0, 1600.0 * 0.04) << coloured;
}

struct Refusal {
    const char* Name;
    std::vector<std::string> Args;
    int Status;
    const char* Words;
};

void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.Name;
}

class NetRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(NetRefusal, SaysWhyAndWritesNothing) {
    const TempDir dir;
    std::vector<std::string> args{"net"};
    for (const std::string& arg : GetParam().Args) {
        args.push_back(arg == "SOLIDS" ? SolidsDir : arg);
    }
    const CliRun run = Cli(args, dir.Path().string());
    EXPECT_EQ(run.status, GetParam().Status) << run.out;
    EXPECT_NE(run.out.find(GetParam().Words), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "net.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Cases, NetRefusal,
    ::testing::Values(
        Refusal{"StarSolid", {SolidsDir + "/звездчатый икосаэдр.txt", "-o", "net.pdf"}, 1, "error: not convex: face 1"},
        Refusal{"MissingFile", {"нет.txt", "-o", "net.pdf"}, 1, "cannot open"},
        Refusal{"UnknownPaper", {CubeFile, "-o", "net.pdf", "--paper", "B5"}, 2, "--paper takes A4, A3 or letter"},
        Refusal{"EdgeNotANumber", {CubeFile, "-o", "net.pdf", "--edge", "40mm"}, 2, "--edge takes"},
        Refusal{"PictureName", {CubeFile, "-o", "net.png"}, 2, "does not end in .pdf or .svg"},
        Refusal{"NoOutput", {CubeFile}, 2, "no output file"},
        Refusal{"FaceLargerThanThePaper", {CubeFile, "-o", "net.pdf", "--edge", "300"}, 1, "does not fit the paper"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Never over the model: a name that is the model file itself is refused and the model
// stays as it was.
TEST(NetOutput, NeverOverTheModel) {
    const TempDir dir;
    const std::string model = (dir.Path() / "cube.pdf").string();
    std::filesystem::copy_file(CubeFile, model);
    const CliRun run = Cli({"net", model, "-o", model});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("cannot write"), std::string::npos) << run.out;
    EXPECT_EQ(Read(model), Read(CubeFile));
}

} // namespace
} // namespace kyrolane

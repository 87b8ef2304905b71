// Every solid of the list spinning, its frames shown in a window the size of the picture
// box's client area, 581 x 397, which cuts off the frame's right and bottom: each is the
// top-left corner of the same frame copied to a window of the frame's size.

#include "app/solids.h"
#include "app/viewer.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "tests/render/image_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kyrolane {
namespace {

// A viewer spinning one solid into a window of its own.
struct Shown {
    Gdi gdi;
    ImageTarget picture;
    DrawingSurface surface;
    Viewer viewer;

    Shown(int width, int height, const std::string& path) : picture(width, height) {
        CreateSurface(gdi, surface, gdi.CreateWindowTarget(picture));
        viewer.SetModelPath(path);
        viewer.Start();
        for (const ArrowKey key : {ArrowKey::Right, ArrowKey::Right, ArrowKey::Up}) {
            viewer.KeyDown(key);
        }
    }
    ~Shown() { ReleaseSurface(gdi, surface); }
};

class PictureBox : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PictureBox, ShowsTheTopLeftCornerOfEveryFrame) {
    const std::string file = std::string(SolidNames[GetParam()]) + ".txt";
    const std::string path = (std::filesystem::path(KYROLANE_SOLIDS_DIR) /
                              std::filesystem::path(std::u8string(file.begin(), file.end())))
                                 .string();
    auto whole = std::make_unique<Shown>(FrameWidth, FrameHeight, path);
    auto box = std::make_unique<Shown>(581, 397, path);
    for (int tick = 1; tick <= 30; ++tick) {
        whole->viewer.Tick(whole->gdi, whole->surface);
        box->viewer.Tick(box->gdi, box->surface);
        ASSERT_TRUE(testing::SameImage(box->picture, testing::Crop(whole->picture, 0, 0, 581, 397),
                                       "tick" + std::to_string(tick)));
    }
}

// Test names in ASCII: the solid's place in the list.
INSTANTIATE_TEST_SUITE_P(Solids, PictureBox,
                         ::testing::Range<std::size_t>(0, SolidNames.size()),
                         [](const auto& info) { return "Solid" + std::to_string(info.param + 1); });

} // namespace
} // namespace kyrolane

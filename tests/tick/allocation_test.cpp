// Counts heap allocations while the viewer ticks. The counting operator new is linked
// into this test binary only, so the count covers everything a tick does, the drawing
// layer and the frame renderer included.

#include "app/viewer.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "tests/support/counting_new.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace kyrolane {
namespace {

struct Screen {
    Gdi gdi;
    ImageTarget picture{FrameWidth, FrameHeight};
    DrawingSurface surface;

    Screen() { CreateSurface(gdi, surface, gdi.CreateWindowTarget(picture)); }
    ~Screen() { Release(); }
    void Release() {
        if (!released) {
            ReleaseSurface(gdi, surface);
            released = true;
        }
    }

private:
    bool released = false;
};

// The model files of the list (whole faces in fixed tables) and the OFF files of the
// tests (meshes with their painting order).
TEST(Tick, AllocatesNothingOnceTheSurfaceExists) {
    std::vector<std::filesystem::directory_entry> files;
    for (const char* folder : {KYROLANE_SOLIDS_DIR, KYROLANE_TEST_DATA_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry);
        }
    }
    for (const auto& entry : files) {
        auto screen = std::make_unique<Screen>();
        auto viewer = std::make_unique<Viewer>();
        viewer->SetModelPath(entry.path().string());
        viewer->Start();
        viewer->KeyDown(ArrowKey::Up);
        viewer->KeyDown(ArrowKey::Left);
        viewer->KeyDown(ArrowKey::Left);
        const long before = testing::HeapAllocations();
        for (int tick = 0; tick < 100; ++tick) {
            viewer->Tick(screen->gdi, screen->surface);
        }
        EXPECT_EQ(testing::HeapAllocations() - before, 0) << entry.path().filename();
        EXPECT_EQ(screen->picture.Changes(), 100);
    }
    EXPECT_GE(files.size(), 25u + 12u);
}

// A solid that does not turn is painted once: later ticks would paint the same pixels,
// so they leave the buffer and the picture as they are. A key press that turns it, or a
// new Start, paints again, and the picture then is what a fresh picture shows after one
// tick at the same pose. A listed solid's model file and an OFF mesh alike.
struct StillCase {
    const char* Name;
    std::string File;
    bool Mesh;
};
void PrintTo(const StillCase& c, std::ostream* out) {
    *out << c.Name;
}

class StillTick : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillTick, PaintsOnceAndTheFrameStaysExact) {
    const StillCase& still = GetParam();
    auto screen = std::make_unique<Screen>();
    auto viewer = std::make_unique<Viewer>();
    viewer->SetModelPath(still.File);
    viewer->Start();
    ASSERT_EQ(std::holds_alternative<MeshScene>(viewer->Shown()), still.Mesh);
    for (int tick = 0; tick < 20; ++tick) {
        viewer->Tick(screen->gdi, screen->surface);
    }
    EXPECT_EQ(screen->picture.Changes(), 1) << "ticks of a still solid";
    viewer->KeyDown(ArrowKey::Up);
    viewer->Tick(screen->gdi, screen->surface);
    viewer->KeyDown(ArrowKey::Down);
    for (int tick = 0; tick < 5; ++tick) {
        viewer->Tick(screen->gdi, screen->surface);
    }
    EXPECT_EQ(screen->picture.Changes(), 2) << "a tick that turns it; none of the still ones after";

    // Up and Down leave the spin still again, one tick's turn on: a fresh viewer's one
    // tick with Up pressed, on a fresh picture, where no tick can find its own last frame.
    auto fresh = std::make_unique<Screen>();
    auto once = std::make_unique<Viewer>();
    once->SetModelPath(still.File);
    once->Start();
    once->KeyDown(ArrowKey::Up);
    once->Tick(fresh->gdi, fresh->surface);
    for (int y = 0; y < FrameHeight; ++y) {
        ASSERT_TRUE(std::equal(screen->picture.Row(y), screen->picture.Row(y) + FrameWidth,
                               fresh->picture.Row(y)))
            << "row " << y;
    }
    viewer->Start();
    viewer->Tick(screen->gdi, screen->surface);
    EXPECT_EQ(screen->picture.Changes(), 3) << "a new Start paints its first tick";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, StillTick,
    ::testing::Values(
        StillCase{"ModelFile", std::string(KYROLANE_SOLIDS_DIR) + "/усеченный икосаэдр.txt", false},
        StillCase{"Mesh", std::string(KYROLANE_TEST_DATA_DIR) + "/cuboctahedron.off", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Start, AllocatesNothingButTheErrorOfAFailure) {
    auto viewer = std::make_unique<Viewer>();
    viewer->Choose(std::string(KYROLANE_SOLIDS_DIR) + "/куб");
    viewer->Start();
    const long before = testing::HeapAllocations();
    viewer->Start();
    EXPECT_EQ(testing::HeapAllocations() - before, 0) << "a second Start reuses the scratch scene";
}

TEST(Frames, LeaveNoDrawingObjectAlive) {
    auto screen = std::make_unique<Screen>();
    auto viewer = std::make_unique<Viewer>();
    viewer->Choose(std::string(KYROLANE_SOLIDS_DIR) + "/усеченный икосаэдр");
    viewer->Start();
    viewer->KeyDown(ArrowKey::Right);
    screen->gdi.ResetPeaks();
    for (int frame = 0; frame < 10000; ++frame) {
        viewer->Tick(screen->gdi, screen->surface);
        ASSERT_EQ(screen->gdi.LiveObjects(ObjectKind::Brush), 0) << "frame " << frame;
        ASSERT_EQ(screen->gdi.LiveObjects(ObjectKind::Pen), 0) << "frame " << frame;
    }
    EXPECT_EQ(screen->gdi.PeakLiveObjects(ObjectKind::Brush), 1);
    EXPECT_EQ(screen->gdi.PeakLiveObjects(ObjectKind::Pen), 1);
    screen->Release();
    for (ObjectKind kind : {ObjectKind::Bitmap, ObjectKind::Brush, ObjectKind::Pen}) {
        EXPECT_EQ(screen->gdi.LiveObjects(kind), 0);
    }
    EXPECT_EQ(screen->gdi.LiveDCs(), 0);
}

} // namespace
} // namespace kyrolane

// The spin recorded on a copy of the viewer: giflib decodes it to the very frames the
// viewer's own ticks paint, the viewer it came from is untouched, a full turn brings the
// solid back to its pose.
#include "app/spin_recording.h"
#include "app/solids.h"
#include "base/error.h"
#include "model/rotate_model.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "tests/support/gif_decoder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kyrolane {
namespace {

constexpr double Step = 3.14159 / 200;

std::unique_ptr<Viewer> Started(const std::string& path, const std::string& keys) {
    auto viewer = std::make_unique<Viewer>();
    viewer->SetModelPath(path);
    viewer->Start();
    for (char key : keys) {
        viewer->KeyDown(key == 'U'   ? ArrowKey::Up
                        : key == 'D' ? ArrowKey::Down
                        : key == 'L' ? ArrowKey::Left
                                     : ArrowKey::Right);
    }
    return viewer;
}

// The back buffer after each of `frames` ticks of a viewer of its own.
std::vector<std::vector<std::uint32_t>> TickedFrames(Viewer viewer, int frames) {
    auto gdi = std::make_unique<Gdi>();
    ImageTarget picture(FrameWidth, FrameHeight);
    DrawingSurface surface;
    const WindowHandle window = gdi->CreateWindowTarget(picture);
    CreateSurface(*gdi, surface, window);
    std::vector<std::vector<std::uint32_t>> out;
    for (int k = 0; k < frames; ++k) {
        viewer.Tick(*gdi, surface);
        std::vector<std::uint32_t> frame;
        for (int y = 0; y < FrameHeight; ++y) {
            const std::uint32_t* row = gdi->BitmapRow(surface.BufferBitmap, y);
            frame.insert(frame.end(), row, row + FrameWidth);
        }
        out.push_back(std::move(frame));
    }
    ReleaseSurface(*gdi, surface);
    return out;
}

std::string SolidPath(const char* name) {
    return std::string(KYROLANE_SOLIDS_DIR) + "/" + name + ".txt";
}

TEST(RecordSpin, DecodesToTheFramesOfTheViewersTicksAndLeavesTheViewerAlone) {
    for (const char* solid : {SolidNames[4], SolidNames[16], SolidNames[24]}) {
        SCOPED_TRACE(solid);
        const auto viewer = Started(SolidPath(solid), "RRRUDLU");
        const auto before = std::make_unique<Viewer>(*viewer);
        const auto gif = RecordSpin(*viewer, 24);
        ASSERT_TRUE(gif.has_value());
        EXPECT_TRUE(viewer->ShownModelFile().Store == before->ShownModelFile().Store);
        EXPECT_TRUE(viewer->ShownModelFile().Order == before->ShownModelFile().Order);
        EXPECT_EQ(viewer->RateX(), before->RateX());
        EXPECT_EQ(viewer->RateY(), before->RateY());
        const testing::DecodedGif decoded = testing::DecodeGif(*gif);
        ASSERT_EQ(decoded.Error, "");
        ASSERT_EQ(decoded.Frames.size(), 24u);
        const auto expected = TickedFrames(*before, 24);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            ASSERT_TRUE(decoded.Frames[k].Picture == expected[k]) << "frame " << k + 1;
        }
    }
}

// A mesh's frame has boxes of its own for where it painted.
TEST(RecordSpin, AMeshDecodesToTheFramesOfItsTicks) {
    const auto viewer =
        Started(std::string(KYROLANE_TEST_DATA_DIR) + "/cuboctahedron.off", "RRRRUUD");
    const auto gif = RecordSpin(*viewer, 16);
    ASSERT_TRUE(gif.has_value());
    const testing::DecodedGif decoded = testing::DecodeGif(*gif);
    ASSERT_EQ(decoded.Error, "");
    ASSERT_EQ(decoded.Frames.size(), 16u);
    const auto expected = TickedFrames(*viewer, 16);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_TRUE(decoded.Frames[k].Picture == expected[k]) << "frame " << k + 1;
    }
}

TEST(RecordSpin, ProgressSeesEveryFrameAndCanCancel) {
    const auto viewer = Started(SolidPath(SolidNames[4]), "R");
    std::vector<int> seen;
    const auto cancelled = RecordSpin(*viewer, 10, [&](int done, int frames) {
        EXPECT_EQ(frames, 10);
        seen.push_back(done);
        return done < 3;
    });
    EXPECT_FALSE(cancelled.has_value());
    EXPECT_EQ(seen, (std::vector{1, 2, 3}));
}

TEST(RecordSpin, ATickThatFailsIsThrownWithTheFile) {
    // Vertex 1 far out in x: fine standing still, but some twenty ticks of a turn about Y
    // bring its depth near enough to 1e308 that the face's depth sum overflows.
    testing::TempDir dir;
    const std::string path = dir.Write("far.txt", "2 0 1\n1e308 0 0\n-1e308 0 0\n1 4 1 1 2 2\n");
    const auto viewer = Started(path, "");
    ASSERT_TRUE(RecordSpin(*viewer, 3).has_value());
    viewer->KeyDown(ArrowKey::Right);
    try {
        static_cast<void>(RecordSpin(*viewer, 40));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Place().File, path);
    }
}

// How far the solid's vertices stand from where they started after `ticks` turns.
double Drift(const ModelStore& start, double rateX, double rateY, int ticks) {
    ModelStore store = start;
    for (int t = 0; t < ticks; ++t) {
        RotateModel(store, rateX, rateY);
    }
    double most = 0.0;
    for (int v = 1; v <= store.VertexCount; ++v) {
        const Vertex& a = store.Vertices[v];
        const Vertex& b = start.Vertices[v];
        most = std::max(most, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
    }
    return most;
}

TEST(TurnFrames, AFullTurnBringsTheSolidBackToItsPose) {
    ModelStore unit;
    unit.VertexCount = 3;
    unit.Vertices[1] = {1, 0, 0};
    unit.Vertices[2] = {0, 1, 0};
    unit.Vertices[3] = {0, 0, 1};
    struct Spin {
        int stepsX;
        int stepsY;
        int frames; // -1: only checked against the pose
    };
    const Spin spins[] = {
        {0, 1, 400}, {0, -1, 400}, {2, 0, 200}, {0, 5, 80}, {1, 1, -1}, {-3, 2, -1}, {7, -4, -1},
        {100, 0, 4}, {0, 200, 2},
    };
    for (const Spin& spin : spins) {
        const double rateX = spin.stepsX * Step;
        const double rateY = spin.stepsY * Step;
        const int frames = TurnFrames(rateX, rateY);
        SCOPED_TRACE(std::to_string(spin.stepsX) + " x " + std::to_string(spin.stepsY));
        if (spin.frames > 0) {
            EXPECT_EQ(frames, spin.frames);
        }
        // Back to the nearest tick (within half of one tick's travel), and far from it half-way.
        const double oneTick = Drift(unit, rateX, rateY, 1);
        EXPECT_LE(Drift(unit, rateX, rateY, frames), 0.5 * oneTick + 1e-9);
        if (frames >= 4) {
            EXPECT_GT(Drift(unit, rateX, rateY, frames / 2), 1.0);
        }
    }
}

TEST(TurnFrames, StillOrTooSlowToTurn) {
    EXPECT_EQ(TurnFrames(0.0, 0.0), StillFrames);
    EXPECT_EQ(TurnFrames(1e-12, 0.0), StillFrames);
    // Almost a whole turn a tick looks like a creep: capped.
    EXPECT_EQ(TurnFrames(400 * Step, 0.0), MostTurnFrames);
    EXPECT_EQ(TurnFrames(Step / 3, Step / 3), MostTurnFrames);
}

} // namespace
} // namespace kyrolane

// Meshes that no order of whole faces paints right, each turned through the poses of the
// listed solids' sweep and painted by its painting order: no frame has more wrong pixels,
// away from the edges, than 50 or a thousandth of the solid, whichever is more, against a
// depth-buffer picture of the mesh's own faces, and no pixel centre is painted over a
// nearer piece by the pieces' exact depths. A mesh of faces smaller than a pixel is
// checked right although its pixels cannot match the picture's.

#include "app/viewer.h"
#include "app/visible_check.h"
#include "model/paint_order.h"
#include "model/view.h"
#include "render/depth_truth.h"
#include "render/gdi_layer.h"
#include "render/mesh_frame.h"
#include "tests/app/sweep_poses.h"
#include "tests/render/image_check.h"
#include "tests/support/mesh_cases.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace kyrolane {
namespace {

// A window, its drawing surface and the truth beside it.
struct Pictures {
    Pictures() : window(gdi.CreateWindowTarget(frame)) { CreateSurface(gdi, surface, window); }
    ~Pictures() {
        ReleaseSurface(gdi, surface);
        gdi.DestroyWindowTarget(window);
    }

    Gdi gdi;
    ImageTarget frame{FrameWidth, FrameHeight};
    ImageTarget truth{FrameWidth, FrameHeight};
    WindowHandle window;
    DrawingSurface surface;
};

std::string Describe(const Pose& pose) {
    return "--keys '" + pose.Keys + "' --ticks " + std::to_string(pose.Ticks);
}

class MeshSweep : public ::testing::TestWithParam<testing::MeshCase> {};

TEST_P(MeshSweep, NoFramePaintsAFaceOverANearerOne) {
    Mesh mesh = GetParam().Shape;
    const double viewScale = ViewFitPixels / testing::Circumradius(mesh);
    const PaintOrder order = PaintOrder::Build(mesh);
    MeshFrame meshFrame;
    meshFrame.Prepare(order, mesh.Vertices.size());
    auto pictures = std::make_unique<Pictures>();
    int worst = -1;
    Pose worstPose;
    for (const Pose& pose : SweepPoses()) {
        const std::vector<Vertex> turned = Turned(mesh.Vertices, pose);
        DrawMeshFrame(pictures->gdi, pictures->surface, meshFrame, turned, order, viewScale);
        const int area =
            PaintDepthTruth(mesh, turned, viewScale, ViewCentreX, ViewCentreY, pictures->truth);
        EXPECT_GT(area, 10000) << Describe(pose) << ": the solid is missing";
        const int wrong = WrongInteriorPixels(pictures->frame, pictures->truth);
        const int most = std::max(MostWrongPixels, area / 1000);
        EXPECT_LE(wrong, most) << Describe(pose) << ": " << wrong << " wrong pixels of " << area;
        const std::vector<std::uint8_t> over =
            PaintedOverNearer(turned, order, meshFrame.Order, viewScale);
        EXPECT_EQ(std::count(over.begin(), over.end(), 1), 0)
            << Describe(pose) << ": pixel centres painted over nearer pieces";
        if (wrong > most && wrong > worst) {
            worst = wrong;
            worstPose = pose;
        }
    }
    if (worst >= 0) {
        // The worst frame and where it differs from the depth buffer, as pictures.
        const std::vector<Vertex> turned = Turned(mesh.Vertices, worstPose);
        DrawMeshFrame(pictures->gdi, pictures->surface, meshFrame, turned, order, viewScale);
        PaintDepthTruth(mesh, turned, viewScale, ViewCentreX, ViewCentreY, pictures->truth);
        EXPECT_TRUE(testing::SameImage(pictures->frame, pictures->truth, "worst"));
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshSweep, ::testing::ValuesIn(testing::HardMeshes()),
                         [](const auto& info) { return info.param.Name; });

TEST(PaintedOverNearer, FindsTheOrderReversed) {
    Mesh mesh = testing::StellaOctangula();
    const double viewScale = ViewFitPixels / testing::Circumradius(mesh);
    const PaintOrder order = PaintOrder::Build(mesh);
    const std::vector<Vertex> turned = Turned(mesh.Vertices, Pose{"RRU", 7});
    std::vector<std::int32_t> backToFront(order.Pieces().size());
    order.BackToFront(turned, backToFront);
    std::reverse(backToFront.begin(), backToFront.end());
    const std::vector<std::uint8_t> over = PaintedOverNearer(turned, order, backToFront, viewScale);
    EXPECT_GT(std::count(over.begin(), over.end(), 1), 10000);
}

// A sphere of `rings` bands of `around` triangle pairs, as an OFF file.
std::string FineSphere(int rings, int around) {
    std::string vertices;
    const auto vertex = [&](double theta, double phi) {
        vertices += std::to_string(std::sin(theta) * std::cos(phi)) + ' ' +
                    std::to_string(std::sin(theta) * std::sin(phi)) + ' ' +
                    std::to_string(std::cos(theta)) + '\n';
    };
    vertex(0.0, 0.0);
    for (int i = 1; i < rings; ++i) {
        for (int j = 0; j < around; ++j) {
            vertex(std::numbers::pi * i / rings, 2 * std::numbers::pi * j / around);
        }
    }
    vertex(std::numbers::pi, 0.0);
    const int south = 1 + (rings - 1) * around;
    const auto at = [&](int ring, int j) { return 1 + (ring - 1) * around + j % around; };
    std::string faces;
    int count = 0;
    const auto face = [&](int a, int b, int c) {
        faces +=
            "3 " + std::to_string(a) + ' ' + std::to_string(b) + ' ' + std::to_string(c) + '\n';
        ++count;
    };
    for (int j = 0; j < around; ++j) {
        face(0, at(1, j + 1), at(1, j));
        face(south, at(rings - 1, j), at(rings - 1, j + 1));
        for (int i = 1; i + 1 < rings; ++i) {
            face(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            face(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return "OFF\n" + std::to_string(south + 1) + ' ' + std::to_string(count) + " 0\n" + vertices +
           faces;
}

TEST(VisibleCheck, FacesSmallerThanAPixelInTheRightOrderPass) {
    const testing::TempDir folder;
    const std::string path = folder.Write("sphere.off", FineSphere(90, 180));
    const std::vector<Pose> poses = AuthorCheckPoses();
    std::vector<PoseResult> results;
    ASSERT_NO_THROW(results = CheckVisibleSurfaces(path, poses));
    for (const PoseResult& result : results) {
        EXPECT_FALSE(result.Wrong()) << Describe(result.At) << ": " << result.WrongPixels;
    }
    // The fixture shows the fault: its pixels alone differ from the depth buffer's inside.
    int mostByPixels = 0;
    for (const Pose& pose : poses) {
        if (mostByPixels > MostWrongPixels) {
            break;
        }
        const PosePictures pictures = PicturesAt(path, pose);
        mostByPixels = std::max(mostByPixels, WrongInteriorPixels(pictures.Frame, pictures.Truth));
    }
    EXPECT_GT(mostByPixels, MostWrongPixels);
}

} // namespace
} // namespace kyrolane

// Every solid of the list spinning. Its real frames, drawn into the deferred bitmap and
// copied to a window, are what painting the same polygons straight onto a window shows;
// and shown in a window the size of the picture box's client area, 581 x 397, which cuts
// off the frame's right and bottom, each is the top-left corner of the same frame copied
// to a window of the frame's size; and what each tick reports written holds all it changed.

#include "app/solids.h"
#include "app/viewer.h"
#include "model/view.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "render/palette.h"
#include "tests/render/image_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

std::string SolidPath(std::size_t solid) {
    const std::string file = std::string(SolidNames[solid]) + ".txt";
    return (std::filesystem::path(KYROLANE_SOLIDS_DIR) /
            std::filesystem::path(std::u8string(file.begin(), file.end())))
        .string();
}

// The frame's shapes painted straight onto a window, with nothing kept: the background
// Rectangle, then each face's Polygon in draw order, through the same vertex pixels, each
// with a brush and a pen of its colour.
ImageTarget PaintedStraight(const ModelFileScene& scene) {
    Gdi gdi;
    ImageTarget window(FrameWidth, FrameHeight, PixelOf({1, 2, 3}));
    const WindowHandle handle = gdi.CreateWindowTarget(window);
    const DcHandle dc = gdi.GetDC(handle);
    const auto paint = [&](Colour fill, Colour line, const auto& draw) {
        const BrushHandle brush = gdi.CreateSolidBrush(fill);
        const PenHandle pen = gdi.CreatePen(PS_SOLID, 1, line);
        const ObjectHandle oldBrush = gdi.SelectObject(dc, brush);
        const ObjectHandle oldPen = gdi.SelectObject(dc, pen);
        draw();
        static_cast<void>(gdi.SelectObject(dc, oldBrush));
        static_cast<void>(gdi.SelectObject(dc, oldPen));
        static_cast<void>(gdi.DeleteObject(brush));
        static_cast<void>(gdi.DeleteObject(pen));
    };
    paint(BackgroundFill, BackgroundBorder,
          [&] { EXPECT_TRUE(gdi.Rectangle(dc, 0, 0, FrameWidth, FrameHeight)); });
    const ModelStore& store = scene.Store;
    for (int p = 1; p <= store.FaceCount; ++p) {
        const Face& face = store.Faces[scene.Order.DrawOrder[p]];
        std::vector<Point> points;
        for (int j = 1; j <= face.Count; ++j) {
            const Vertex& v = store.Vertices[face.Index[j]];
            points.push_back(
                {ViewPixelX(scene.Order.ViewScale, v.x), ViewPixelY(scene.Order.ViewScale, v.y)});
        }
        const Colour colour = PaletteColour(static_cast<std::int16_t>(face.Colour));
        paint(colour, colour, [&] {
            EXPECT_TRUE(gdi.Polygon(dc, points.data(), static_cast<int>(points.size())));
        });
    }
    static_cast<void>(gdi.ReleaseDC(handle, dc));
    gdi.DestroyWindowTarget(handle);
    return window;
}

class DeferredFrame : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DeferredFrame, ShowsWhatPaintingItsPolygonsStraightOntoAWindowShows) {
    auto shown = std::make_unique<Shown>(FrameWidth, FrameHeight, SolidPath(GetParam()));
    for (int tick = 1; tick <= 30; ++tick) {
        shown->viewer.Tick(shown->gdi, shown->surface);
        ASSERT_TRUE(testing::SameImage(shown->picture, PaintedStraight(shown->viewer.ShownModelFile()),
                                       "tick" + std::to_string(tick)));
    }
}

class PictureBox : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PictureBox, ShowsTheTopLeftCornerOfEveryFrame) {
    const std::string path = SolidPath(GetParam());
    auto whole = std::make_unique<Shown>(FrameWidth, FrameHeight, path);
    auto box = std::make_unique<Shown>(581, 397, path);
    for (int tick = 1; tick <= 30; ++tick) {
        whole->viewer.Tick(whole->gdi, whole->surface);
        box->viewer.Tick(box->gdi, box->surface);
        ASSERT_TRUE(testing::SameImage(box->picture, testing::Crop(whole->picture, 0, 0, 581, 397),
                                       "tick" + std::to_string(tick)));
    }
}

// The toolkit repaints only what a tick's copy reports written, so that must hold every
// pixel the tick changed; and a turning solid's tick writes less than the whole picture.
class RepaintedPart : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RepaintedPart, HoldsEveryPixelATickChanges) {
    auto shown = std::make_unique<Shown>(581, 397, SolidPath(GetParam()));
    for (int tick = 1; tick <= 30; ++tick) {
        const ImageTarget before = shown->picture;
        shown->viewer.Tick(shown->gdi, shown->surface);
        const Rect written = shown->picture.LastWritten();
        if (tick > 1) {
            EXPECT_LT((written.Right - written.Left) * (written.Bottom - written.Top), 581 * 397)
                << "tick " << tick;
        }
        for (int y = 0; y < 397; ++y) {
            const std::uint32_t* now = shown->picture.Row(y);
            const std::uint32_t* was = before.Row(y);
            const bool crossed = y >= written.Top && y < written.Bottom;
            // The row's pixels outside the rectangle: all of them where it does not cross it.
            const int left = crossed ? written.Left : 581;
            const int right = crossed ? written.Right : 581;
            const auto differs = [&](int from, int to) {
                return std::mismatch(now + from, now + to, was + from).first - now;
            };
            for (const auto& [from, to] : {std::pair{0, left}, std::pair{right, 581}}) {
                const long x = differs(from, to);
                ASSERT_EQ(x, to) << "tick " << tick << " changed (" << x << ", " << y
                                 << ") outside (" << written.Left << ", " << written.Top
                                 << ") - (" << written.Right << ", " << written.Bottom << ")";
            }
        }
    }
}

// Test names in ASCII: the solid's place in the list.
INSTANTIATE_TEST_SUITE_P(Solids, DeferredFrame, ::testing::Range<std::size_t>(0, SolidNames.size()),
                         [](const auto& info) { return "Solid" + std::to_string(info.param + 1); });
INSTANTIATE_TEST_SUITE_P(Solids, PictureBox, ::testing::Range<std::size_t>(0, SolidNames.size()),
                         [](const auto& info) { return "Solid" + std::to_string(info.param + 1); });
INSTANTIATE_TEST_SUITE_P(Solids, RepaintedPart, ::testing::Range<std::size_t>(0, SolidNames.size()),
                         [](const auto& info) { return "Solid" + std::to_string(info.param + 1); });

} // namespace
} // namespace kyrolane

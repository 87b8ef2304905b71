#include "visible_check.h"

#include "model/fit_model.h"
#include "model/view.h"
#include "render/depth_truth.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace kyrolane {

namespace {

constexpr const char* PoseKeys = "UDLR";

// The picture that the viewer's back buffer is copied to, and the truth beside it.
struct Pictures {
    Pictures()
        : gdi(std::make_unique<Gdi>()),
          frame(std::make_unique<ImageTarget>(FrameWidth, FrameHeight)),
          truth(std::make_unique<ImageTarget>(FrameWidth, FrameHeight)),
          window(gdi->CreateWindowTarget(*frame)) {
        CreateSurface(*gdi, surface, window);
    }
    ~Pictures() {
        ReleaseSurface(*gdi, surface);
        gdi->DestroyWindowTarget(window);
    }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    std::unique_ptr<Gdi> gdi;
    std::unique_ptr<ImageTarget> frame;
    std::unique_ptr<ImageTarget> truth;
    WindowHandle window;
    DrawingSurface surface;
};

PoseResult Compare(const Viewer& viewer, const Pose& pose, Pictures& pictures) {
    PoseResult result{pose};
    result.SolidArea = PaintTruth(viewer.Shown(), *pictures.truth);
    if (const auto* mesh = std::get_if<MeshScene>(&viewer.Shown())) {
        // Only where the order is wrong, too: a mesh of faces smaller than a pixel cannot
        // match the depth buffer pixel for pixel even in the right order.
        const std::vector<std::uint8_t> over = PaintedOverNearer(
            mesh->Solid.Vertices, mesh->Order, mesh->Frame.Order, mesh->ViewScale);
        result.WrongPixels = WrongInteriorPixels(*pictures.frame, *pictures.truth, over);
    } else {
        result.WrongPixels = WrongInteriorPixels(*pictures.frame, *pictures.truth);
    }
    return result;
}

// One run: the keys of `poses[first]`, then ticks up to the last pose with those keys.
void Run(const Viewer& started, std::span<const Pose> poses, std::size_t first, Pictures& pictures,
         std::vector<PoseResult>& results) {
    const std::string& keys = poses[first].Keys;
    int last = 0;
    for (std::size_t i = first; i < poses.size(); ++i) {
        last = poses[i].Keys == keys ? std::max(last, poses[i].Ticks) : last;
    }
    auto viewer = std::make_unique<Viewer>(started);
    for (char key : keys) {
        viewer->KeyDown(ArrowKeyOfLetter(key));
    }
    const auto looked = [&](int tick) {
        return std::any_of(poses.begin() + static_cast<long>(first), poses.end(),
                           [&](const Pose& p) { return p.Keys == keys && p.Ticks == tick; });
    };
    for (int tick = 1; tick <= last; ++tick) {
        // Only the frames that are compared are painted: the others cost most of the run.
        if (!looked(tick)) {
            viewer->TickUnpainted(pictures.surface);
            continue;
        }
        viewer->Tick(*pictures.gdi, pictures.surface);
        for (std::size_t i = first; i < poses.size(); ++i) {
            if (poses[i].Keys == keys && poses[i].Ticks == tick) {
                results[i] = Compare(*viewer, poses[i], pictures);
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> PaintedOverNearer(std::span<const Vertex> turned, const PaintOrder& order,
                                            std::span<const std::int32_t> backToFront,
                                            double viewScale) {
    constexpr double Behind = 1e-7 * FittedRadius;
    constexpr double Nowhere = -std::numeric_limits<double>::infinity();
    constexpr std::size_t Pixels = std::size_t{FrameWidth} * FrameHeight;
    std::vector<double> last(Pixels, Nowhere);
    std::vector<double> nearest(Pixels, Nowhere);
    struct Corner {
        double x, y, z;
    };
    std::vector<Corner> corners;
    // Depths by the triangles of a fan from the first corner, each point's depth the mean
    // of its triangle's corners weighted by where it lies: it stays between the corners'
    // depths where a piece seen nearly edge-on, or not quite flat, would make its plane's
    // depth swing far.
    const auto cover = [&](const Corner& a, const Corner& b, const Corner& c) {
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0.0) {
            return;
        }
        const int x0 = std::max(0, static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}))));
        const int x1 =
            std::min(FrameWidth - 1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}))));
        const int y1 =
            std::min(FrameHeight - 1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double wa = ((b.x - x) * (c.y - y) - (b.y - y) * (c.x - x)) / area;
                const double wb = ((c.x - x) * (a.y - y) - (c.y - y) * (a.x - x)) / area;
                const double wc = 1.0 - wa - wb;
                // A centre on a side (or the fan's inner diagonal) counts once at most.
                if (wa <= 0.0 || wb < 0.0 || wc <= 0.0) {
                    continue;
                }
                const double depth = wa * a.z + wb * b.z + wc * c.z;
                const std::size_t at =
                    static_cast<std::size_t>(y) * FrameWidth + static_cast<std::size_t>(x);
                last[at] = depth;
                nearest[at] = std::max(nearest[at], depth);
            }
        }
    };
    for (const std::int32_t p : backToFront.first(order.Pieces().size())) {
        const PaintPiece& piece = order.Pieces()[static_cast<std::size_t>(p)];
        corners.clear();
        for (std::int32_t k = 0; k < piece.Count; ++k) {
            const Vertex& v = turned[static_cast<std::size_t>(
                order.Corners()[static_cast<std::size_t>(piece.First + k)])];
            corners.push_back({ViewCentreX + viewScale * v.x, ViewCentreY + viewScale * v.y, v.z});
        }
        for (std::size_t k = 2; k < corners.size(); ++k) {
            cover(corners[0], corners[k - 1], corners[k]);
        }
    }
    std::vector<std::uint8_t> over(Pixels, 0);
    for (std::size_t at = 0; at < Pixels; ++at) {
        over[at] = nearest[at] - last[at] > Behind ? 1 : 0;
    }
    return over;
}

int PaintTruth(const Scene& scene, ImageTarget& image) {
    if (const auto* table = std::get_if<ModelFileScene>(&scene)) {
        return PaintDepthTruth(table->Store, table->Order.ViewScale, ViewCentreX, ViewCentreY,
                               image);
    }
    const MeshScene& mesh = std::get<MeshScene>(scene);
    return PaintDepthTruth(mesh.Solid, mesh.Solid.Vertices, mesh.ViewScale, ViewCentreX,
                           ViewCentreY, image);
}

double PoseResult::WrongShare() const {
    return SolidArea > 0 ? static_cast<double>(WrongPixels) / SolidArea : 0.0;
}

ArrowKey ArrowKeyOfLetter(char letter) {
    switch (letter) {
    case 'U':
        return ArrowKey::Up;
    case 'D':
        return ArrowKey::Down;
    case 'L':
        return ArrowKey::Left;
    case 'R':
        return ArrowKey::Right;
    default:
        return ArrowKey::Other;
    }
}

std::vector<PoseResult> CheckVisibleSurfaces(const std::string& modelPath,
                                             std::span<const Pose> poses) {
    // Two scenes of fixed tables each: kept off the stack.
    auto started = std::make_unique<Viewer>();
    started->SetModelPath(modelPath);
    started->Start();
    return CheckVisibleSurfaces(*started, poses);
}

std::vector<PoseResult> CheckVisibleSurfaces(const Viewer& started, std::span<const Pose> poses) {
    Pictures pictures;
    std::vector<PoseResult> results(poses.size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const bool runDone = std::any_of(poses.begin(), poses.begin() + static_cast<long>(i),
                                         [&](const Pose& p) { return p.Keys == poses[i].Keys; });
        if (!runDone) {
            Run(started, poses, i, pictures, results);
        }
    }
    return results;
}

void RunFirstTick(const Viewer& started) {
    Pictures pictures;
    auto viewer = std::make_unique<Viewer>(started);
    viewer->Tick(*pictures.gdi, pictures.surface);
}

PosePictures PicturesAt(const std::string& modelPath, const Pose& pose) {
    auto started = std::make_unique<Viewer>();
    started->SetModelPath(modelPath);
    started->Start();
    Pictures pictures;
    std::vector<PoseResult> results(1);
    Run(*started, std::span<const Pose>(&pose, 1), 0, pictures, results);
    return {*pictures.frame, *pictures.truth};
}

std::vector<Pose> AuthorCheckPoses() {
    std::vector<Pose> poses;
    for (const char* keys : {"U", "R", "D", "L", "UR", "RRU", "DL", "UUL"}) {
        for (int ticks : {1, 40, 150}) {
            poses.push_back({keys, ticks});
        }
    }
    return poses;
}

std::vector<Pose> SeededPoses(std::uint32_t seed, int count) {
    std::mt19937 random(seed);
    std::vector<Pose> poses;
    for (int i = 0; i < count; ++i) {
        Pose pose;
        const std::uint32_t presses = 1 + random() % 4;
        for (std::uint32_t k = 0; k < presses; ++k) {
            pose.Keys += PoseKeys[random() % 4];
        }
        pose.Ticks = static_cast<int>(1 + random() % 300);
        poses.push_back(pose);
    }
    return poses;
}

} // namespace kyrolane

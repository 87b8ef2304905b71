#include "spin_recording.h"

#include "app/gif_writer.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "base/trig.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace kyrolane {

namespace {

// A drawing layer and a picture of the recording's own, so that the window's surface is
// never drawn on.
struct Studio {
    Gdi gdi;
    ImageTarget picture{FrameWidth, FrameHeight};
    DrawingSurface surface;
    WindowHandle window;

    Studio() : window(gdi.CreateWindowTarget(picture)) {
        CreateSurface(gdi, surface, window);
    }
    ~Studio() {
        ReleaseSurface(gdi, surface);
        gdi.DestroyWindowTarget(window);
    }
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;
};

} // namespace

int TurnFrames(double rateX, double rateY) {
    // A tick turns about X by rateX and then about Y by rateY: one rotation, the same
    // every tick. Its angle follows from its trace, cos a + cos b + cos a cos b, which is
    // 1 + 2 cos(angle).
    const double ca = Cos(rateX);
    const double cb = Cos(rateY);
    const double c = std::clamp((ca + cb + ca * cb - 1.0) / 2.0, -1.0, 1.0);
    const double angle = std::acos(c);
    if (angle == 0.0) {
        return StillFrames;
    }
    double turn = std::round(2.0 * std::numbers::pi / angle);
    if (turn >= MostTurnFrames) {
        return MostTurnFrames;
    }
    // The C library's acos may differ in its last bit from another's; the count is
    // settled by the cosine itself, with our own cosine: n is the nearest count when the
    // angle lies between 2 pi / (n + 1/2) and 2 pi / (n - 1/2), where cos falls.
    const auto below = [](double n) { return Cos(2.0 * std::numbers::pi / (n - 0.5)); };
    while (turn > 2.0 && c < below(turn)) {
        turn -= 1.0;
    }
    while (turn < MostTurnFrames && c >= below(turn + 1.0)) {
        turn += 1.0;
    }
    return static_cast<int>(std::min(turn, static_cast<double>(MostTurnFrames)));
}

std::optional<std::vector<std::uint8_t>> RecordSpin(const Viewer& from, int frames,
                                                    const RecordingProgress& progress) {
    assert(frames >= 1);
    const auto viewer = std::make_unique<Viewer>(from);
    const auto studio = std::make_unique<Studio>();
    GifWriter gif(FrameWidth, FrameHeight);
    // Each frame as the tick showed it: the picture holds it whole, in rows that stay put,
    // while the back buffer would have its faces written into its own pixels once more.
    std::array<const std::uint32_t*, FrameHeight> rows{};
    for (int y = 0; y < FrameHeight; ++y) {
        rows[static_cast<std::size_t>(y)] = std::as_const(studio->picture).Row(y);
    }
    // Only where this frame or the one before painted faces can the two differ: the box
    // each frame's block copy was given (DrawingSurface::Shown).
    PixelBox before;
    for (int k = 1; k <= frames; ++k) {
        viewer->Tick(studio->gdi, studio->surface);
        const PixelBox painted = studio->surface.Shown;
        gif.AddFrame(rows, Union(before, painted));
        before = painted;
        if (progress && !progress(k, frames)) {
            return std::nullopt;
        }
    }
    return gif.Finish();
}

} // namespace kyrolane

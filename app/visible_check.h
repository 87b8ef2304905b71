#pragma once

// The visible-surface check: the frames the viewer paints by the painter's order, set
// against a depth-buffer picture of the same solid at the same pose.

#include "viewer.h"

#include "render/frame.h"
#include "render/image_target.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kyrolane {

// A pose of the spin: arrow presses made after "Старт" (U, D, L, R), then the frame of
// tick `Ticks` (1 is the first frame after "Старт").
struct Pose {
    std::string Keys;
    int Ticks = 1;

    friend bool operator==(const Pose&, const Pose&) = default;
};

// A frame counts as wrong when more than this many pixels inside it show a face where the
// depth buffer shows another (edges excepted, see WrongInteriorPixels).
inline constexpr int MostWrongPixels = 50;

struct PoseResult {
    Pose At;
    int WrongPixels = 0;
    int SolidArea = 0; // the pixels the solid covers in the depth-buffer picture

    bool Wrong() const { return WrongPixels > MostWrongPixels; }
    // The wrong pixels as a share of the solid's area, 0..1.
    double WrongShare() const;
};

// A mesh's painting order against its pieces' exact depths, one byte a frame pixel (row
// by row): 1 where the piece that `backToFront` paints last over the pixel's centre, in
// the view unrounded, lies behind another piece that covers it too, by more than a
// ten-millionth of the fitted radius. A mesh's check counts a pixel wrong only where this
// says so as well as the depth-buffer picture: a mesh of faces smaller than a pixel is
// painted with its corners rounded to pixels and every piece outlined, so neighbours
// overlap and its frame cannot match the picture even in the right order.
std::vector<std::uint8_t> PaintedOverNearer(std::span<const Vertex> turned, const PaintOrder& order,
                                            std::span<const std::int32_t> backToFront,
                                            double viewScale);

// The depth-buffer picture of the scene on show (render/depth_truth.h) at its view
// scale: how many pixels the solid covers. A mesh's truth takes its faces as the file
// gives them, not the pieces they are painted in.
int PaintTruth(const Scene& scene, ImageTarget& image);

// The arrow key that a letter of a pose's keys stands for: U, D, L, R for Up, Down, Left,
// Right; Other for any other letter.
ArrowKey ArrowKeyOfLetter(char letter);

// "Старт" on the model file, then each pose: its keys, its ticks with every frame painted,
// and its frame compared with the depth-buffer truth. Poses with the same keys share one
// run. Results in the order of `poses`; an Error where "Старт" or a tick fails.
[[nodiscard]] std::vector<PoseResult> CheckVisibleSurfaces(const std::string& modelPath,
                                                           std::span<const Pose> poses);
// The same from a viewer that "Старт" has just prepared (a model read from standard input
// cannot be read twice); `started` itself is left as it is.
[[nodiscard]] std::vector<PoseResult> CheckVisibleSurfaces(const Viewer& started,
                                                           std::span<const Pose> poses);

// The first tick after "Старт", with no key pressed, on a copy of `started`: an Error
// where it fails, as the window's first tick would stop the spin.
void RunFirstTick(const Viewer& started);

// The frame and the depth-buffer picture of one pose, as CheckVisibleSurfaces sets them
// side by side; an Error where "Старт" or a tick fails.
struct PosePictures {
    ImageTarget Frame{FrameWidth, FrameHeight};
    ImageTarget Truth{FrameWidth, FrameHeight};
};
[[nodiscard]] PosePictures PicturesAt(const std::string& modelPath, const Pose& pose);

// Spins about each axis and both, slow and fast, at the first frame, after a few turns
// and after long runs: the poses `kyrolane-cli check` looks at.
std::vector<Pose> AuthorCheckPoses();

// `count` poses drawn from `seed`: one to four presses, a tick from 1 to 300. The same
// poses on every platform (the generator's plain outputs, no library distribution).
std::vector<Pose> SeededPoses(std::uint32_t seed, int count);

} // namespace kyrolane

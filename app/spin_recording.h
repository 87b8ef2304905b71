#pragma once

// Recording the spin as an animated GIF, on a copy of the viewer: the viewer it starts
// from is never touched, so a window goes on with its own animation meanwhile.

#include "app/viewer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kyrolane {

// Frames of a recording of a solid that stands still.
inline constexpr int StillFrames = 100;
// The most frames a full turn takes: one turn at one key press of spin, 20 seconds.
inline constexpr int MostTurnFrames = 400;

// The frames of one full turn at the rates: every tick turns the solid by the same
// rotation, so the solid is back in its pose after 2 pi over that rotation's angle
// ticks (to the nearest tick, at most MostTurnFrames); StillFrames when it stands still.
int TurnFrames(double rateX, double rateY);

// Called after each frame with the frames done and the frames in all; false cancels.
using RecordingProgress = std::function<bool(int done, int frames)>;

// The GIF of `frames` ticks of a copy of `from`: frame k is the back buffer after the
// copy's tick k. Empty when `progress` cancelled. A tick's failure is thrown as Error.
std::optional<std::vector<std::uint8_t>> RecordSpin(const Viewer& from, int frames,
                                                    const RecordingProgress& progress = {});

} // namespace kyrolane

#pragma once

// What the benchmarks of a spinning solid share: the list's solid files, a solid started
// as the viewer starts it with its own drawing surface, and the run of what was registered.

#include "app/viewer.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kyrolane::bench {

// The solids of the list, in the order of their file names.
inline std::vector<std::filesystem::path> SolidFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> solids;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") {
            solids.push_back(entry.path());
        }
    }
    std::sort(solids.begin(), solids.end());
    return solids;
}

// The file at `path` loaded by "Старт", then `presses` presses of Up and of Right: a
// steady spin about both axes. No tick has run yet.
struct SpinningSolid {
    Viewer viewer;
    Gdi gdi;
    ImageTarget picture{FrameWidth, FrameHeight};
    DrawingSurface surface;

    SpinningSolid(const std::string& path, int presses) {
        CreateSurface(gdi, surface, gdi.CreateWindowTarget(picture));
        viewer.SetModelPath(path);
        viewer.Start();
        for (int i = 0; i < presses; ++i) {
            viewer.KeyDown(ArrowKey::Up);
            viewer.KeyDown(ArrowKey::Right);
        }
    }
    ~SpinningSolid() { ReleaseSurface(gdi, surface); }
    SpinningSolid(const SpinningSolid&) = delete;
    SpinningSolid& operator=(const SpinningSolid&) = delete;
};

// Runs the benchmarks registered so far, as the command line's options choose.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kyrolane::bench

// The cost of recording: one GIF frame (the back buffer mapped to the colour table, the
// changed rectangle found and compressed by giflib) against one tick, for every solid in
// a steady spin. The GIF frame's time is the benchmark's; vs_tick is its share of a tick
// measured in the same loop.
//
//   build-bench/bench/gif_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "app/gif_writer.h"
#include "app/spin_recording.h"
#include "app/viewer.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kyrolane;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The spin of the measured frames: a few presses about both axes, as a user records.
constexpr int SpinPresses = 2;

struct Recording {
    Viewer viewer;
    Gdi gdi;
    ImageTarget picture{FrameWidth, FrameHeight};
    DrawingSurface surface;
    std::array<const std::uint32_t*, FrameHeight> rows{};

    explicit Recording(const std::string& path) {
        CreateSurface(gdi, surface, gdi.CreateWindowTarget(picture));
        viewer.SetModelPath(path);
        viewer.Start();
        for (int i = 0; i < SpinPresses; ++i) {
            viewer.KeyDown(ArrowKey::Up);
            viewer.KeyDown(ArrowKey::Right);
        }
        for (int y = 0; y < FrameHeight; ++y) {
            rows[static_cast<std::size_t>(y)] = gdi.BitmapRow(surface.BufferBitmap, y);
        }
    }
    ~Recording() { ReleaseSurface(gdi, surface); }
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void GifFrame(benchmark::State& state, const std::string& path) {
    auto recording = std::make_unique<Recording>(path);
    const int turn = TurnFrames(recording->viewer.RateX(), recording->viewer.RateY());
    auto gif = std::make_unique<GifWriter>(FrameWidth, FrameHeight);
    double tickSeconds = 0.0;
    double gifSeconds = 0.0;
    std::size_t bytes = 0;
    long frames = 0;
    for (auto _ : state) {
        // A new file every full turn, as the recordings are made.
        if (gif->Frames() == turn) {
            bytes += gif->Finish().size();
            gif = std::make_unique<GifWriter>(FrameWidth, FrameHeight);
        }
        const auto start = Clock::now();
        recording->viewer.Tick(recording->gdi, recording->surface);
        const auto ticked = Clock::now();
        gif->AddFrame(recording->rows);
        const auto added = Clock::now();
        tickSeconds += Seconds(start, ticked);
        gifSeconds += Seconds(ticked, added);
        state.SetIterationTime(Seconds(ticked, added));
        ++frames;
    }
    bytes += gif->Finish().size();
    state.counters["vs_tick"] = gifSeconds / tickSeconds;
    state.counters["tick_us"] = 1e6 * tickSeconds / static_cast<double>(frames);
    state.counters["turn_frames"] = turn;
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}

void RegisterAll() {
    std::vector<fs::path> solids;
    for (const auto& entry : fs::directory_iterator(KYROLANE_SOLIDS_DIR)) {
        if (entry.path().extension() == ".txt") {
            solids.push_back(entry.path());
        }
    }
    std::sort(solids.begin(), solids.end());
    for (const fs::path& solid : solids) {
        benchmark::RegisterBenchmark(("GifFrame/" + solid.stem().string()).c_str(), GifFrame,
                                     solid.string())
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The cost of recording: one GIF frame (the faces' box, the changed rectangle found in it,
// its pixels mapped to the colour table and compressed) against one tick, for every solid
// in a steady spin. The GIF frame's time is the benchmark's; vs_tick is its share of a
// tick measured in the same loop.
//
//   build-bench/bench/gif_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "bench/bench_support.h"
#include "app/gif_writer.h"
#include "app/spin_recording.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace kyrolane;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The spin of the measured frames: a few presses about both axes, as a user records.
constexpr int SpinPresses = 2;

// The spinning solid and the rows of its picture, which each tick's copy fills with the
// frame, as the recording reads them for the GIF writer. The tick measured is the one the
// window pays, the copy to the picture included; the GIF frame's time starts with the
// picture as that tick left it.
struct Recording : bench::SpinningSolid {
    std::array<const std::uint32_t*, FrameHeight> rows{};

    explicit Recording(const std::string& path) : SpinningSolid(path, SpinPresses) {
        for (int y = 0; y < FrameHeight; ++y) {
            rows[static_cast<std::size_t>(y)] = std::as_const(picture).Row(y);
        }
    }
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
    // As the recording tells the writer where a frame can differ from the one before.
    PixelBox painted;
    for (auto _ : state) {
        // A new file every full turn, as the recordings are made.
        if (gif->Frames() == turn) {
            bytes += gif->Finish().size();
            gif = std::make_unique<GifWriter>(FrameWidth, FrameHeight);
        }
        const auto start = Clock::now();
        recording->viewer.Tick(recording->gdi, recording->surface);
        const auto ticked = Clock::now();
        const PixelBox faces = recording->surface.Shown;
        gif->AddFrame(recording->rows, Union(painted, faces));
        painted = faces;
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
    for (const fs::path& solid : bench::SolidFiles(KYROLANE_SOLIDS_DIR)) {
        benchmark::RegisterBenchmark(("GifFrame/" + solid.stem().string()).c_str(), GifFrame,
                                     solid.string())
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterAll();
    return kyrolane::bench::RunBenchmarks(argc, argv);
}

// The GIF writer's LZW coder alone, over the images of a recorded full turn of every
// solid. The turn is recorded as the viewer records it and read back with giflib; each
// frame gives the coder what the writer gives it: the rectangle's indices as stored (with
// the unchanged pixels transparent where the writer chose so) and the same rectangle with
// every pixel as its colour, both as runs. One iteration is the whole turn; per_frame is its time a
// frame (seconds). GifLzwSize only tells each form's size, without packing its codes into bytes.
//
//   build-bench/bench/gif_lzw_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true

#include "app/gif_lzw.h"
#include "app/spin_recording.h"
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kyrolane;
namespace fs = std::filesystem;

using Runs = std::vector<std::pair<std::uint8_t, std::int32_t>>;

// The same spin as the GIF frame's benchmark.
constexpr int SpinPresses = 2;

struct Form {
    Runs runs;
    int codeSize = 2;
};

struct Turn {
    std::vector<Form> forms; // two a frame
    std::size_t runs = 0;
};

struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

int Read(GifFileType* file, GifByteType* to, int length) {
    auto* reader = static_cast<Reader*>(file->UserData);
    const auto n =
        std::min<std::size_t>(static_cast<std::size_t>(length), reader->bytes.size() - reader->at);
    std::memcpy(to, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// The image's code size as the writer picks it: the format's smallest that holds its
// largest index.
Form FormOf(const std::uint8_t* indices, std::size_t count) {
    Form form;
    int largest = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (form.runs.empty() || form.runs.back().first != indices[k]) {
            form.runs.emplace_back(indices[k], 0);
        }
        ++form.runs.back().second;
        largest = std::max<int>(largest, indices[k]);
    }
    while ((1 << form.codeSize) <= largest) {
        ++form.codeSize;
    }
    return form;
}

Turn Record(const std::string& path) {
    bench::SpinningSolid solid(path, SpinPresses);
    const int frames = TurnFrames(solid.viewer.RateX(), solid.viewer.RateY());
    const std::vector<std::uint8_t> gif = *RecordSpin(solid.viewer, frames);
    Reader reader{gif};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, Read, &error);
    if (file == nullptr || DGifSlurp(file) != GIF_OK) {
        throw std::runtime_error("the recording does not decode");
    }
    Turn turn;
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(file->SWidth) * file->SHeight);
    std::vector<std::uint8_t> whole;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(file, i, &control);
        const auto count = static_cast<std::size_t>(desc.Width) * desc.Height;
        whole.clear();
        for (int y = 0; y < desc.Height; ++y) {
            std::uint8_t* row =
                canvas.data() + static_cast<std::size_t>(desc.Top + y) * file->SWidth + desc.Left;
            const std::uint8_t* from = image.RasterBits + static_cast<std::size_t>(y) * desc.Width;
            for (int x = 0; x < desc.Width; ++x) {
                if (from[x] != control.TransparentColor) {
                    row[x] = from[x];
                }
            }
            whole.insert(whole.end(), row, row + desc.Width);
        }
        turn.forms.push_back(FormOf(image.RasterBits, count));
        turn.forms.push_back(FormOf(whole.data(), whole.size()));
        turn.runs += turn.forms[turn.forms.size() - 2].runs.size() + turn.forms.back().runs.size();
    }
    DGifCloseFile(file, &error);
    return turn;
}

// Each form compressed (End), or only its size told (Size, what a writer that keeps the
// smaller form pays for the one it drops).
enum class Finish { End, Size };

void Compress(benchmark::State& state, const std::string& path, Finish finish) {
    const Turn turn = Record(path);
    GifLzw lzw;
    std::vector<std::uint8_t> codes;
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const Form& form : turn.forms) {
            codes.clear();
            lzw.Begin(codes, form.codeSize);
            lzw.PutRuns(form.runs);
            std::size_t size = 0;
            if (finish == Finish::End) {
                lzw.End();
                size = codes.size();
            } else {
                size = lzw.Size();
            }
            benchmark::DoNotOptimize(codes.data());
            bytes += static_cast<double>(size);
        }
    }
    const double frames = static_cast<double>(turn.forms.size() / 2);
    state.counters["turn_frames"] = frames;
    state.counters["runs_per_frame"] = static_cast<double>(turn.runs) / frames;
    state.counters["bytes_per_frame"] = bytes / frames;
    state.counters["per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RegisterAll() {
    for (const fs::path& solid : bench::SolidFiles(KYROLANE_SOLIDS_DIR)) {
        benchmark::RegisterBenchmark(("GifLzw/" + solid.stem().string()).c_str(), Compress,
                                     solid.string(), Finish::End)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("GifLzwSize/" + solid.stem().string()).c_str(), Compress,
                                     solid.string(), Finish::Size)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterAll();
    return kyrolane::bench::RunBenchmarks(argc, argv);
}

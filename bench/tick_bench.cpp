// Speed of one animation tick and of one frame, for every solid of the list and for a
// worst case of 200 faces of 20 corners each. The frame is measured against three
// references in the same run: the same polygons painted by QPainter on a QImage and by
// cairo on an image surface, each copied to a picture as DrawFrame's block copy does, and
// the floor, filling the 600 x 400 buffer once with one colour; and a frame of a new pose
// each call against the same poses each drawn again.
//
//   build-bench/bench/tick_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "base/numeric.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "render/frame.h"
#include "render/palette.h"
#include "app/viewer.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

using namespace kyrolane;
namespace fs = std::filesystem;

// The steady spin of the measured ticks: a few arrow presses' worth about both axes.
constexpr int SpinPresses = 3;

// A solid loaded and started as the viewer does, with its own drawing surface.
struct Bench {
    Viewer viewer;
    Gdi gdi;
    ImageTarget picture{FrameWidth, FrameHeight};
    DrawingSurface surface;

    explicit Bench(const std::string& path) {
        CreateSurface(gdi, surface, gdi.CreateWindowTarget(picture));
        viewer.SetModelPath(path);
        viewer.Start();
        for (int i = 0; i < SpinPresses; ++i) {
            viewer.KeyDown(ArrowKey::Up);
            viewer.KeyDown(ArrowKey::Right);
        }
        viewer.Tick(gdi, surface);
    }
    ~Bench() { ReleaseSurface(gdi, surface); }
};

QColor Palette(std::int32_t colour) {
    const Colour c = PaletteColour(static_cast<std::int16_t>(colour));
    return QColor(c.R, c.G, c.B);
}

// The frame's shapes as QPainter takes them: the background and each face's polygon, in
// draw order, with the points the renderer computes.
struct Shapes {
    std::vector<QPolygon> polygons;
    std::vector<QColor> colours;

    explicit Shapes(const ModelFileScene& scene) {
        const ModelStore& store = scene.Store;
        for (int p = 1; p <= store.FaceCount; ++p) {
            const Face& face = store.Faces[scene.Order.DrawOrder[p]];
            QPolygon polygon;
            for (int j = 1; j <= face.Count; ++j) {
                const Vertex& v = store.Vertices[face.Index[j]];
                polygon << QPoint(
                    static_cast<int>(RoundHalfEven(scene.Order.ViewScale * v.x)) + 300,
                    static_cast<int>(RoundHalfEven(scene.Order.ViewScale * v.y)) + 200);
            }
            polygons.push_back(polygon);
            colours.push_back(Palette(face.Colour));
        }
    }
};

// The QPainter frame also has to reach the picture: like DrawFrame's block copy, its
// image is copied whole into a plain 600 x 400 target.
void CopyToPicture(const QImage& image, ImageTarget& picture) {
    for (int y = 0; y < FrameHeight; ++y) {
        std::memcpy(picture.Row(y), image.constScanLine(y), sizeof(std::uint32_t) * FrameWidth);
    }
}

void PaintWithQPainter(QImage& image, const Shapes& shapes) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    painter.setBrush(QColor(127, 127, 255));
    painter.drawRect(0, 0, 599, 399);
    for (std::size_t i = 0; i < shapes.polygons.size(); ++i) {
        painter.setPen(QPen(shapes.colours[i], 1));
        painter.setBrush(shapes.colours[i]);
        painter.drawPolygon(shapes.polygons[i], Qt::OddEvenFill);
    }
}

// Without antialiasing, through the pixels' centres, as QPainter's are painted.
void PaintWithCairo(cairo_surface_t* surface, const Shapes& shapes) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_width(cr, 1.0);
    const auto paint = [&](const QPolygon& polygon, const QColor& colour) {
        for (const QPoint& p : polygon) {
            cairo_line_to(cr, p.x() + 0.5, p.y() + 0.5);
        }
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, colour.redF(), colour.greenF(), colour.blueF());
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    };
    paint(QPolygon({QPoint(0, 0), QPoint(599, 0), QPoint(599, 399), QPoint(0, 399)}),
          QColor(127, 127, 255));
    for (std::size_t i = 0; i < shapes.polygons.size(); ++i) {
        paint(shapes.polygons[i], shapes.colours[i]);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

void CopyToPicture(cairo_surface_t* surface, ImageTarget& picture) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < FrameHeight; ++y) {
        std::memcpy(picture.Row(y), data + static_cast<std::ptrdiff_t>(y) * stride,
                    sizeof(std::uint32_t) * FrameWidth);
    }
}

void FillOnce(ImageTarget& image) {
    image.Fill(PixelOf({127, 127, 255}));
}

// The medians, over a fixed number of rounds, of how long one call of `ours` takes against
// one call of each reference. Each round times a batch of each in turn, so that the two
// times of a ratio meet the same load of the machine, which changes from one moment to the
// next; a ratio of medians taken one after the other would set a busy stretch against a
// quiet one. A batch starts with one call that is not timed, so that none pays for the
// cache that the one before it filled with its own pixels.
template <typename Ours, typename... References>
std::array<double, sizeof...(References)> MedianRatios(Ours&& ours, References&&... references) {
    constexpr int Rounds = 31;
    constexpr int PerBatch = 20;
    const auto batch = [](auto& work) {
        work();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < PerBatch; ++i) {
            work();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::array<std::vector<double>, sizeof...(References)> ratios;
    for (int round = 0; round < Rounds; ++round) {
        const double mine = batch(ours);
        std::size_t k = 0;
        ((ratios[k++].push_back(mine / batch(references))), ...);
    }
    std::array<double, sizeof...(References)> medians{};
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        std::nth_element(ratios[k].begin(), ratios[k].begin() + Rounds / 2, ratios[k].end());
        medians[k] = ratios[k][Rounds / 2];
    }
    return medians;
}

void Tick(benchmark::State& state, const std::string& path) {
    auto bench = std::make_unique<Bench>(path);
    for (auto _ : state) {
        bench->viewer.Tick(bench->gdi, bench->surface);
        benchmark::DoNotOptimize(bench->picture.Row(200));
    }
    state.counters["faces"] = bench->viewer.ShownModelFile().Store.FaceCount;
}

void DrawFrame(benchmark::State& state, const std::string& path) {
    auto bench = std::make_unique<Bench>(path);
    const ModelFileScene& scene = bench->viewer.ShownModelFile();
    for (auto _ : state) {
        kyrolane::DrawFrame(bench->gdi, bench->surface, scene.Store, scene.Order);
        benchmark::DoNotOptimize(bench->picture.Row(200));
    }
    // The references, timed in the same run on the same shapes.
    const Shapes shapes(scene);
    QImage image(FrameWidth, FrameHeight, QImage::Format_RGB32);
    ImageTarget floor(FrameWidth, FrameHeight);
    ImageTarget qpainterPicture(FrameWidth, FrameHeight);
    cairo_surface_t* cairoImage =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, FrameWidth, FrameHeight);
    ImageTarget cairoPicture(FrameWidth, FrameHeight);
    const auto [vsQPainter, vsCairo, vsFill] = MedianRatios(
        [&] { kyrolane::DrawFrame(bench->gdi, bench->surface, scene.Store, scene.Order); },
        [&] {
            PaintWithQPainter(image, shapes);
            CopyToPicture(image, qpainterPicture);
        },
        [&] {
            PaintWithCairo(cairoImage, shapes);
            CopyToPicture(cairoImage, cairoPicture);
        },
        [&] { FillOnce(floor); });
    cairo_surface_destroy(cairoImage);
    state.counters["vs_qpainter"] = vsQPainter;
    state.counters["vs_cairo"] = vsCairo;
    state.counters["vs_fill"] = vsFill;
}

// One tick's pose of a solid: its turned vertices and its draw order.
struct Pose {
    decltype(ModelStore::Vertices) Vertices;
    FaceOrder Order;
};

// A frame's time in a new pose and in a pose drawn again, and their ratio.
struct SamePoseRatio {
    double Ratio;
    double SameMicroseconds;
    double FreshMicroseconds;
};

// The medians, over rounds, of one frame of each pose in turn (fresh) and of one frame of
// each pose drawn again (same), and of their ratio within a round. Both sides draw every
// pose once a round, so that only drawing it anew differs: one pose set against them all
// would put into the ratio how much that pose happens to cover (the poses of one solid
// differ by a tenth and more). The repeated side draws each pose Learn times untimed
// first: beyond three or four, a repeated frame gets no faster. Each frame is timed alone,
// on both sides alike, after take(pose) has put its pose into the scene, as a tick's turn
// leaves it: the copy would read a fresh pose from further out in the caches than one
// drawn just before, which a tick does not. The two sides of a ratio meet the same load of
// the machine. At least MinRounds, and as many more, up to MaxRounds, as fit in about
// RoundsTime seconds.
template <typename Take, typename Draw>
SamePoseRatio MeasureSamePose(std::size_t poses, Take&& take, Draw&& draw, double freshSeconds) {
    constexpr int Learn = 4;
    constexpr int MinRounds = 5;
    constexpr int MaxRounds = 21;
    constexpr double RoundsTime = 0.25;
    const double roundSeconds = freshSeconds * static_cast<double>(poses) * (Learn + 2);
    const int rounds =
        std::clamp(static_cast<int>(RoundsTime / roundSeconds), MinRounds, MaxRounds);
    const auto timed = [&](std::size_t pose) {
        take(pose);
        const auto start = std::chrono::steady_clock::now();
        draw();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ratios;
    std::vector<double> same;
    std::vector<double> fresh;
    for (int round = 0; round < rounds; ++round) {
        double freshTime = 0.0;
        for (std::size_t pose = 0; pose < poses; ++pose) {
            freshTime += timed(pose);
        }
        double sameTime = 0.0;
        for (std::size_t pose = 0; pose < poses; ++pose) {
            for (int i = 0; i < Learn; ++i) {
                take(pose);
                draw();
            }
            sameTime += timed(pose);
        }
        ratios.push_back(freshTime / sameTime);
        same.push_back(sameTime / static_cast<double>(poses));
        fresh.push_back(freshTime / static_cast<double>(poses));
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(ratios), median(same) * 1e6, median(fresh) * 1e6};
}

// A frame of a new pose each call, as a real tick draws: the poses of 61 ticks of the
// spin, taken in turn (61 is prime to any turn's tick count, so no pose comes back in step
// with the loop), each copied into the one scene that is drawn, as a tick turns that
// scene's own vertices. vs_same_pose sets it against the same poses each drawn again and
// again, which the machine's branch predictors learn by heart (MeasureSamePose); same_us
// and fresh_us are the two sides' times of one frame in those rounds.
void FreshPose(benchmark::State& state, const std::string& path) {
    constexpr int Poses = 61;
    auto bench = std::make_unique<Bench>(path);
    std::vector<Pose> poses;
    poses.reserve(Poses);
    for (int i = 0; i < Poses; ++i) {
        bench->viewer.Tick(bench->gdi, bench->surface);
        const ModelFileScene& scene = bench->viewer.ShownModelFile();
        poses.push_back({scene.Store.Vertices, scene.Order});
    }
    auto live = std::make_unique<ModelFileScene>(bench->viewer.ShownModelFile());
    const auto take = [&](std::size_t pose) {
        live->Store.Vertices = poses[pose].Vertices;
        live->Order = poses[pose].Order;
    };
    const auto draw = [&] {
        kyrolane::DrawFrame(bench->gdi, bench->surface, live->Store, live->Order);
    };
    std::size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        take(next);
        draw();
        next = (next + 1) % poses.size();
        benchmark::DoNotOptimize(bench->picture.Row(200));
    }
    const double freshSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    const SamePoseRatio measured = MeasureSamePose(poses.size(), take, draw, freshSeconds);
    state.counters["vs_same_pose"] = measured.Ratio;
    state.counters["same_us"] = measured.SameMicroseconds;
    state.counters["fresh_us"] = measured.FreshMicroseconds;
}

void QPainterFrame(benchmark::State& state, const std::string& path) {
    auto bench = std::make_unique<Bench>(path);
    const Shapes shapes(bench->viewer.ShownModelFile());
    QImage image(FrameWidth, FrameHeight, QImage::Format_RGB32);
    ImageTarget picture(FrameWidth, FrameHeight);
    for (auto _ : state) {
        PaintWithQPainter(image, shapes);
        CopyToPicture(image, picture);
        benchmark::DoNotOptimize(picture.Row(200));
    }
}

void FillFloor(benchmark::State& state) {
    ImageTarget image(FrameWidth, FrameHeight);
    for (auto _ : state) {
        FillOnce(image);
        benchmark::DoNotOptimize(image.Row(200));
    }
}

// One file a process, removed at the end: two benchmarks run at once must not rewrite each
// other's.
fs::path WorstCasePath() {
    return fs::temp_directory_path() /
           ("kyrolane-bench-worst-case-" + std::to_string(getpid()) + ".txt");
}

// 200 vertices spread over the unit sphere and 200 faces of 20 corners that reach across
// it, so that every face is large and crosses itself: the most a frame can be asked to do.
std::string WriteWorstCase() {
    const fs::path path = WorstCasePath();
    std::ofstream out(path);
    out << "200 0 200\n";
    for (int i = 0; i < 200; ++i) {
        const double z = 1.0 - (2.0 * i + 1.0) / 200.0;
        const double r = std::sqrt(1.0 - z * z);
        const double a = i * std::numbers::pi * (3.0 - std::sqrt(5.0));
        char line[96];
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", r * std::cos(a), r * std::sin(a),
                      z);
        out << line;
    }
    for (int f = 0; f < 200; ++f) {
        out << (f % 7) + 2 << " 20";
        for (int k = 0; k < 20; ++k) {
            out << ' ' << (f + k * 37) % 200 + 1;
        }
        out << '\n';
    }
    return path.string();
}

void RegisterAll() {
    std::vector<fs::path> solids;
    for (const auto& entry : fs::directory_iterator(KYROLANE_SOLIDS_DIR)) {
        if (entry.path().extension() == ".txt") {
            solids.push_back(entry.path());
        }
    }
    std::sort(solids.begin(), solids.end());
    std::vector<std::pair<std::string, std::string>> cases;
    for (const fs::path& solid : solids) {
        cases.emplace_back(solid.stem().string(), solid.string());
    }
    cases.emplace_back("worst-case-200x20", WriteWorstCase());
    for (const auto& [name, path] : cases) {
        benchmark::RegisterBenchmark(("Tick/" + name).c_str(), Tick, path)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [name, path] : cases) {
        benchmark::RegisterBenchmark(("DrawFrame/" + name).c_str(), DrawFrame, path)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("QPainter/" + name).c_str(), QPainterFrame, path)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [name, path] : cases) {
        benchmark::RegisterBenchmark(("FreshPose/" + name).c_str(), FreshPose, path)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Fill", FillFloor)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove(WorstCasePath(), ignored);
    return 0;
}

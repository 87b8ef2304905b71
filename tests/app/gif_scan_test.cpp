// The GIF writer's row scans against the plain loop: seeded rows of a few colours in runs,
// the frame before the same but for patches, every scan this build has (the widest only
// where the processor runs it) from every column of rows of every length up to a few
// groups of columns and of a frame's width.
#include "app/detail/gif_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kyrolane::detail {
namespace {

struct Rows {
    std::vector<std::uint32_t> now;
    std::vector<std::uint32_t> before;
};

// Runs of 1 to `longest` pixels of three colours; the frame before differs in runs of its
// own, in a colour of the three or a fourth.
Rows MakeRows(std::mt19937& random, int width, int longest) {
    const std::uint32_t colours[] = {0xFF7F7FFFu, 0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u};
    Rows rows;
    const auto fill = [&](std::vector<std::uint32_t>& row, int kinds) {
        while (static_cast<int>(row.size()) < width) {
            const std::uint32_t pixel = colours[random() % kinds];
            row.insert(row.end(), 1 + random() % longest, pixel);
        }
        row.resize(static_cast<std::size_t>(width));
    };
    fill(rows.now, 3);
    std::vector<std::uint32_t> other;
    fill(other, 4);
    rows.before = rows.now;
    for (int x = 0; x < width;) {
        const int length = 1 + static_cast<int>(random() % longest);
        const bool changed = random() % 2 == 0;
        for (int k = x; k < std::min(width, x + length); ++k) {
            rows.before[static_cast<std::size_t>(k)] =
                changed ? other[static_cast<std::size_t>(k)] : rows.now[static_cast<std::size_t>(k)];
        }
        x += length;
    }
    return rows;
}

TEST(GifScan, EveryScanFindsWhatThePlainLoopFinds) {
    const Scans scans = BuiltScans();
    const int supported = SupportedScans();
    ASSERT_GE(supported, 1);
    ASSERT_LE(supported, scans.Count);
    EXPECT_EQ(FastestNextChange(), scans.Scan[supported - 1]);
    std::mt19937 random(32);
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w) {
        widths.push_back(w);
    }
    widths.push_back(600);
    for (const int width : widths) {
        for (const int longest : {1, 3, 9, 70}) {
            const Rows rows = MakeRows(random, width, longest);
            for (int from = 1; from <= width; ++from) {
                const int expected =
                    ScalarNextChange(rows.now.data(), rows.before.data(), from, width);
                for (int s = 1; s < supported; ++s) {
                    ASSERT_EQ(scans.Scan[s](rows.now.data(), rows.before.data(), from, width),
                              expected)
                        << "scan " << s << ", width " << width << ", runs up to " << longest
                        << ", from " << from;
                }
            }
        }
    }
}

} // namespace
} // namespace kyrolane::detail

// The GIF writer's row scans against the per-pixel rule: seeded rows of a few colours in
// runs, the frame before the same but for patches, every scan this build has (the widest
// only where the processor runs it) over rows of every length up to a few groups of
// columns and of a frame's width.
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

// A stretch starts at column 0 and wherever the pixel or its being unchanged is not as
// in the column to its left: written here pixel by pixel, apart from the scans.
std::vector<int> Starts(const Rows& rows) {
    std::vector<int> starts = {0};
    for (std::size_t x = 1; x < rows.now.size(); ++x) {
        const bool kept = rows.now[x] == rows.before[x];
        const bool leftKept = rows.now[x - 1] == rows.before[x - 1];
        if (rows.now[x] != rows.now[x - 1] || kept != leftKept) {
            starts.push_back(static_cast<int>(x));
        }
    }
    return starts;
}

TEST(GifScan, EveryScanFindsTheStretchesThePixelsHave) {
    const Scans scans = BuiltScans();
    const int supported = SupportedScans();
    ASSERT_GE(supported, 1);
    ASSERT_LE(supported, scans.Count);
    EXPECT_EQ(FastestStretchScan(), scans.Scan[supported - 1]);
    std::mt19937 random(32);
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w) {
        widths.push_back(w);
    }
    widths.push_back(600);
    for (const int width : widths) {
        for (const int longest : {1, 3, 9, 70}) {
            const Rows rows = MakeRows(random, width, longest);
            const std::vector<int> expected = Starts(rows);
            for (int s = 0; s < supported; ++s) {
                std::vector<int> starts(static_cast<std::size_t>(width + StartsSlack));
                const int count = scans.Scan[s](rows.now.data(), rows.before.data(), width,
                                                starts.data());
                starts.resize(static_cast<std::size_t>(count));
                ASSERT_EQ(starts, expected)
                    << "scan " << s << ", width " << width << ", runs up to " << longest;
            }
        }
    }
}

} // namespace
} // namespace kyrolane::detail

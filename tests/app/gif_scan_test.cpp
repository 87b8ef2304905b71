// The GIF writer's row scans against the per-pixel rule: seeded rows of a few colours in
// runs, the frame before the same but for patches (or none), their starts and changed
// columns, every scan this build has (the widest only where the processor runs it) over
// rows of every length up to a few groups of columns and of a frame's width.
#include "app/detail/gif_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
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

// The columns from the first changed pixel to past the last, both 0 for none.
std::pair<int, int> ChangedColumns(const Rows& rows) {
    int first = 0;
    int past = 0;
    for (std::size_t x = 0; x < rows.now.size(); ++x) {
        if (rows.now[x] != rows.before[x]) {
            first = past == 0 ? static_cast<int>(x) : first;
            past = static_cast<int>(x) + 1;
        }
    }
    return {first, past};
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
    for (const int w : {65, 97, 129}) {
        widths.push_back(w);
    }
    widths.push_back(600);
    for (const int width : widths) {
        for (const int longest : {1, 3, 9, 70, 0}) {
            // 0: runs up to 9 pixels, the whole row unchanged.
            Rows rows = MakeRows(random, width, longest == 0 ? 9 : longest);
            if (longest == 0) {
                rows.before = rows.now;
            }
            const std::vector<int> expected = Starts(rows);
            const std::pair<int, int> changed = ChangedColumns(rows);
            for (int s = 0; s < supported; ++s) {
                std::vector<int> starts(static_cast<std::size_t>(width + StartsSlack));
                const RowScan scan = scans.Scan[s](rows.now.data(), rows.before.data(), width,
                                                   starts.data());
                starts.resize(static_cast<std::size_t>(scan.Count));
                ASSERT_EQ(starts, expected)
                    << "scan " << s << ", width " << width << ", runs up to " << longest;
                ASSERT_EQ(std::make_pair(scan.FirstChanged, scan.PastChanged), changed)
                    << "scan " << s << ", width " << width << ", runs up to " << longest;
            }
        }
    }
}

// One colour throughout, changed on one side of a column: the changed stretch ends or
// starts at every place a wide scan's blocks can put it, a block's first or last column
// and the row's last columns among them.
TEST(GifScan, EveryScanFindsAChangedStretchThatEndsAtABlocksEdge) {
    const Scans scans = BuiltScans();
    for (const int width : {9, 33, 65, 97, 100}) {
        for (int split = 1; split < width; ++split) {
            for (const bool changedFirst : {true, false}) {
                Rows rows{std::vector<std::uint32_t>(static_cast<std::size_t>(width), 0xFF7F7FFFu), {}};
                rows.before = rows.now;
                for (int x = changedFirst ? 0 : split; x < (changedFirst ? split : width); ++x) {
                    rows.before[static_cast<std::size_t>(x)] = 0xFF0000FFu;
                }
                const std::vector<int> expected = Starts(rows);
                const std::pair<int, int> changed = ChangedColumns(rows);
                for (int s = 0; s < SupportedScans(); ++s) {
                    std::vector<int> starts(static_cast<std::size_t>(width + StartsSlack));
                    const RowScan scan = scans.Scan[s](rows.now.data(), rows.before.data(), width,
                                                       starts.data());
                    starts.resize(static_cast<std::size_t>(scan.Count));
                    ASSERT_EQ(starts, expected) << "scan " << s << ", width " << width << ", split " << split;
                    ASSERT_EQ(std::make_pair(scan.FirstChanged, scan.PastChanged), changed)
                        << "scan " << s << ", width " << width << ", split " << split
                        << (changedFirst ? ", changed first" : ", changed last");
                }
            }
        }
    }
}

} // namespace
} // namespace kyrolane::detail

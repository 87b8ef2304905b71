#pragma once

// Where a GIF frame's stored pixels change along a row: the scan that cuts a changed
// rectangle's rows into stretches of one colour, each changed or unchanged throughout,
// in one pass over the row. The plain loop, the same eight columns at a time with SSE2 and
// AVX2; the writer takes the fastest the processor runs (FastestStretchScan), chosen in
// that one place.
//
// Tested by: tests/app/gif_scan_test.cpp (every scan against the per-pixel rule on seeded
// rows of every length).

#include <cstdint>

namespace kyrolane::detail {

// The columns at which a stretch starts, in order, into `starts` (room for width +
// StartsSlack: a scan may write past the starts it finds), and
// how many: column 0, and every x in [1, width) whose pixel differs from its left
// neighbour's, or whose being unchanged (now[x] == before[x]) differs from its left
// neighbour's. width >= 1. The plain loop:
//   starts[0] = 0; count = 1;
//   for x in 1 .. width - 1:
//     if (now[x] != now[x - 1] || (now[x] == before[x]) != (now[x - 1] == before[x - 1]))
//       starts[count++] = x;
int ScalarStretchStarts(const std::uint32_t* now, const std::uint32_t* before, int width,
                        int* starts);

inline constexpr int StartsSlack = 8;

using StretchScan = int (*)(const std::uint32_t* now, const std::uint32_t* before, int width,
                            int* starts);

// The scans this build has, the plain loop first, and how many; the last is the widest,
// which the processor may not run (SupportedScans says how many it does).
inline constexpr int MostScans = 3;
struct Scans {
    StretchScan Scan[MostScans] = {};
    int Count = 0;
};
Scans BuiltScans();
int SupportedScans();

// The widest scan that this processor runs.
StretchScan FastestStretchScan();

} // namespace kyrolane::detail

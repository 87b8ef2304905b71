#pragma once

// Where a GIF frame's stored pixels change along a row: the scan that cuts a changed
// rectangle's rows into stretches of one colour, each changed or unchanged throughout,
// in one pass over the row, which also finds the row's changed columns. The plain loop,
// the same eight columns at a time with SSE2 and 32 at a time with AVX2; the writer
// takes the fastest the processor runs (FastestStretchScan), chosen in that one place.
//
// Tested by: tests/app/gif_scan_test.cpp (every scan against the per-pixel rule on seeded
// rows of every length).

#include <cstdint>

namespace kyrolane::detail {

// What a scan found in a row besides its starts: how many there are, and the columns
// from the row's first changed pixel (now[x] != before[x]) to past its last, both 0 for
// a row of none.
struct RowScan {
    int Count = 0;
    int FirstChanged = 0;
    int PastChanged = 0;
    bool operator==(const RowScan&) const = default;
};

// The columns at which a stretch starts, in order, into `starts` (room for width +
// StartsSlack: a scan may write past the starts it finds): column 0, and every x in
// [1, width) whose pixel differs from its left neighbour's, or whose being unchanged
// (now[x] == before[x]) differs from its left neighbour's. width >= 1. The plain loop:
//   starts[0] = 0; count = 1;
//   for x in 1 .. width - 1:
//     if (now[x] != now[x - 1] || (now[x] == before[x]) != (now[x - 1] == before[x - 1]))
//       starts[count++] = x;
RowScan ScalarStretchStarts(const std::uint32_t* now, const std::uint32_t* before, int width,
                            int* starts);

inline constexpr int StartsSlack = 8;

using StretchScan = RowScan (*)(const std::uint32_t* now, const std::uint32_t* before, int width,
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

#pragma once

// Where a GIF frame's stored pixels can next change along a row: the scan that cuts a
// changed rectangle's rows into stretches of one colour, each changed or unchanged
// throughout. The plain loop, the same four columns at a time with SSE2 and sixteen with
// AVX2; the writer takes the fastest the processor runs (FastestNextChange), chosen in
// that one place.
//
// Tested by: tests/app/gif_scan_test.cpp (every scan against the plain loop on seeded
// rows, from every column).

#include <cstdint>

namespace kyrolane::detail {

// The first x in [from, end) whose pixel differs from its left neighbour's, or whose
// being unchanged (now[x] == before[x]) differs from its left neighbour's; `end` if there
// is none. from >= 1. The plain loop:
//   while (from < end && now[from] == now[from - 1] &&
//          (now[from] == before[from]) == (now[from - 1] == before[from - 1])) ++from;
int ScalarNextChange(const std::uint32_t* now, const std::uint32_t* before, int from, int end);

using NextChangeScan = int (*)(const std::uint32_t* now, const std::uint32_t* before, int from,
                               int end);

// The scans this build has, the plain loop first, and how many; the last is the widest,
// which the processor may not run (SupportedScans says how many it does).
inline constexpr int MostScans = 3;
struct Scans {
    NextChangeScan Scan[MostScans] = {};
    int Count = 0;
};
Scans BuiltScans();
int SupportedScans();

// The widest scan that this processor runs.
NextChangeScan FastestNextChange();

} // namespace kyrolane::detail

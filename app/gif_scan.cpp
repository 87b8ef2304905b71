#include "app/detail/gif_scan.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KYROLANE_GIF_AVX2 1
#endif

namespace kyrolane::detail {

namespace {

[[gnu::always_inline]] inline bool StartsStretch(const std::uint32_t* now,
                                                 const std::uint32_t* before, int x) {
    return now[x] != now[x - 1] || (now[x] == before[x]) != (now[x - 1] == before[x - 1]);
}

// The changed columns among those from x whose bits `changed` sets, bit k for x + k, taken
// into the row's.
[[gnu::always_inline]] inline void TakeChanged(std::uint32_t changed, int x, RowScan& scan) {
    if (changed == 0) {
        return;
    }
    if (scan.PastChanged == 0) {
        scan.FirstChanged = x + std::countr_zero(changed);
    }
    scan.PastChanged = x + 32 - std::countl_zero(changed);
}

// Each set bit of `mask` is a start at column x + its place.
[[gnu::always_inline]] inline int AddStarts(unsigned mask, int x, int* starts, int count) {
    while (mask != 0) {
        starts[count++] = x + std::countr_zero(mask);
        mask &= mask - 1;
    }
    return count;
}

// The starts among columns `from` .. width - 1, after the scan's found before them.
RowScan ScalarStarts(const std::uint32_t* now, const std::uint32_t* before, int from, int width,
                     int* starts, RowScan scan) {
    for (int x = from; x < width; ++x) {
        if (StartsStretch(now, before, x)) {
            starts[scan.Count++] = x;
        }
        TakeChanged(now[x] != before[x] ? 1u : 0u, x, scan);
    }
    return scan;
}

// The row's first stretch, at column 0.
RowScan FirstColumn(const std::uint32_t* now, const std::uint32_t* before, int* starts) {
    starts[0] = 0;
    RowScan scan{1, 0, 0};
    TakeChanged(now[0] != before[0] ? 1u : 0u, 0, scan);
    return scan;
}

#if defined(__SSE2__)
// A column starts a stretch where its pixel is not its left neighbour's, or where one of
// the two is unchanged and the other not: each column is set against the one before it
// by loads one column apart, with no carry from group to group. `kept` gets the four
// columns' being unchanged.
unsigned StartsFour(const std::uint32_t* now, const std::uint32_t* before, int x, unsigned& kept) {
    const auto load = [](const std::uint32_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    const __m128i pixel = load(now + x);
    const __m128i left = load(now + x - 1);
    const __m128i same = _mm_cmpeq_epi32(pixel, load(before + x));
    const __m128i leftSame = _mm_cmpeq_epi32(left, load(before + x - 1));
    const __m128i goesOn =
        _mm_andnot_si128(_mm_xor_si128(same, leftSame), _mm_cmpeq_epi32(pixel, left));
    kept = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same)));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(goesOn))) ^ 0xFu;
}

RowScan Sse2StretchStarts(const std::uint32_t* now, const std::uint32_t* before, int width,
                          int* starts) {
    RowScan scan = FirstColumn(now, before, starts);
    int x = 1;
    for (; width - x >= 8; x += 8) {
        unsigned low = 0;
        unsigned high = 0;
        const unsigned mask =
            StartsFour(now, before, x, low) | (StartsFour(now, before, x + 4, high) << 4);
        scan.Count = AddStarts(mask, x, starts, scan.Count);
        TakeChanged(~(low | high << 4) & 0xFFu, x, scan);
    }
    return ScalarStarts(now, before, x, width, starts, scan);
}
#endif

#if defined(KYROLANE_GIF_AVX2)
// The places of the set bits of each byte, in order, the rest 0: a byte's starts are
// stored whole whatever their number, and the count moves on by that number, so that
// the scan has no branch on where stretches start.
struct BitPlaces {
    std::uint8_t Place[256][8] = {};
    constexpr BitPlaces() {
        for (int mask = 0; mask < 256; ++mask) {
            int count = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if ((mask >> bit & 1) != 0) {
                    Place[mask][count++] = static_cast<std::uint8_t>(bit);
                }
            }
        }
    }
};
constexpr BitPlaces Places;

// Stores the starts of eight columns from x at starts[count], and counts them: eight
// entries are written whatever the count (count <= x, within the room the caller gives).
[[gnu::target("avx2,popcnt")]] int StoreStarts(unsigned mask, int x, int* starts, int count) {
    const __m128i places = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Places.Place[mask]));
    const __m256i columns = _mm256_add_epi32(_mm256_cvtepu8_epi32(places), _mm256_set1_epi32(x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(starts + count), columns);
    return count + std::popcount(mask);
}

// The columns that start a stretch, bit k for x + k, from those equal to their left
// neighbour and those unchanged, given whether column x - 1 is unchanged: a column not
// equal to its left one, or whose being unchanged is not the left one's. Bits past the
// block's columns are the caller's to drop.
constexpr std::uint32_t BeginsOf(std::uint32_t sameAsLeft, std::uint32_t kept,
                                 std::uint32_t leftKept) {
    return ~sameAsLeft | (kept ^ (kept << 1 | leftKept));
}

// Eight columns from x as two masks, bit k for x + k: those equal to their left
// neighbour, and those unchanged.
struct EightMasks {
    unsigned SameAsLeft;
    unsigned Kept;
};
[[gnu::target("avx2")]] inline EightMasks MasksOfEight(const std::uint32_t* now,
                                                       const std::uint32_t* before, int x) {
    const __m256i pixel = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + x));
    const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + x - 1));
    const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(before + x));
    const __m256 same = _mm256_castsi256_ps(_mm256_cmpeq_epi32(pixel, left));
    const __m256 kept = _mm256_castsi256_ps(_mm256_cmpeq_epi32(pixel, under));
    return {static_cast<unsigned>(_mm256_movemask_ps(same)),
            static_cast<unsigned>(_mm256_movemask_ps(kept))};
}

// 32 columns from x: those that start a stretch, given whether column x - 1 is
// unchanged, and those unchanged, bit k for x + k.
struct ThirtyTwo {
    std::uint32_t Begins;
    std::uint32_t Kept;
};
[[gnu::target("avx2")]] inline ThirtyTwo MasksOfThirtyTwo(const std::uint32_t* now,
                                                          const std::uint32_t* before, int x,
                                                          std::uint32_t leftKept) {
    std::uint32_t same = 0;
    std::uint32_t kept = 0;
    for (int k = 0; k < 4; ++k) {
        const EightMasks masks = MasksOfEight(now, before, x + 8 * k);
        same |= masks.SameAsLeft << (8 * k);
        kept |= masks.Kept << (8 * k);
    }
    return {BeginsOf(same, kept, leftKept), kept};
}

// A column starts a stretch where it is not equal to its left neighbour, or where its
// being unchanged is not the left one's: the second is one shift of the columns' kept
// bits, carried from block to block, so that the vectors compare each pixel only with
// its left neighbour and the one under it.
[[gnu::target("avx2,popcnt")]] RowScan
Avx2StretchStarts(const std::uint32_t* now, const std::uint32_t* before, int width, int* starts) {
    RowScan scan = FirstColumn(now, before, starts);
    std::uint32_t leftKept = now[0] == before[0] ? 1u : 0u;
    int x = 1;
    for (; width - x >= 32; x += 32) {
        const ThirtyTwo block = MasksOfThirtyTwo(now, before, x, leftKept);
        const std::uint32_t lastKept = leftKept;
        leftKept = block.Kept >> 31;
        // Inside a face that keeps its colour and its changed state no column starts a
        // stretch, and 32 such columns are common enough that skipping them pays for the
        // branch. Their changed state is the column's before them, so the row's first
        // changed column is in a block that starts a stretch, and so is its last, or the
        // row ends changed, or the columns after the blocks go on unchanged.
        if (block.Begins == 0) {
            continue;
        }
        // A changed stretch that ran through skipped blocks to here.
        scan.PastChanged = lastKept != 0 ? scan.PastChanged : x;
        TakeChanged(~block.Kept, x, scan);
        scan.Count = AddStarts(block.Begins, x, starts, scan.Count);
    }
    scan.PastChanged = leftKept != 0 ? scan.PastChanged : x;
    // The last columns as the row's last 32, those before x left out.
    if (x < width && width >= 33) {
        const int at = width - 32;
        const std::uint32_t atKept = now[at - 1] == before[at - 1] ? 1u : 0u;
        const ThirtyTwo block = MasksOfThirtyTwo(now, before, at, atKept);
        const std::uint32_t fresh = ~0u << (x - at);
        TakeChanged(~block.Kept & fresh, at, scan);
        scan.Count = AddStarts(block.Begins & fresh, at, starts, scan.Count);
        return scan;
    }
    for (; width - x >= 8; x += 8) {
        const EightMasks masks = MasksOfEight(now, before, x);
        const std::uint32_t begins = BeginsOf(masks.SameAsLeft, masks.Kept, leftKept) & 0xFFu;
        leftKept = masks.Kept >> 7;
        scan.Count = StoreStarts(begins, x, starts, scan.Count);
        TakeChanged(~masks.Kept & 0xFFu, x, scan);
    }
    // The last columns as the row's last eight, those before x left out.
    if (x < width && width >= 9) {
        const int at = width - 8;
        const EightMasks masks = MasksOfEight(now, before, at);
        const std::uint32_t atKept = now[at - 1] == before[at - 1] ? 1u : 0u;
        const std::uint32_t fresh = 0xFFu << (x - at) & 0xFFu;
        const std::uint32_t begins = BeginsOf(masks.SameAsLeft, masks.Kept, atKept);
        TakeChanged(~masks.Kept & fresh, at, scan);
        scan.Count = StoreStarts(begins & fresh, at, starts, scan.Count);
        return scan;
    }
    return ScalarStarts(now, before, x, width, starts, scan);
}
#endif

} // namespace

RowScan ScalarStretchStarts(const std::uint32_t* now, const std::uint32_t* before, int width,
                            int* starts) {
    return ScalarStarts(now, before, 1, width, starts, FirstColumn(now, before, starts));
}

Scans BuiltScans() {
    Scans scans;
    scans.Scan[scans.Count++] = ScalarStretchStarts;
#if defined(__SSE2__)
    scans.Scan[scans.Count++] = Sse2StretchStarts;
#endif
#if defined(KYROLANE_GIF_AVX2)
    scans.Scan[scans.Count++] = Avx2StretchStarts;
#endif
    return scans;
}

int SupportedScans() {
    const int built = BuiltScans().Count;
#if defined(KYROLANE_GIF_AVX2)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") ? built : built - 1;
#else
    return built;
#endif
}

StretchScan FastestStretchScan() {
    return BuiltScans().Scan[SupportedScans() - 1];
}

} // namespace kyrolane::detail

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

// The starts among columns `from` .. width - 1, after `count` found before them.
int ScalarStarts(const std::uint32_t* now, const std::uint32_t* before, int from, int width,
                 int* starts, int count) {
    for (int x = from; x < width; ++x) {
        if (StartsStretch(now, before, x)) {
            starts[count++] = x;
        }
    }
    return count;
}

// Each set bit of `mask` is a start at column x + its place.
[[gnu::always_inline]] inline int AddStarts(unsigned mask, int x, int* starts, int count) {
    while (mask != 0) {
        starts[count++] = x + std::countr_zero(mask);
        mask &= mask - 1;
    }
    return count;
}

// A column starts a stretch where its pixel is not its left neighbour's, or where one of
// the two is unchanged and the other not: each column is set against the one before it
// by loads one column apart, with no carry from group to group.
#if defined(__SSE2__)
unsigned StartsFour(const std::uint32_t* now, const std::uint32_t* before, int x) {
    const auto load = [](const std::uint32_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    const __m128i pixel = load(now + x);
    const __m128i left = load(now + x - 1);
    const __m128i kept = _mm_cmpeq_epi32(pixel, load(before + x));
    const __m128i leftKept = _mm_cmpeq_epi32(left, load(before + x - 1));
    const __m128i goesOn = _mm_andnot_si128(_mm_xor_si128(kept, leftKept), _mm_cmpeq_epi32(pixel, left));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(goesOn))) ^ 0xFu;
}

int Sse2StretchStarts(const std::uint32_t* now, const std::uint32_t* before, int width,
                      int* starts) {
    starts[0] = 0;
    int count = 1;
    int x = 1;
    for (; width - x >= 8; x += 8) {
        const unsigned mask = StartsFour(now, before, x) | (StartsFour(now, before, x + 4) << 4);
        count = AddStarts(mask, x, starts, count);
    }
    return ScalarStarts(now, before, x, width, starts, count);
}
#endif

#if defined(KYROLANE_GIF_AVX2)
[[gnu::target("avx2")]] unsigned StartsEight(const std::uint32_t* now, const std::uint32_t* before,
                                             int x) {
    const __m256i pixel = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + x));
    const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + x - 1));
    const __m256i kept =
        _mm256_cmpeq_epi32(pixel, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(before + x)));
    const __m256i leftKept = _mm256_cmpeq_epi32(
        left, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(before + x - 1)));
    const __m256i goesOn =
        _mm256_andnot_si256(_mm256_xor_si256(kept, leftKept), _mm256_cmpeq_epi32(pixel, left));
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(goesOn))) ^ 0xFFu;
}

// The places of the set bits of each byte, in order, the rest 0: a group's starts are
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

[[gnu::target("avx2,popcnt")]] int Avx2StretchStarts(const std::uint32_t* now,
                                                     const std::uint32_t* before, int width,
                                                     int* starts) {
    starts[0] = 0;
    int count = 1;
    int x = 1;
    for (; width - x >= 16; x += 16) {
        const unsigned low = StartsEight(now, before, x);
        const unsigned high = StartsEight(now, before, x + 8);
        // Within a face that keeps its colour no column starts a stretch, and 16 such
        // columns are common enough that skipping their stores pays for the branch.
        if ((low | high) == 0) {
            continue;
        }
        count = StoreStarts(low, x, starts, count);
        count = StoreStarts(high, x + 8, starts, count);
    }
    if (width - x >= 8) {
        count = StoreStarts(StartsEight(now, before, x), x, starts, count);
        x += 8;
    }
    // The last columns as the row's last eight, those before x left out.
    if (x < width && width >= 9) {
        const int at = width - 8;
        return StoreStarts(StartsEight(now, before, at) & (0xFFu << (x - at)), at, starts, count);
    }
    return ScalarStarts(now, before, x, width, starts, count);
}
#endif

} // namespace

int ScalarStretchStarts(const std::uint32_t* now, const std::uint32_t* before, int width,
                        int* starts) {
    starts[0] = 0;
    return ScalarStarts(now, before, 1, width, starts, 1);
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

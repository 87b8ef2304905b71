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

int ScalarNextChange(const std::uint32_t* now, const std::uint32_t* before, int from, int end) {
    while (from < end && now[from] == now[from - 1] &&
           (now[from] == before[from]) == (now[from - 1] == before[from - 1])) {
        ++from;
    }
    return from;
}

namespace {

// A stretch that goes on from column from - 1 is all of that column's pixel P, and all
// unchanged (before == P) or all changed, as that column is: so each column is set
// against P alone, with no look at its left neighbour, and the first column of a group
// that does not go on is where the next stretch starts (the first clear bit of the
// group's mask).

#if defined(__SSE2__)
// Bit k set where column x + k goes on with the stretch of `pixel`, whose columns are
// unchanged when `kept` is all ones and changed when it is all zeros.
unsigned StaysFour(const std::uint32_t* now, const std::uint32_t* before, int x, __m128i pixel,
                   __m128i kept) {
    const __m128i same =
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(now + x)), pixel);
    const __m128i keeps =
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(before + x)), pixel);
    return static_cast<unsigned>(
        _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(_mm_xor_si128(keeps, kept), same))));
}

int Sse2NextChange(const std::uint32_t* now, const std::uint32_t* before, int from, int end) {
    const std::uint32_t last = now[from - 1];
    const __m128i pixel = _mm_set1_epi32(static_cast<int>(last));
    const __m128i kept = _mm_set1_epi32(before[from - 1] == last ? -1 : 0);
    for (; end - from >= 8; from += 8) {
        const unsigned stays = StaysFour(now, before, from, pixel, kept) |
                               (StaysFour(now, before, from + 4, pixel, kept) << 4);
        if (stays != 0xFF) {
            return from + std::countr_one(stays);
        }
    }
    return ScalarNextChange(now, before, from, end);
}
#endif

#if defined(KYROLANE_GIF_AVX2)
[[gnu::target("avx2")]] unsigned StaysEight(const std::uint32_t* now, const std::uint32_t* before,
                                            int x, __m256i pixel, __m256i kept) {
    const __m256i same = _mm256_cmpeq_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + x)), pixel);
    const __m256i keeps = _mm256_cmpeq_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(before + x)), pixel);
    return static_cast<unsigned>(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_andnot_si256(_mm256_xor_si256(keeps, kept), same))));
}

[[gnu::target("avx2")]] int Avx2NextChange(const std::uint32_t* now, const std::uint32_t* before,
                                           int from, int end) {
    const std::uint32_t last = now[from - 1];
    const __m256i pixel = _mm256_set1_epi32(static_cast<int>(last));
    const __m256i kept = _mm256_set1_epi32(before[from - 1] == last ? -1 : 0);
    for (; end - from >= 16; from += 16) {
        const unsigned stays = StaysEight(now, before, from, pixel, kept) |
                               (StaysEight(now, before, from + 8, pixel, kept) << 8);
        if (stays != 0xFFFF) {
            return from + std::countr_one(stays);
        }
    }
    if (end - from >= 8) {
        const unsigned stays = StaysEight(now, before, from, pixel, kept);
        if (stays != 0xFF) {
            return from + std::countr_one(stays);
        }
        from += 8;
    }
    return ScalarNextChange(now, before, from, end);
}
#endif

} // namespace

Scans BuiltScans() {
    Scans scans;
    scans.Scan[scans.Count++] = ScalarNextChange;
#if defined(__SSE2__)
    scans.Scan[scans.Count++] = Sse2NextChange;
#endif
#if defined(KYROLANE_GIF_AVX2)
    scans.Scan[scans.Count++] = Avx2NextChange;
#endif
    return scans;
}

int SupportedScans() {
    const int built = BuiltScans().Count;
#if defined(KYROLANE_GIF_AVX2)
    return __builtin_cpu_supports("avx2") ? built : built - 1;
#else
    return built;
#endif
}

NextChangeScan FastestNextChange() {
    return BuiltScans().Scan[SupportedScans() - 1];
}

} // namespace kyrolane::detail

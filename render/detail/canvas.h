#pragma once

// How pixels are written: rows of 32-bit 0xFFRRGGBB pixels and the two writers that the
// shapes use. The shapes clip; the writers only assert that they were given pixels inside.
//
// Tested by: tests/render/store_pixels_test.cpp (both writers against the plain loop at every
// length and alignment) and every pixel test in tests/render, which all write through them.

#include "render/gdi.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kyrolane::detail {

// Columns Left..End-1 of a row: every run of pixels along a row in the layer is one of
// these, half-open as a rectangle is. A column on a canvas fits 16 bits (a side is at most
// 8192), so a span is 32 bits, and four rows' spans are one 128-bit register.
struct ColumnSpan {
    std::int16_t Left;
    std::int16_t End;

    static constexpr ColumnSpan Of(std::int64_t left, std::int64_t end) {
        return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(end)};
    }
    bool Empty() const { return Left >= End; }
    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

// The least and greatest x and y of a polygon's points (count >= 1).
struct PointsBox {
    std::int64_t Left;
    std::int64_t Top;
    std::int64_t Right;
    std::int64_t Bottom;
};

inline PointsBox BoxOf(const Point* points, int count) {
    PointsBox box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.Left = std::min<std::int64_t>(box.Left, points[i].x);
        box.Top = std::min<std::int64_t>(box.Top, points[i].y);
        box.Right = std::max<std::int64_t>(box.Right, points[i].x);
        box.Bottom = std::max<std::int64_t>(box.Bottom, points[i].y);
    }
    return box;
}

// A bitmap's own block of pixels, or the rows that a window's target lends. Which one is
// decided when a call starts, so a bitmap row is pointer arithmetic and a target row one
// call per span, never a dispatch per pixel.
class Canvas {
public:
    Canvas(std::uint32_t* pixels, int width, int height)
        : pixels(pixels), width(width), height(height) {}
    explicit Canvas(PixelTarget& target)
        : target(&target), width(target.Width()), height(target.Height()) {}

    int Width() const { return width; }
    int Height() const { return height; }
    // The bitmap's block, row after row, Width() pixels a row; null for a window's rows.
    std::uint32_t* Block() const { return pixels; }

    std::uint32_t* Row(int y) const {
        assert(y >= 0 && y < height);
        return pixels != nullptr ? pixels + static_cast<std::ptrdiff_t>(y) * width : target->Row(y);
    }

    // Whether two canvases are the same pixels (a block copy within one bitmap).
    bool SamePixels(const Canvas& other) const {
        return pixels == other.pixels && target == other.target;
    }

private:
    std::uint32_t* pixels = nullptr;
    PixelTarget* target = nullptr;
    int width = 0;
    int height = 0;
};

// Whether the C library's wmemset is the widest fill: glibc's picks the machine's widest
// stores; Emscripten's stores one word at a time, slower than the blocks of four below.
#if defined(__EMSCRIPTEN__)
inline constexpr bool WideLibraryFill = false;
#else
inline constexpr bool WideLibraryFill = true;
#endif

// count pixels from out on, all of one value.
inline void StorePixels(std::uint32_t* out, int count, std::uint32_t pixel) {
    // Runs up to 64 pixels, most of a frame's, in overlapping blocks of 4 (one guess of a
    // size class, not one a block); longer ones by the library's wide fill, where it is
    // wide (docs/render.md, "How a run of pixels is stored").
    using Four = std::uint32_t __attribute__((vector_size(16)));
    const auto four = [&](int at) {
        const Four block = {pixel, pixel, pixel, pixel};
        std::memcpy(out + at, &block, sizeof block);
    };
    if (count < 4) {
        if (count > 0) {
            out[0] = pixel;
            out[count / 2] = pixel;
            out[count - 1] = pixel;
        }
        return;
    }
    if (count <= 16) {
        // Four blocks from 0, 4, count - 8 and count - 4, each brought inside the run: they
        // cover it whatever its length, so no length is guessed here.
        four(0);
        four(count >= 8 ? 4 : count - 4);
        four(count >= 8 ? count - 8 : 0);
        four(count - 4);
        return;
    }
    if (count <= 64 || !WideLibraryFill) {
        for (int i = 0; i + 16 < count; i += 16) {
            four(i);
            four(i + 4);
            four(i + 8);
            four(i + 12);
        }
        four(count - 16);
        four(count - 12);
        four(count - 8);
        four(count - 4);
        return;
    }
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    wchar_t value;
    std::memcpy(&value, &pixel, sizeof value);
    std::wmemset(reinterpret_cast<wchar_t*>(out), value, static_cast<std::size_t>(count));
}

// StorePixels with the masked 64-byte stores of AVX-512, where the machine has them
// (MaskedStoresHere; anywhere else StorePixels itself). A run of up to 64 pixels is two or
// four stores whose masks, made from its length by arithmetic, leave the columns past it
// alone; longer runs take StorePixels. The plain loop is the same as StorePixels'. Up to
// 32 pixels, most runs of a frame with many faces, a run costs the same two stores whatever
// its length, so the one guess left is at 32, not at each of StorePixels' size classes
// that the rows of a face cross as they grow and shrink, where a new pose has the machine
// guess anew (docs/render.md, "How a run of pixels is stored"). A masked-off lane is not
// written and cannot fault, so a store may reach past the row's end.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KYROLANE_MASKED_STORES __attribute__((target("avx512f,bmi2")))

inline bool MaskedStoresHere() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("bmi2");
}

KYROLANE_MASKED_STORES inline void StorePixelsMasked(std::uint32_t* out, int count,
                                                     std::uint32_t pixel) {
    if (count > 64) {
        StorePixels(out, count, pixel);
        return;
    }
    const __m512i pixels = _mm512_set1_epi32(static_cast<int>(pixel));
    const std::uint64_t lanes = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(count));
    _mm512_mask_storeu_epi32(out, static_cast<__mmask16>(lanes), pixels);
    _mm512_mask_storeu_epi32(out + 16, static_cast<__mmask16>(lanes >> 16), pixels);
    if (count > 32) {
        _mm512_mask_storeu_epi32(out + 32, static_cast<__mmask16>(lanes >> 32), pixels);
        _mm512_mask_storeu_epi32(out + 48, static_cast<__mmask16>(lanes >> 48), pixels);
    }
}
#else
#define KYROLANE_MASKED_STORES

inline bool MaskedStoresHere() {
    return false;
}

inline void StorePixelsMasked(std::uint32_t* out, int count, std::uint32_t pixel) {
    StorePixels(out, count, pixel);
}
#endif

// Pixels left..right-1 of row y.
inline void FillSpan(const Canvas& canvas, int y, int left, int right, std::uint32_t pixel) {
    assert(left >= 0 && left <= right && right <= canvas.Width());
    StorePixels(canvas.Row(y) + left, right - left, pixel);
}

// What the fill and the pen hand over, painted straight onto the canvas: the fill's
// Span(y, left, right), pixels left..right-1 of row y; the pen's Run(row, from, to), from..to
// of the row, both included and in either order, and Pixel(x, y). All of them on the canvas.
class CanvasPainter {
public:
    CanvasPainter(const Canvas& canvas, std::uint32_t pixel) : canvas(canvas), pixel(pixel) {}
    void Span(std::int64_t y, std::int64_t left, std::int64_t right) const {
        FillSpan(canvas, static_cast<int>(y), static_cast<int>(left), static_cast<int>(right),
                 pixel);
    }
    void Run(std::int64_t row, std::int64_t from, std::int64_t to) const {
        Span(row, from < to ? from : to, (from < to ? to : from) + 1);
    }
    void Pixel(std::int64_t x, std::int64_t y) const {
        assert(x >= 0 && x < canvas.Width());
        canvas.Row(static_cast<int>(y))[x] = pixel;
    }
    const Canvas& Target() const { return canvas; }
    std::uint32_t Colour() const { return pixel; }

private:
    const Canvas& canvas;
    std::uint32_t pixel;
};

} // namespace kyrolane::detail

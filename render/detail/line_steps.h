#pragma once

// How the pen steps along a line: the steps from one end to the other that land on the
// canvas, and the pixel of each, handed to a sink as Run(row, from, to), the pixels
// from..to of the row (both included, in either order), and Pixel(x, y). A face of one
// colour gathers the runs with its fill's (FaceRuns); a convex one walks the same
// rounding row by row itself (PaintOneColourConvex).
//
// Tested by: tests/render/pen_test.cpp (the octants, and every stepper against the plain
// rounding rule) and differential_test.cpp (RandomPen, LongPen: the naive nearest pixel).

#include "render/detail/canvas.h"
#include "render/detail/wide_int.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace kyrolane::detail::pen {

// Steps First..End-1 of a line, counted from its first point along the major axis.
struct StepRange {
    std::int64_t First = 0;
    std::int64_t End = 0;

    bool Empty() const { return First >= End; }
    StepRange Meet(StepRange other) const {
        return {std::max(First, other.First), std::min(End, other.End)};
    }
};

// The steps of n whose major coordinate major0 + sign * i lies in 0..limit-1.
inline StepRange MajorRange(std::int64_t major0, int sign, std::int64_t n, std::int64_t limit) {
    if (sign > 0) {
        return {std::max<std::int64_t>(0, -major0), std::min(n, limit - major0)};
    }
    return {std::max<std::int64_t>(0, major0 - limit + 1), std::min(n, major0 + 1)};
}

// The pen's rounding, which this header owns: step i of n along the major axis of a line
// that moves d (|d| <= n) lands i d / n from its first point, rounded to the nearest, a half
// down. The plain rule; tests/render/pen_test.cpp sets each stepper below against it.
constexpr std::int64_t MinorOffset(std::int64_t i, std::int64_t d, std::int64_t n) {
    const std::int64_t num = 2 * i * d - n;
    const std::int64_t den = 2 * n;
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

// The minor coordinate minor0 + MinorOffset(i, d, n). It lies in 0..limit-1 exactly when
// c1 < 2 d i <= c2, and being monotonic in i those steps form one range, found here
// without walking the ones outside.
inline StepRange MinorRange(std::int64_t minor0, std::int64_t d, std::int64_t n,
                            std::int64_t limit) {
    const Int128 c1 = Int128{2} * n * (-minor0 - 1) + n;
    const Int128 c2 = Int128{2} * n * (limit - minor0 - 1) + n;
    const Int128 m = Int128{2} * d;
    Int128 first = 0;
    Int128 end = 0;
    if (m > 0) {
        first = FloorDiv(c1, m) + 1;
        end = FloorDiv(c2, m) + 1;
    } else if (m < 0) {
        first = CeilDiv(c2, m);
        end = CeilDiv(c1, m);
    } else if (c1 < 0 && c2 >= 0) {
        end = n;
    }
    return {static_cast<std::int64_t>(Clamp(first, 0, n)),
            static_cast<std::int64_t>(Clamp(end, 0, n))};
}

// The minor coordinate from step `first` on. Only the start needs 128 bits (i d reaches
// 2^64); then the remainder num - offset * 2n stays in (-2n, 0] and one correction a step
// keeps it there, since |2d| <= 2n.
class MinorStepper {
public:
    MinorStepper(std::int64_t minor0, std::int64_t d, std::int64_t n, std::int64_t first)
        : step(2 * d), den(2 * n) {
        const Int128 num = Int128{2} * first * d - n;
        const Int128 offset = CeilDiv(num, den);
        minor = static_cast<std::int64_t>(minor0 + offset);
        rem = static_cast<std::int64_t>(num - offset * den);
    }

    std::int64_t Minor() const { return minor; }
    // Without a branch: when the minor coordinate moves follows the slope, which a branch
    // predictor guesses wrong about as often as right.
    void Next() {
        rem += step;
        const bool up = rem > 0;
        const bool down = rem <= -den;
        rem += (down ? den : 0) - (up ? den : 0);
        minor += up - down;
    }

private:
    std::int64_t minor = 0;
    std::int64_t rem = 0;
    std::int64_t step;
    std::int64_t den;
};

// The same minor coordinates in 32.32 fixed point, for lines of at most 2^15 steps (every
// line whose ends are on a canvas of the layer's largest size): one addition a step and
// no remainder to carry. The truncated slope trails the exact position by less than the
// gap to the next integer, so the ceiling is exact (docs/render.md, "The pen's fixed point").
class FixedStepper {
public:
    static constexpr std::int64_t MaxSteps = std::int64_t{1} << 15;

    FixedStepper(std::int64_t minor0, std::int64_t d, std::int64_t n, std::int64_t first)
        : base(minor0), slope(FloorDivIn(d * One, n)) {
        assert(n <= MaxSteps && first < n);
        acc = FloorDivIn(first * d * One, n) - One / 2;
    }

    // ceil(acc / 2^32); >> rounds towards minus infinity.
    std::int64_t Minor() const { return base + ((acc + (One - 1)) >> 32); }
    void Next() { acc += slope; }

    // For a loop that walks the steps itself: a number that grows by Slope() a step and
    // whose top 32 bits, taken as >> does, are the step's minor coordinate.
    std::int64_t Biased() const { return acc + (One - 1) + base * One; }
    std::int64_t Slope() const { return slope; }

private:
    static constexpr std::int64_t One = std::int64_t{1} << 32;
    std::int64_t base;
    std::int64_t slope;
    std::int64_t acc = 0;
};

// The pen's rounding seen row by row, for an X-major line of dx steps that moves dy rows
// (0 < |dy| <= dx < 2^15): the last step L(j) on each row j it reaches, counted from its
// first row in the direction it moves, as the top half of a 32.32 number that grows by a
// constant a row (docs/render.md, "Why an X-major edge's rows need no division").
class RowEnds {
public:
    RowEnds(std::int32_t dx, std::int32_t dy)
        : rows(dy > 0 ? dy : -dy), slope((std::int64_t{dx} << 32) / rows),
          first((std::int64_t{dx - static_cast<std::int32_t>(dy < 0)} << 32) / (2 * rows) + Bias),
          lastRow(rows -
                  static_cast<std::int32_t>(2 * rows + static_cast<std::int32_t>(dy > 0) > dx)) {
        assert(rows > 0 && rows <= dx && dx < (std::int64_t{1} << 15));
    }

    // The row of the line's last step: |dy| rows on, or one fewer when 2|dy| >= dx
    // (2|dy| > dx for dy < 0).
    std::int32_t LastRow() const { return lastRow; }
    // L(j) for j < LastRow(): the line's last step, dx - 1, is on row LastRow().
    std::int32_t At(std::int32_t j) const { return static_cast<std::int32_t>(Biased(j) >> 32); }
    // For a loop that walks the rows itself: a number whose top half is L(j) and that
    // grows by Slope() a row.
    std::int64_t Biased(std::int32_t j) const { return first + j * slope; }
    std::int64_t Slope() const { return slope; }

private:
    static constexpr std::int64_t Bias = std::int64_t{1} << 16;
    std::int32_t rows;
    std::int64_t slope;
    std::int64_t first;
    std::int32_t lastRow;
};

inline bool OnCanvas(const Canvas& canvas, Point p) {
    return p.x >= 0 && p.x < canvas.Width() && p.y >= 0 && p.y < canvas.Height();
}

// |dx| >= |dy|: the steps that stay on one row are written as one span.
template <typename Stepper, typename Sink>
void RunsAlongX(std::int64_t x0, int sign, StepRange steps, Stepper y, Sink& sink) {
    std::int64_t x = x0 + sign * steps.First;
    std::int64_t runFrom = x;
    std::int64_t runRow = y.Minor();
    for (std::int64_t i = steps.First; i < steps.End; ++i, x += sign, y.Next()) {
        if (y.Minor() != runRow) {
            sink.Run(runRow, runFrom, x - sign);
            runFrom = x;
            runRow = y.Minor();
        }
    }
    sink.Run(runRow, runFrom, x - sign);
}

// |dy| > |dx|: one pixel a row.
template <typename Stepper, typename Sink>
void PixelsAlongY(std::int64_t y0, int sign, StepRange steps, Stepper x, Sink& sink) {
    std::int64_t y = y0 + sign * steps.First;
    for (std::int64_t i = steps.First; i < steps.End; ++i, y += sign, x.Next()) {
        sink.Pixel(x.Minor(), y);
    }
}

// Steps a row on average below which an X-major line is stored a pixel a step, not a run
// a row: a run's store costs more than its short run of steps.
inline constexpr std::int64_t ShortRuns = 4;

// The pen's pixels stored straight into a bitmap's block, one a step: what PixelsAlongY
// and RunsAlongX hand a painter (sink.Pixel(x.Minor(), y), or one run a row), without a
// call, a row's look-up or a branch a step.
template <bool AlongX, typename Sink>
void StoreSteps(const Sink& sink, std::int64_t major0, int sign, StepRange steps,
                FixedStepper minor) {
    const std::ptrdiff_t stride = sink.Target().Width();
    const std::ptrdiff_t majorStep = sign * (AlongX ? 1 : stride);
    const std::ptrdiff_t minorStep = AlongX ? stride : 1;
    std::uint32_t* at = sink.Target().Block() + (major0 + sign * steps.First) * (AlongX ? 1 : stride);
    const std::uint32_t pixel = sink.Colour();
    std::int64_t biased = minor.Biased();
    for (std::int64_t i = steps.First; i < steps.End; ++i) {
        at[(biased >> 32) * minorStep] = pixel;
        at += majorStep;
        biased += minor.Slope();
    }
}

// The line from a to b stepped along x (AlongX) or y, dMajor and dMinor its moves along
// the two axes. With both ends on the canvas every step lands on it: the major coordinate
// runs between the ends' and the minor one, the nearest integer to a point between
// theirs, lies between them too.
template <bool AlongX, typename Sink>
void TraceAlong(const Canvas& canvas, Point a, Point b, std::int64_t dMajor, std::int64_t dMinor,
                Sink& sink) {
    const std::int64_t n = dMajor > 0 ? dMajor : -dMajor;
    const int sign = dMajor > 0 ? 1 : -1;
    const std::int64_t major0 = AlongX ? a.x : a.y;
    const std::int64_t minor0 = AlongX ? a.y : a.x;
    const StepRange steps =
        OnCanvas(canvas, a) && OnCanvas(canvas, b)
            ? StepRange{0, n}
            : MajorRange(major0, sign, n, AlongX ? canvas.Width() : canvas.Height())
                  .Meet(MinorRange(minor0, dMinor, n, AlongX ? canvas.Height() : canvas.Width()));
    if (steps.Empty()) {
        return;
    }
    const auto walk = [&](auto stepper) {
        if constexpr (AlongX) {
            RunsAlongX(major0, sign, steps, stepper, sink);
        } else {
            PixelsAlongY(major0, sign, steps, stepper, sink);
        }
    };
    if (n <= FixedStepper::MaxSteps) {
        const FixedStepper stepper(minor0, dMinor, n, steps.First);
        if constexpr (requires { sink.Target().Block(); }) {
            const std::int64_t rise = dMinor < 0 ? -dMinor : dMinor;
            if (sink.Target().Block() != nullptr && (!AlongX || n < ShortRuns * rise)) {
                StoreSteps<AlongX>(sink, major0, sign, steps, stepper);
                return;
            }
        }
        walk(stepper);
    } else {
        walk(MinorStepper(minor0, dMinor, n, steps.First));
    }
}

// The pen from a to b, a painted and b not, one pixel per step along the major axis.
template <typename Sink> void TraceLine(const Canvas& canvas, Point a, Point b, Sink& sink) {
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    if (dx == 0 && dy == 0) {
        return;
    }
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        TraceAlong<true>(canvas, a, b, dx, dy, sink);
    } else {
        TraceAlong<false>(canvas, a, b, dy, dx, sink);
    }
}

} // namespace kyrolane::detail::pen

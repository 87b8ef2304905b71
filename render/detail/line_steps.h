#pragma once

// How the pen steps along a line: the steps from one end to the other that land on the
// canvas, and the pixel of each, handed to a sink as runs along a row and single pixels.
// The pen paints what the sink is given; a face of one colour gathers the runs with its
// fill's (FaceRuns), and a convex one walks the same rounding row by row itself (see
// PaintOneColourConvex).
//
// A sink has Run(row, from, to), the pixels from..to of the row, both included and in
// either order, and Pixel(x, y).
//
// Tested by: tests/render/pen_test.cpp (the octants, and every stepper against the plain
// rounding rule) and differential_test.cpp (RandomPen, LongPen: the naive nearest pixel).

#include "render/detail/canvas.h"
#include "render/detail/wide_int.h"

#include <algorithm>
#include <cassert>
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

// The pen's rounding, which this header owns. Step i of a line of n steps along its major
// axis that moves d along its minor one (|d| <= n) lands ceil((2 i d - n) / 2n) from its
// first point on the minor axis: the exact position i d / n rounded to the nearest
// integer, an exact half going to the smaller coordinate whichever way the line runs.
// The plain rule is here for tests and as the check of the steppers below, which walk it
// (MinorStepper at any length, FixedStepper and RowEnds in 32.32 fixed point): each says
// why it agrees, and tests/render/pen_test.cpp sets each against this at full range.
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
        // At the first point the offset is ceil(-n / 2n) = 0.
        if (first == 0) {
            minor = minor0;
            rem = -n;
            return;
        }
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
// no remainder to carry. With the slope s = floor(2^32 d / n), acc starts at
// floor(2^32 first d / n) - 2^31 and grows by s a step, so it trails the exact
// F(i) = 2^32 (i d / n - 1/2) by less than 1 + (i - first) <= n. F(i) is a multiple of
// 2^31 / n, so when it is not a multiple of 2^32 it lies at least 2^31 / n above the one
// below, more than n when n^2 <= 2^31: ceil(acc / 2^32) is then ceil(F / 2^32), the exact
// ceil((2 i d - n) / 2n); when F is a multiple of 2^32, acc lies within n < 2^32 below it
// and has the same ceiling.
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
// (0 < |dy| <= dx < 2^15): the last step on each row j it reaches, counted from its first
// row in the direction it moves. L(j) = floor((2 dx j + dx) / 2|dy|) for dy > 0, and
// floor((2 dx j + dx - 1) / 2|dy|) for dy < 0 (the half goes the other way). It is the
// top half of A + j S + 2^16 in 32.32 fixed point, A and S the floors of 2^32 (2 dx j +
// dx [- 1]) / 2|dy| at j = 0 and of 2^32 2dx / 2|dy|: the floors take off less than the
// bias, which is less than any distance to the next integer (docs/render.md says why).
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

// The steps of the line from a to b that land on the canvas. With both ends on it that is
// every step: the major coordinate runs between the ends' and the minor one, the nearest
// integer to a point between theirs, lies between them too.
inline StepRange StepsOnCanvas(const Canvas& canvas, Point a, Point b, std::int64_t major0,
                               std::int64_t minor0, std::int64_t dMinor, int sign, std::int64_t n,
                               std::int64_t majorLimit, std::int64_t minorLimit) {
    if (OnCanvas(canvas, a) && OnCanvas(canvas, b)) {
        return {0, n};
    }
    return MajorRange(major0, sign, n, majorLimit).Meet(MinorRange(minor0, dMinor, n, minorLimit));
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

template <typename Sink>
void TraceAlongX(const Canvas& canvas, Point a, Point b, std::int64_t dx, std::int64_t dy,
                 Sink& sink) {
    const std::int64_t n = dx > 0 ? dx : -dx;
    const int sign = dx > 0 ? 1 : -1;
    const StepRange steps =
        StepsOnCanvas(canvas, a, b, a.x, a.y, dy, sign, n, canvas.Width(), canvas.Height());
    if (steps.Empty()) {
        return;
    }
    if (n <= FixedStepper::MaxSteps) {
        RunsAlongX(a.x, sign, steps, FixedStepper(a.y, dy, n, steps.First), sink);
    } else {
        RunsAlongX(a.x, sign, steps, MinorStepper(a.y, dy, n, steps.First), sink);
    }
}

template <typename Sink>
void TraceAlongY(const Canvas& canvas, Point a, Point b, std::int64_t dx, std::int64_t dy,
                 Sink& sink) {
    const std::int64_t n = dy > 0 ? dy : -dy;
    const int sign = dy > 0 ? 1 : -1;
    const StepRange steps =
        StepsOnCanvas(canvas, a, b, a.y, a.x, dx, sign, n, canvas.Height(), canvas.Width());
    if (steps.Empty()) {
        return;
    }
    if (n <= FixedStepper::MaxSteps) {
        PixelsAlongY(a.y, sign, steps, FixedStepper(a.x, dx, n, steps.First), sink);
    } else {
        PixelsAlongY(a.y, sign, steps, MinorStepper(a.x, dx, n, steps.First), sink);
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
        TraceAlongX(canvas, a, b, dx, dy, sink);
    } else {
        TraceAlongY(canvas, a, b, dx, dy, sink);
    }
}

} // namespace kyrolane::detail::pen

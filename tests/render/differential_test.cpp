// The scanline fill and the pen against naive per-pixel rules, on seeded random shapes
// near the canvas and with 32-bit coordinates far off it.

#include "colours.h"
#include "image_check.h"
#include "sketch.h"

#include "render/detail/canvas.h"
#include "render/detail/rasterizer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kyrolane::testing {
namespace {

__extension__ using Wide = __int128;

constexpr int Width = 64;
constexpr int Height = 48;
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

// Even-odd point in polygon for the point (x, y): count the edges that cross the
// horizontal through it, one end at or above and one below, at or left of x.
bool InsideEvenOdd(const std::vector<Point>& points, std::int64_t x, std::int64_t y) {
    bool inside = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % points.size()];
        if ((a.y <= y) == (b.y <= y)) {
            continue;
        }
        const Wide across = Wide{x - a.x} * (std::int64_t{b.y} - a.y);
        const Wide along = Wide{y - a.y} * (std::int64_t{b.x} - a.x);
        if (b.y > a.y ? along <= across : along >= across) {
            inside = !inside;
        }
    }
    return inside;
}

// Whether the pen from a to b paints (px, py): px must be one of the steps from a (b not
// included), and py the integer nearest to the exact line there, the smaller on a tie.
bool OnSegment(Point a, Point b, std::int64_t px, std::int64_t py) {
    std::int64_t dMajor = std::int64_t{b.x} - a.x;
    std::int64_t dMinor = std::int64_t{b.y} - a.y;
    std::int64_t major = px - a.x;
    std::int64_t minor = py - a.y;
    if ((dMajor < 0 ? -dMajor : dMajor) < (dMinor < 0 ? -dMinor : dMinor)) {
        std::swap(dMajor, dMinor);
        std::swap(major, minor);
    }
    if (dMajor == 0) {
        return false;
    }
    const std::int64_t n = dMajor < 0 ? -dMajor : dMajor;
    const std::int64_t step = dMajor < 0 ? -major : major;
    if (step < 0 || step >= n) {
        return false;
    }
    // 2n (minor - exact), with exact = step * dMinor / n.
    const Wide off = 2 * (Wide{minor} * n - Wide{step} * dMinor);
    return (off > -n && off < n) || off == -n;
}

ImageTarget NaiveFill(const std::vector<Point>& points, Colour colour) {
    ImageTarget picture(Width, Height);
    for (int y = 0; y < Height && points.size() >= 3; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (InsideEvenOdd(points, x, y)) {
                picture.Set(x, y, PixelOf(colour));
            }
        }
    }
    return picture;
}

void NaiveSegment(ImageTarget& picture, Point a, Point b, Colour colour) {
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (OnSegment(a, b, x, y)) {
                picture.Set(x, y, PixelOf(colour));
            }
        }
    }
}

ImageTarget NaiveFace(const std::vector<Point>& points, Colour fill, Colour line) {
    ImageTarget picture = NaiveFill(points, fill);
    for (std::size_t i = 0; points.size() >= 2 && i < points.size(); ++i) {
        NaiveSegment(picture, points[i], points[(i + 1) % points.size()], line);
    }
    return picture;
}

std::string Describe(const std::vector<Point>& points) {
    std::ostringstream out;
    for (const Point& p : points) {
        out << " (" << p.x << ", " << p.y << ")";
    }
    return out.str();
}

// A coordinate near the canvas, or, with the given chance, anywhere in 32 bits.
class Coordinates {
public:
    Coordinates(std::uint32_t seed, double farChance) : random(seed), far(farChance) {}
    Point Next(int low, int high) { return {Pick(low, high), Pick(low, high)}; }
    int Count(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

private:
    std::int32_t Pick(int low, int high) {
        if (std::bernoulli_distribution(far)(random)) {
            return std::uniform_int_distribution<std::int32_t>(Min32, Max32)(random);
        }
        return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    }

    std::mt19937 random;
    double far;
};

struct RandomCase {
    const char* name;
    std::uint32_t seed;
    int shapes;
    int low; // the range of a near coordinate
    int high;
    double farChance;
};

void PrintTo(const RandomCase& c, std::ostream* out) {
    *out << c.name;
}

class RandomFill : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomFill, AgreesWithTheNaiveEvenOddTest) {
    const RandomCase& c = GetParam();
    Coordinates coordinates(c.seed, c.farChance);
    for (int shape = 0; shape < c.shapes; ++shape) {
        std::vector<Point> points(static_cast<std::size_t>(coordinates.Count(3, 12)));
        for (Point& p : points) {
            p = coordinates.Next(c.low, c.high);
        }
        Sketch sketch(Width, Height);
        sketch.Use(Red, std::nullopt);
        sketch.Polygon(points);
        ASSERT_TRUE(SameImage(sketch.Picture(), NaiveFill(points, Red)))
            << "polygon" << Describe(points);
    }
}

// A polygon that runs down from its top to its bottom one way round and back up the other
// (every row crossed twice), its sides free to cross each other, with repeated rows for
// flat edges, and starting at any of its points.
std::vector<Point> MonotonePolygon(Coordinates& coordinates, const RandomCase& c,
                                   std::mt19937& random) {
    std::vector<Point> points(static_cast<std::size_t>(coordinates.Count(3, 12)));
    for (Point& p : points) {
        p = coordinates.Next(c.low, c.high);
    }
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.y < b.y; });
    std::vector<Point> down{points.front()};
    std::vector<Point> up;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        (std::bernoulli_distribution(0.5)(random) ? down : up).push_back(points[i]);
    }
    down.push_back(points.back());
    down.insert(down.end(), up.rbegin(), up.rend());
    std::rotate(down.begin(), down.begin() + random() % down.size(), down.end());
    return down;
}

class MonotoneFill : public ::testing::TestWithParam<RandomCase> {};

TEST_P(MonotoneFill, AgreesWithTheNaiveEvenOddTest) {
    const RandomCase& c = GetParam();
    Coordinates coordinates(c.seed, c.farChance);
    std::mt19937 random(c.seed);
    for (int shape = 0; shape < c.shapes; ++shape) {
        const std::vector<Point> points = MonotonePolygon(coordinates, c, random);
        const bool flat = std::all_of(points.begin(), points.end(),
                                      [&](Point p) { return p.y == points.front().y; });
        ASSERT_EQ(detail::MonotoneInY(points.data(), static_cast<int>(points.size())), !flat)
            << "polygon" << Describe(points);
        Sketch sketch(Width, Height);
        sketch.Use(Red, White);
        sketch.Polygon(points);
        ASSERT_TRUE(SameImage(sketch.Picture(), NaiveFace(points, Red, White)))
            << "polygon" << Describe(points);
    }
}

struct OutlineCase {
    const char* name;
    std::vector<Point> points;
    bool expected;
};

void PrintTo(const OutlineCase& c, std::ostream* out) {
    *out << c.name;
}

class Monotone : public ::testing::TestWithParam<OutlineCase> {};

// Which polygons take the walk of two sides: the rest go through the table of edges.
TEST_P(Monotone, IsToldByTheTurnsInY) {
    const OutlineCase& c = GetParam();
    EXPECT_EQ(detail::MonotoneInY(c.points.data(), static_cast<int>(c.points.size())), c.expected);
}

const OutlineCase OutlineCases[] = {
    {"Triangle", {{2, 2}, {12, 5}, {4, 11}}, true},
    {"SquareFromTheBottom", {{6, 5}, {1, 5}, {1, 1}, {6, 1}}, true},
    {"SidesThatCross", {{0, 0}, {10, 5}, {0, 10}, {10, 10}}, true},
    {"FlatTopAndBottom", {{0, 0}, {5, 0}, {9, 0}, {9, 6}, {4, 6}, {0, 6}}, true},
    {"BowTie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false},
    {"Star", {{20, 2}, {28, 27}, {7, 12}, {33, 12}, {12, 27}}, false},
    {"NotchedFromBelow", {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}, false},
    {"Flat", {{0, 3}, {5, 3}, {9, 3}}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Monotone, ::testing::ValuesIn(OutlineCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RandomPen : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomPen, AgreesWithTheNaiveNearestPixel) {
    const RandomCase& c = GetParam();
    Coordinates coordinates(c.seed, c.farChance);
    for (int shape = 0; shape < c.shapes; ++shape) {
        const Point a = coordinates.Next(c.low, c.high);
        const Point b = coordinates.Next(c.low, c.high);
        ImageTarget picture(Width, Height);
        detail::DrawLine(detail::Canvas(picture), a, b, PixelOf(White));
        ImageTarget expected(Width, Height);
        NaiveSegment(expected, a, b, White);
        ASSERT_TRUE(SameImage(picture, expected)) << "segment" << Describe({a, b});
    }
}

// Lines of up to 2^15 steps (the longest that the pen steps in fixed point) through a
// point of the canvas, so that every one is cropped at both ends and shows on it.
TEST(LongPen, AgreesWithTheNaiveNearestPixel) {
    std::mt19937 random(24);
    std::uniform_int_distribution<std::int32_t> far(-16300, 16300);
    for (int line = 0; line < 600; ++line) {
        const Point through{std::uniform_int_distribution<std::int32_t>(0, Width - 1)(random),
                            std::uniform_int_distribution<std::int32_t>(0, Height - 1)(random)};
        const Point a{through.x + far(random), through.y + far(random)};
        const Point b{2 * through.x - a.x, 2 * through.y - a.y};
        ImageTarget picture(Width, Height);
        detail::DrawLine(detail::Canvas(picture), a, b, PixelOf(White));
        ImageTarget expected(Width, Height);
        NaiveSegment(expected, a, b, White);
        ASSERT_TRUE(SameImage(picture, expected)) << "segment" << Describe({a, b});
    }
}

// Small ranges give many shared rows, horizontal edges and vertices on pixel corners;
// wide ones long thin edges; far ones crossings far outside the 64-bit range of a product.
// A polygon less than 2^30 across and high steps its edges in 32 bits: the widest such.
const RandomCase FillCases[] = {
    {"Lattice", 11, 600, -2, 14, 0.0},
    {"AroundTheCanvas", 12, 400, -16, Width + 16, 0.0},
    {"JustUnder2To30", 15, 300, -(1 << 29), (1 << 29) - 1, 0.0},
    {"FarCorners", 13, 300, -16, Width + 16, 0.3},
    {"AllFar", 14, 200, 0, 0, 1.0},
};
const RandomCase PenCases[] = {
    {"Lattice", 21, 800, -2, 10, 0.0},
    {"AroundTheCanvas", 22, 600, -40, Width + 40, 0.0},
    {"FarEnds", 23, 600, -16, Width + 16, 0.5},
};

INSTANTIATE_TEST_SUITE_P(Seeded, RandomFill, ::testing::ValuesIn(FillCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Seeded, MonotoneFill, ::testing::ValuesIn(FillCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Seeded, RandomPen, ::testing::ValuesIn(PenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The convex hull of the points, anticlockwise on the screen from its lowest-leftmost
// point, no three of its corners in a line.
std::vector<Point> Hull(std::vector<Point> points) {
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    const auto cross = [](Point o, Point a, Point b) {
        return Wide{std::int64_t{a.x} - o.x} * (std::int64_t{b.y} - o.y) -
               Wide{std::int64_t{a.y} - o.y} * (std::int64_t{b.x} - o.x);
    };
    std::vector<Point> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const Point p : points) {
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) {
                hull.pop_back();
            }
            hull.push_back(p);
        }
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
    return hull;
}

// A convex outline as a face may have it: the hull of a few points, either way round,
// from any corner, now and then with a corner repeated or a point added on an edge.
std::vector<Point> ConvexPolygon(Coordinates& coordinates, const RandomCase& c,
                                 std::mt19937& random) {
    std::vector<Point> points(static_cast<std::size_t>(coordinates.Count(3, 9)));
    for (Point& p : points) {
        p = coordinates.Next(c.low, c.high);
    }
    std::vector<Point> hull = Hull(points);
    if (hull.size() < 3) {
        return points.size() == 3 ? points : std::vector<Point>{points[0], points[1], points[2]};
    }
    if (std::bernoulli_distribution(0.2)(random)) {
        const std::size_t at = random() % hull.size();
        hull.insert(hull.begin() + static_cast<std::ptrdiff_t>(at), hull[at]);
    }
    if (std::bernoulli_distribution(0.2)(random)) {
        const std::size_t at = random() % hull.size();
        const Point a = hull[at];
        const Point b = hull[(at + 1) % hull.size()];
        if ((a.x + b.x) % 2 == 0 && (a.y + b.y) % 2 == 0) {
            hull.insert(hull.begin() + static_cast<std::ptrdiff_t>(at + 1),
                        Point{(a.x + b.x) / 2, (a.y + b.y) / 2});
        }
    }
    if (std::bernoulli_distribution(0.5)(random)) {
        std::reverse(hull.begin(), hull.end());
    }
    std::rotate(hull.begin(), hull.begin() + random() % hull.size(), hull.end());
    return hull;
}

class OneColourFace : public ::testing::TestWithParam<RandomCase> {};

// A face whose brush and pen are one colour, as every face of a frame is: convex ones on
// the canvas are painted row by row from their outline, and so are outlines along one
// line; the rest (here, monotone ones that are often not convex) by the fill and the pen.
TEST_P(OneColourFace, AgreesWithTheNaiveRules) {
    const RandomCase& c = GetParam();
    Coordinates coordinates(c.seed, c.farChance);
    std::mt19937 random(c.seed);
    for (int shape = 0; shape < c.shapes; ++shape) {
        std::vector<Point> points;
        if (shape % 4 == 0) {
            points = {coordinates.Next(c.low, c.high), coordinates.Next(c.low, c.high),
                      coordinates.Next(c.low, c.high)};
        } else if (shape % 4 == 1) {
            points = ConvexPolygon(coordinates, c, random);
        } else if (shape % 4 == 2) {
            points = MonotonePolygon(coordinates, c, random);
        } else {
            // Points on one line, back and forth along it: a face seen edge on.
            const Point from = coordinates.Next(c.low, c.high);
            const Point step{coordinates.Count(-4, 4), coordinates.Count(-4, 4)};
            points.resize(static_cast<std::size_t>(coordinates.Count(3, 6)));
            for (Point& p : points) {
                const int k = coordinates.Count(-6, 6);
                p = {from.x + k * step.x, from.y + k * step.y};
            }
        }
        Sketch sketch(Width, Height);
        sketch.Use(Red, Red);
        sketch.Polygon(points);
        ASSERT_TRUE(SameImage(sketch.Picture(), NaiveFace(points, Red, Red)))
            << "polygon" << Describe(points);
    }
}

// Lattice points give collinear and repeated corners, flat and diagonal edges; the canvas
// range long slivers; the wider ones faces cropped by the canvas.
const RandomCase OneColourCases[] = {
    {"Lattice", 31, 3000, 0, 9, 0.0},
    {"OnTheCanvas", 32, 1500, 0, Height - 1, 0.0},
    {"AroundTheCanvas", 33, 600, -16, Width + 16, 0.0},
    {"FarCorners", 34, 200, 0, Height - 1, 0.2},
};

INSTANTIATE_TEST_SUITE_P(Seeded, OneColourFace, ::testing::ValuesIn(OneColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Convex : public ::testing::TestWithParam<OutlineCase> {};

// Which faces of one colour are painted from their outline alone.
TEST_P(Convex, IsToldByItsTurns) {
    const OutlineCase& c = GetParam();
    EXPECT_EQ(detail::ConvexOutline(c.points.data(), static_cast<int>(c.points.size())),
              c.expected);
}

const OutlineCase ConvexCases[] = {
    {"Triangle", {{2, 2}, {12, 5}, {4, 11}}, true},
    {"TriangleTheOtherWay", {{4, 11}, {12, 5}, {2, 2}}, true},
    {"SquareWithACornerTwice", {{1, 1}, {6, 1}, {6, 1}, {6, 6}, {1, 6}}, true},
    {"SquareWithAPointOnAnEdge", {{1, 1}, {4, 1}, {6, 1}, {6, 6}, {1, 6}}, true},
    {"InALineAndBack", {{0, 0}, {10, 10}, {5, 5}}, true},
    {"FourInALine", {{0, 0}, {4, 2}, {8, 4}, {2, 1}}, true},
    {"SquareWithASpike", {{0, 0}, {6, 0}, {6, 6}, {9, 6}, {6, 6}, {0, 6}}, false},
    {"OnePoint", {{3, 3}, {3, 3}, {3, 3}}, false},
    {"Notched", {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}, false},
    {"NotchedFromTheSide", {{0, 0}, {10, 0}, {3, 5}, {10, 10}, {0, 10}}, false},
    {"Star", {{20, 2}, {28, 27}, {7, 12}, {33, 12}, {12, 27}}, false},
    {"SquareTwiceRound", {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}, {5, 0}, {5, 5}, {0, 5}}, false},
    {"Flat", {{0, 3}, {5, 3}, {9, 3}}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, Convex, ::testing::ValuesIn(ConvexCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExtremeCase {
    const char* name;
    std::vector<Point> points;
};

void PrintTo(const ExtremeCase& c, std::ostream* out) {
    *out << c.name;
}

class ExtremeFace : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeFace, MatchesTheNaiveRules) {
    const ExtremeCase& c = GetParam();
    Sketch sketch(Width, Height);
    sketch.Use(Red, White);
    sketch.Polygon(c.points);
    EXPECT_TRUE(SameImage(sketch.Picture(), NaiveFace(c.points, Red, White)))
        << "polygon" << Describe(c.points);
}

const ExtremeCase ExtremeCases[] = {
    {"WholeRange", {{Min32, Min32}, {Max32, Min32}, {Max32, Max32}, {Min32, Max32}}},
    {"DiagonalBothWays", {{Min32, Min32}, {Max32, Max32}}},
    {"ThinWedge", {{Min32, Min32}, {Max32, Max32}, {Max32, Max32 - 1}}},
    {"BowTieAcross", {{Min32, 0}, {Max32, Height}, {Max32, 0}, {Min32, Height}}},
    {"SteepSliver", {{10, Min32}, {11, Max32}, {40, Max32}}},
    {"FarAbove", {{0, Min32}, {Width, Min32}, {Width / 2, -1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeFace, ::testing::ValuesIn(ExtremeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kyrolane::testing

#include "model/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kyrolane {
namespace {

struct RoundCase {
    double value;
    double expected;
};

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    const RoundCase cases[] = {
        {0.5, 0},         {1.5, 2},       {2.5, 2},     {3.5, 4},     {-0.5, 0},
        {-1.5, -2},       {-2.5, -2},     {0.49999, 0}, {0.50001, 1}, {-2.50001, -3},
        {32767.5, 32768}, {1e300, 1e300}, {-7.0, -7.0},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
    }
}

// Against the plain definition: the nearest integer from std::round, and on an exact
// half (x - trunc(x) is exact) twice the rounded half. Seeded doubles of every magnitude,
// their exact halves and neighbours, both signs, and the limits.
TEST(RoundHalfEven, AgreesWithTheDefinitionEverywhere) {
    const auto definition = [](double x) {
        if (std::fabs(x - std::trunc(x)) == 0.5) {
            return 2.0 * std::round(x / 2.0);
        }
        return std::round(x);
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.49999999999999994,
                                  -0.49999999999999994,
                                  4503599627370495.5,
                                  -4503599627370495.5,
                                  4503599627370496.0,
                                  9007199254740991.0,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(17);
    for (int i = 0; i < 20000; ++i) {
        const int exponent = static_cast<int>(random() % 70) - 10;
        const double x = std::ldexp(static_cast<double>(random() >> 11), exponent - 53);
        const double half = std::floor(x) + 0.5;
        for (double v : {x, half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    for (double v : values) {
        const double got = RoundHalfEven(v);
        const double want = definition(v);
        EXPECT_EQ(got, want) << std::hexfloat << v;
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << std::hexfloat << v;
    }
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(StoreInt16, TakesTheNearestAndFailsOutsideTheRange) {
    EXPECT_EQ(StoreInt16(32767.4), 32767);
    EXPECT_EQ(StoreInt16(-32768.5), -32768); // the tie goes to the even -32768
    EXPECT_EQ(StoreInt16(2.5), 2);
    const double outside[] = {32767.5, -32768.6, 1e9, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (double value : outside) {
        try {
            StoreInt16(value);
            ADD_FAILURE() << value << " was stored";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::Overflow) << value;
        }
    }
}

TEST(StoreInt32, UsesTheWholeSignedRange) {
    EXPECT_EQ(StoreInt32(2147483647.0), 2147483647);
    EXPECT_EQ(StoreInt32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
    EXPECT_THROW(StoreInt32(2147483647.5), Error);
}

// A whole value is stored as StoreInt32 stores it; past the range, infinite or not a
// number it is the same overflow.
TEST(StoreWholeInt32, AgreesWithStoreInt32OnWholeValues) {
    for (const double whole : {0.0, -0.0, 300.0, -200.0, 2147483647.0, -2147483648.0}) {
        EXPECT_EQ(StoreWholeInt32(whole), StoreInt32(whole)) << whole;
    }
    for (const double outside : {2147483648.0, -2147483649.0, HUGE_VAL, -HUGE_VAL,
                                 std::numeric_limits<double>::quiet_NaN()}) {
        try {
            StoreWholeInt32(outside);
            ADD_FAILURE() << outside << " was stored";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::Overflow) << outside;
        }
    }
}

TEST(Quotient, FailsWhereTheDivisionHasNoFiniteResult) {
    EXPECT_EQ(Quotient(150.0, 0.75), 200.0);
    struct Case {
        double a, b;
        ErrorKind kind;
    } cases[] = {
        {0.0, 0.0, ErrorKind::InvalidFloatOperation},
        {150.0, 0.0, ErrorKind::DivisionByZero},
        {-1.0, -0.0, ErrorKind::DivisionByZero},
        {1e308, 1e-10, ErrorKind::Overflow},
    };
    for (const Case& c : cases) {
        try {
            Quotient(c.a, c.b);
            ADD_FAILURE() << c.a << " / " << c.b << " gave a result";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), c.kind) << c.a << " / " << c.b;
        }
    }
}

TEST(Finite, TellsOverflowFromNotANumber) {
    EXPECT_EQ(Finite(-3.25), -3.25);
    try {
        Finite(std::numeric_limits<double>::infinity());
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::Overflow);
    }
    try {
        Finite(std::nan(""));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::InvalidFloatOperation);
    }
}

TEST(FixedTable, ChecksEveryAccessAgainstItsRange) {
    FixedTable<int, 0, 200> table;
    table[0] = 1;
    table[200] = 2;
    EXPECT_EQ(table[200], 2);
    for (long long index : {-1LL, 201LL, 40000LL, -32769LL}) {
        try {
            table[index] = 5;
            ADD_FAILURE() << index << " was accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::SubscriptOutOfRange);
            EXPECT_NE(e.Detail().find(std::to_string(index)), std::string::npos) << e.Detail();
        }
    }
    const FixedTable<int, 0, 200> copy = table;
    table[1] = 9;
    EXPECT_EQ(copy[1], 0) << "a copy is a value, not a view";
}

TEST(Error, NamesKindPlaceAndItem) {
    const Error e(ErrorKind::InvalidNumber, "'x' is not a number", {Subject::Coordinate, 12, 2},
                  {"куб.txt", 3, 7});
    EXPECT_STREQ(e.what(), "куб.txt:3:7: invalid number (vertex 12, z): 'x' is not a number");
    Error bare(ErrorKind::SubscriptOutOfRange, "index 201 outside 0..200");
    bare.About({Subject::FaceAtPosition, 4, 2});
    bare.About({Subject::Vertex, 1}); // the first subject named stays
    EXPECT_STREQ(bare.what(),
                 "subscript out of range (face 4 at draw position 2): index 201 outside 0..200");
}

} // namespace
} // namespace kyrolane

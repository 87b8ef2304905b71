#include "model/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace kyrolane {
namespace {

constexpr double HalfPi = std::numbers::pi / 2;
constexpr double Tilt = 3.14159 / 4;

ModelStore OneVertex(Vertex v) {
    ModelStore store;
    store.VertexCount = 1;
    store.Vertices[1] = v;
    return store;
}

void ExpectNear(const Vertex& actual, const Vertex& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-15);
    EXPECT_NEAR(actual.y, expected.y, 1e-15);
    EXPECT_NEAR(actual.z, expected.z, 1e-15);
}

struct TurnCase {
    const char* name;
    Vertex from;
    double angleX, angleY;
    Vertex to;
};

void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.name << " (" << c.angleX << " about x, " << c.angleY << " about y)";
}

class Turn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turn, TakesTheVertexWhereTheAxesSay) {
    const TurnCase& c = GetParam();
    ModelStore store = OneVertex(c.from);
    RotateModel(store, c.angleX, c.angleY);
    ExpectNear(store.Vertices[1], c.to);
}

const double sinT = std::sin(Tilt);
const double cosT = std::cos(Tilt);

INSTANTIATE_TEST_SUITE_P(
    Examples, Turn,
    ::testing::Values(
        // A positive angle about X carries the near side (+z) upwards (-y).
        TurnCase{"QuarterAboutXTakesYToZ", {0, 1, 0}, HalfPi, 0, {0, 0, 1}},
        TurnCase{"QuarterAboutYTakesXToMinusZ", {1, 0, 0}, 0, HalfPi, {0, 0, -1}},
        // X comes first: Y first would have given (0, 0, 1).
        TurnCase{"XBeforeY", {0, 1, 0}, HalfPi, HalfPi, {1, 0, 0}},
        TurnCase{"StartTiltOfZ", {0, 0, 1}, Tilt, Tilt, {sinT * cosT, -sinT, cosT* cosT}},
        TurnCase{"StartTiltOfX", {1, 0, 0}, Tilt, Tilt, {cosT, 0, -sinT}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RotateModel, FollowsTheStepByStepFormulasToTheBit) {
    const Vertex from{0.3, -1.7, 2.9};
    const double a = 0.123;
    const double b = -2.5;
    ModelStore store = OneVertex(from);
    RotateModel(store, a, b);
    // Each product and sum rounded on its own, z stored before y, x before z.
    const double z1 = std::cos(a) * from.z + std::sin(a) * from.y;
    const double y1 = std::cos(a) * from.y - std::sin(a) * from.z;
    const double x2 = std::cos(b) * from.x + std::sin(b) * z1;
    const double z2 = std::cos(b) * z1 - std::sin(b) * from.x;
    EXPECT_EQ(store.Vertices[1], (Vertex{x2, y1, z2}));
}

TEST(RotateModel, ZeroAnglesChangeNothing) {
    ModelStore store = OneVertex({0.1, -7.25, 1e-9});
    const ModelStore before = store;
    RotateModel(store, 0, 0);
    EXPECT_EQ(store, before);
}

TEST(RotateModel, TouchesOnlyVerticesOneToTheCount) {
    ModelStore store;
    for (int v = 0; v <= MaxVertices; ++v) {
        store.Vertices[v] = {1, 2, 3};
    }
    store.VertexCount = 5;
    RotateModel(store, 1, 1);
    EXPECT_EQ(store.Vertices[0], (Vertex{1, 2, 3}));
    EXPECT_NE(store.Vertices[5], (Vertex{1, 2, 3}));
    EXPECT_EQ(store.Vertices[6], (Vertex{1, 2, 3}));
    for (int count : {0, -4}) {
        store.VertexCount = static_cast<std::int16_t>(count);
        const ModelStore before = store;
        RotateModel(store, 1, 1);
        EXPECT_EQ(store, before) << count;
    }
}

TEST(RotateModel, ACountPastTheTableFailsAfterTurningAllItHolds) {
    ModelStore store;
    for (int v = 1; v <= MaxVertices; ++v) {
        store.Vertices[v] = {1, 0, 0};
    }
    store.VertexCount = 201;
    try {
        RotateModel(store, 0, HalfPi);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::SubscriptOutOfRange);
        EXPECT_EQ(e.What(), Item::Vertex(201));
    }
    EXPECT_NEAR(store.Vertices[200].z, -1, 1e-15) << "vertex 200 was turned";
}

TEST(RotateModel, KeepsTheRadiusOverALongRun) {
    const double rates[][2] = {{0.01570795, 0}, {0, -0.0314159}, {0.2, 0.3}, {-1.5, 2.75}};
    for (const auto& rate : rates) {
        ModelStore store;
        store.VertexCount = 3;
        store.Vertices[1] = {1, 0, 0};
        store.Vertices[2] = {0.3, -0.4, 1.2};
        store.Vertices[3] = {-5e-3, 2e-3, 1e-3};
        double radius[4];
        for (int v = 1; v <= 3; ++v) {
            const Vertex& p = store.Vertices[v];
            radius[v] = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        }
        for (int tick = 0; tick < 10000; ++tick) {
            RotateModel(store, rate[0], rate[1]);
        }
        for (int v = 1; v <= 3; ++v) {
            const Vertex& p = store.Vertices[v];
            const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            EXPECT_NEAR(r / radius[v], 1.0, 1e-9) << rate[0] << ", " << rate[1];
        }
    }
}

} // namespace
} // namespace kyrolane

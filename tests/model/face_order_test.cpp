#include "model/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace kyrolane {
namespace {

constexpr double T = 0.0001;

struct Keys {
    double max;
    int mean;
};

// Faces with the given keys: face f gets two vertices whose z are `max` and
// 2 * mean - max, so that its DepthMax is `max` and its mean exactly `mean` (a mean
// never exceeds its max).
ModelStore FacesWithKeys(const std::vector<Keys>& keys) {
    ModelStore store;
    int v = 0;
    store.FaceCount = static_cast<std::int16_t>(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Face& face = store.Faces[static_cast<int>(i) + 1];
        face.Count = 2;
        store.Vertices[++v].z = keys[i].max;
        face.Index[1] = static_cast<std::int16_t>(v);
        store.Vertices[++v].z = 2.0 * keys[i].mean - keys[i].max;
        face.Index[2] = static_cast<std::int16_t>(v);
    }
    store.VertexCount = static_cast<std::int16_t>(v);
    return store;
}

std::vector<int> Order(const ModelStore& store, const FaceOrder& order) {
    std::vector<int> faces;
    for (int p = 1; p <= store.FaceCount; ++p) {
        faces.push_back(order.DrawOrder[p]);
    }
    return faces;
}

struct SortCase {
    const char* name;
    std::vector<Keys> keys;
    std::vector<int> order; // faces by draw position after PrepareView
};

// A failing case shows its name, not the bytes of its tables.
void PrintTo(const SortCase& c, std::ostream* out) {
    *out << c.name;
}

class Sort : public ::testing::TestWithParam<SortCase> {};

TEST_P(Sort, EndsInTheOrderTheGnomeSortGives) {
    const SortCase& c = GetParam();
    const ModelStore store = FacesWithKeys(c.keys);
    FaceOrder order;
    PrepareView(store, order);
    EXPECT_EQ(Order(store, order), c.order);
    for (int p = 1; p <= store.FaceCount; ++p) {
        const Keys& keys = c.keys[order.DrawOrder[p] - 1];
        EXPECT_EQ(order.DepthMax[p], keys.max) << "keys move with their face, position " << p;
        EXPECT_EQ(order.DepthMean[p], keys.mean) << "position " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Sort,
    ::testing::Values(
        SortCase{"FarthestFirst", {{3, 0}, {1, 0}, {2, 0}}, {2, 3, 1}},
        SortCase{"LevelMaxDecidedByMean", {{5, 1}, {5, 0}}, {2, 1}},
        SortCase{"LevelMaxEqualMeanStays", {{0.5, 0}, {0.5, 0}}, {1, 2}},
        SortCase{"WithinToleranceDecidedByMean", {{1 + T / 2, 1}, {1, 0}}, {2, 1}},
        SortCase{"WithinToleranceEqualMeanStays", {{1 + T / 2, 0}, {1, 0}}, {1, 2}},
        SortCase{"RuleAOverridesTheMean", {{1 + 2 * T, 0}, {1, 1}}, {2, 1}},
        // Each neighbour within the tolerance, first and last not: nothing moves.
        SortCase{"NonTransitiveChainStays", {{1.2 * T, 0}, {0.6 * T, 0}, {0, 0}}, {1, 2, 3}},
        SortCase{"ReversedFive", {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}, {5, 4, 3, 2, 1}},
        SortCase{"OneFace", {{-0.25, -1}}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrepareView, FitsTheLargestAbsoluteDepthMaxTo150Pixels) {
    FaceOrder order;
    PrepareView(FacesWithKeys({{0.75, 0}, {0.5, 0}, {-0.25, 0}}), order);
    EXPECT_EQ(order.ViewScale, 200.0);
    PrepareView(FacesWithKeys({{0.5, 0}, {-0.9, -1}, {-0.5, 0}}), order);
    EXPECT_EQ(order.ViewScale, 150.0 / 0.9);
    PrepareView(FacesWithKeys({{-0.25, -1}}), order);
    EXPECT_EQ(order.ViewScale, 600.0);
}

TEST(PrepareView, AScaleBeyondTheFloatRangeNamesTheFaceThatFixedIt) {
    // Depths so small that 150 over the largest of them is beyond the float range; the
    // largest |DepthMax| is face 2's, a negative one.
    FaceOrder order;
    try {
        PrepareView(FacesWithKeys({{1e-310, 0}, {-3e-310, -1}, {2e-310, 0}}), order);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::Overflow);
        EXPECT_EQ(e.What(), Item::ViewScale(2, 2));
        EXPECT_EQ(e.Detail(), "150 / |-3e-310| is beyond the 64-bit float range");
    }
    // Just inside the range, the scale stands.
    PrepareView(FacesWithKeys({{1e-306, 0}}), order);
    EXPECT_EQ(order.ViewScale, 150 / 1e-306);
}

TEST(PrepareView, MaxStartsFromTheFirstVertexAndMeanRoundsHalfToEven) {
    ModelStore store;
    store.VertexCount = 4;
    store.Vertices[1].z = -3;
    store.Vertices[2].z = -2;
    store.Vertices[3].z = -4;
    store.Vertices[4].z = 6;
    store.FaceCount = 2;
    store.Faces[1].Count = 3; // z -3, -2, -4: max -2, mean -3
    store.Faces[1].Index[1] = 1;
    store.Faces[1].Index[2] = 2;
    store.Faces[1].Index[3] = 3;
    store.Faces[2].Count = 2; // z -3, 6: mean 1.5 -> 2
    store.Faces[2].Index[1] = 1;
    store.Faces[2].Index[2] = 4;
    FaceOrder order;
    PrepareView(store, order);
    EXPECT_EQ(order.DepthMax[1], -2.0);
    EXPECT_EQ(order.DepthMean[1], -3);
    EXPECT_EQ(order.DepthMax[2], 6.0);
    EXPECT_EQ(order.DepthMean[2], 2);
    store.Vertices[4].z = 4; // mean 0.5 -> 0
    ReorderFaces(store, order);
    EXPECT_EQ(order.DepthMean[2], 0);
}

TEST(PrepareView, NegativeCountTakesTheMaxBeforeItAndMeanZero) {
    ModelStore store = FacesWithKeys({{0.7, 0}, {0.2, 0}});
    store.FaceCount = 3;
    store.Faces[3].Count = -1;
    FaceOrder order;
    PrepareView(store, order);
    // Face 3's keys come from position 2 (face 2, 0.2), then the sort runs.
    EXPECT_EQ(Order(store, order), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(order.DepthMax[2], 0.2);
    EXPECT_EQ(order.DepthMean[2], 0);

    ModelStore first = FacesWithKeys({{0.7, 0}});
    first.FaceCount = 2;
    first.Faces[2] = first.Faces[1];
    first.Faces[1].Count = -3;
    PrepareView(first, order);
    EXPECT_EQ(order.DepthMax[1], 0.0) << "at position 1 the max starts at 0";
}

struct FailureCase {
    const char* name;
    ModelStore store;
    ErrorKind kind;
    Item item;
};

ModelStore WithFace(Face face) {
    ModelStore store = FacesWithKeys({{0.5, 0}, {0.5, 0}});
    store.Faces[2] = face;
    return store;
}

Face Corners(std::vector<int> index) {
    Face face;
    face.Count = static_cast<std::int16_t>(index.size());
    for (std::size_t j = 0; j < index.size(); ++j) {
        face.Index[static_cast<int>(j) + 1] = static_cast<std::int16_t>(index[j]);
    }
    return face;
}

TEST(PrepareView, FailuresNameTheFaceAndPosition) {
    ModelStore farAway = FacesWithKeys({{0.5, 0}});
    farAway.Vertices[1].z = 40000;
    farAway.Vertices[2].z = 40000;
    const FailureCase cases[] = {
        {"NoFaces", FacesWithKeys({}), ErrorKind::DivisionByZero, {}},
        {"EveryMaxZero", FacesWithKeys({{0, 0}, {0, 0}}), ErrorKind::DivisionByZero, {}},
        {"CountZero",
         WithFace(Face{}),
         ErrorKind::InvalidFloatOperation,
         {Subject::FaceAtPosition, 2, 2}},
        {"MeanOverflows", farAway, ErrorKind::Overflow, {Subject::FaceAtPosition, 1, 1}},
        {"VertexNumberAbove200",
         WithFace(Corners({1, 201})),
         ErrorKind::SubscriptOutOfRange,
         {Subject::FaceAtPosition, 2, 2}},
        {"VertexNumberNegative",
         WithFace(Corners({-1, 2, 3})),
         ErrorKind::SubscriptOutOfRange,
         {Subject::FaceAtPosition, 2, 2}},
    };
    for (const FailureCase& c : cases) {
        FaceOrder order;
        try {
            PrepareView(c.store, order);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), c.kind) << c.name << ": " << e.what();
            EXPECT_EQ(e.What(), c.item) << c.name << ": " << e.what();
        }
    }
}

TEST(PrepareView, VertexZeroAndStaleVerticesAreUsedAsTheyStand) {
    ModelStore store = WithFace(Corners({0, 1, 200}));
    store.Vertices[200].z = 0.9;
    FaceOrder order;
    PrepareView(store, order);
    EXPECT_EQ(order.ViewScale, 150.0 / 0.9);
}

// A cube of edge 2 whose faces are numbered in a fixed order.
ModelStore Cube() {
    ModelStore store;
    store.VertexCount = 8;
    for (int v = 0; v < 8; ++v) {
        store.Vertices[v + 1] = {v & 1 ? 1.0 : -1.0, v & 2 ? 1.0 : -1.0, v & 4 ? 1.0 : -1.0};
    }
    const int faces[6][4] = {{1, 2, 4, 3}, {5, 6, 8, 7}, {1, 2, 6, 5},
                             {3, 4, 8, 7}, {1, 3, 7, 5}, {2, 4, 8, 6}};
    store.FaceCount = 6;
    for (int f = 0; f < 6; ++f) {
        store.Faces[f + 1] = Corners({faces[f][0], faces[f][1], faces[f][2], faces[f][3]});
    }
    return store;
}

void ExpectSorted(const ModelStore& store, const FaceOrder& order) {
    for (int p = 1; p < store.FaceCount; ++p) {
        const double a = order.DepthMax[p];
        const double b = order.DepthMax[p + 1];
        ASSERT_LE(a, b + T) << "position " << p;
        if (std::fabs(a - b) < T) {
            ASSERT_LE(order.DepthMean[p], order.DepthMean[p + 1]) << "position " << p;
        }
    }
}

TEST(ReorderFaces, StartsFromThePreviousOrderAndKeepsTheScale) {
    ModelStore store = Cube();
    RotateModel(store, 3.14159 / 4, 3.14159 / 4);
    FaceOrder order;
    PrepareView(store, order);
    const double scale = order.ViewScale;
    const FaceOrder prepared = order;
    EXPECT_EQ(ReorderFaces(store, order), 0) << "an unchanged solid needs no exchange";
    EXPECT_EQ(order, prepared);
    RotateModel(store, 0.01570795, 0);
    const int exchanges = ReorderFaces(store, order);
    EXPECT_LE(exchanges, 2) << "a small turn moves few faces";
    EXPECT_EQ(order.ViewScale, scale);
    ExpectSorted(store, order);
}

TEST(ReorderFaces, KeepsTheOrderSortedOverALongRun) {
    const double rates[][2] = {{0.01570795, 0}, {0, -0.0471238}, {0.3, 0.2}, {-2.1, 1.3}};
    for (const auto& rate : rates) {
        ModelStore store = Cube();
        RotateModel(store, 3.14159 / 4, 3.14159 / 4);
        FaceOrder order;
        PrepareView(store, order);
        for (int tick = 0; tick < 10000; ++tick) {
            RotateModel(store, rate[0], rate[1]);
            ReorderFaces(store, order);
            ExpectSorted(store, order);
            if (::testing::Test::HasFatalFailure()) {
                FAIL() << "tick " << tick << " at rates " << rate[0] << ", " << rate[1];
            }
        }
        for (int v = 1; v <= 8; ++v) {
            const Vertex& p = store.Vertices[v];
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) / std::sqrt(3.0), 1.0, 1e-9);
        }
    }
}

} // namespace
} // namespace kyrolane

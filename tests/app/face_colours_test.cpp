#include "app/face_colours.h"
#include "app/solids.h"
#include "model/load_model.h"
#include "render/palette.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kyrolane {
namespace {

TEST(NearestPaletteColour, TakesEachPaletteColourToItselfAndTiesToTheLowerNumber) {
    for (std::int16_t n = 0; n < 16; ++n) {
        EXPECT_EQ(NearestPaletteColour(PaletteColour(n)), n);
    }
    EXPECT_EQ(NearestPaletteColour({250, 5, 5}), 12);
    EXPECT_EQ(NearestPaletteColour({130, 120, 125}), 8);
    // (255, 128, 0) lies as far from olive (128, 128, 0) as from yellow (255, 255, 0).
    EXPECT_EQ(NearestPaletteColour({255, 128, 0}), 6);
}

// Pairs of faces that share an edge, found apart from the code under test.
std::set<std::pair<int, int>> Neighbours(const ModelStore& store) {
    std::map<std::pair<int, int>, std::vector<int>> byEdge;
    for (int f = 1; f <= store.FaceCount; ++f) {
        const Face& face = store.Faces[f];
        for (int j = 1; j <= face.Count; ++j) {
            const int a = face.Index[j];
            const int b = face.Index[j % face.Count + 1];
            byEdge[{std::min(a, b), std::max(a, b)}].push_back(f);
        }
    }
    std::set<std::pair<int, int>> pairs;
    for (const auto& [edge, faces] : byEdge) {
        for (int f : faces) {
            for (int g : faces) {
                if (f < g) {
                    pairs.insert({f, g});
                }
            }
        }
    }
    return pairs;
}

int Clashes(const ModelStore& store) {
    int clashes = 0;
    for (const auto& [f, g] : Neighbours(store)) {
        clashes += store.Faces[f].Colour == store.Faces[g].Colour;
    }
    return clashes;
}

// Blue and magenta lie nearest to the background; no face is given them.
void ExpectNoBackgroundColours(const ModelStore& store) {
    for (int f = 1; f <= store.FaceCount; ++f) {
        EXPECT_EQ(std::set<int>({1, 5, 9, 13}).count(store.Faces[f].Colour), 0u) << "face " << f;
    }
}

TEST(ChooseFaceColours, ColoursEverySolidsFacesSoThatNoNeighboursMatch) {
    auto store = std::make_unique<ModelStore>();
    const OffColours none;
    for (const char* name : SolidNames) {
        LoadModel(*store, std::string(KYROLANE_SOLIDS_DIR) + "/" + name + ".txt");
        ChooseFaceColours(*store, none);
        EXPECT_EQ(Clashes(*store), 0) << name;
        ExpectNoBackgroundColours(*store);
    }
}

// A prism of `sides` sides: faces 1 and 2 the ends, the sides after them.
ModelStore Prism(int sides) {
    ModelStore s;
    s.VertexCount = static_cast<std::int16_t>(2 * sides);
    s.FaceCount = static_cast<std::int16_t>(sides + 2);
    s.Faces[1].Count = s.Faces[2].Count = static_cast<std::int16_t>(sides);
    for (int k = 1; k <= sides; ++k) {
        s.Faces[1].Index[k] = static_cast<std::int16_t>(k);
        s.Faces[2].Index[k] = static_cast<std::int16_t>(sides + k);
        Face& side = s.Faces[2 + k];
        side.Count = 4;
        const int next = k % sides + 1;
        side.Index[1] = static_cast<std::int16_t>(k);
        side.Index[2] = static_cast<std::int16_t>(next);
        side.Index[3] = static_cast<std::int16_t>(sides + next);
        side.Index[4] = static_cast<std::int16_t>(sides + k);
    }
    return s;
}

TEST(ChooseFaceColours, GivenColoursStayAndTheirNeighboursAvoidThem) {
    ModelStore store = Prism(4);
    OffColours colours;
    colours[1] = {true, 250, 10, 10}; // light red, the first colour of the choice
    colours[3] = {true, 250, 250, 10};  // yellow, the second
    ChooseFaceColours(store, colours);
    EXPECT_EQ(store.Faces[1].Colour, 12);
    EXPECT_EQ(store.Faces[3].Colour, 14);
    EXPECT_EQ(Clashes(store), 0);
}

TEST(ChooseFaceColours, FacesWithManyNeighboursStillGetAColouring) {
    // A 20-sided prism: each end has 20 neighbours, more than the 12 colours.
    ModelStore prism = Prism(20);
    ChooseFaceColours(prism, {});
    EXPECT_EQ(Clashes(prism), 0);
    ExpectNoBackgroundColours(prism);

    // 200 triangles on one edge all touch each other: no colouring can avoid clashes,
    // yet every face gets one of the colours, at once.
    ModelStore fan;
    fan.VertexCount = 200;
    fan.FaceCount = 200;
    for (int f = 1; f <= 200; ++f) {
        fan.Faces[f].Count = 3;
        fan.Faces[f].Index[1] = 1;
        fan.Faces[f].Index[2] = 2;
        fan.Faces[f].Index[3] = static_cast<std::int16_t>(f == 1 ? 3 : f);
    }
    ChooseFaceColours(fan, {});
    ExpectNoBackgroundColours(fan);
    std::map<int, int> uses;
    for (int f = 1; f <= 200; ++f) {
        ++uses[fan.Faces[f].Colour];
    }
    EXPECT_EQ(uses.size(), 12u) << "the colours are shared out";
}

} // namespace
} // namespace kyrolane

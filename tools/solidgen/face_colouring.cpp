#include "face_colouring.h"

#include "face_patches.h"
#include "fail.h"
#include "model/graph_colouring.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace kyrolane::solidgen {

namespace {

// Warm: light red, yellow, red, olive. Cool: light green, light cyan, green, cyan.
// Grey: white, light grey, dark grey, black.
constexpr std::array<std::array<int, 4>, 3> Families{
    {{12, 14, 4, 6}, {10, 11, 2, 3}, {15, 7, 8, 0}}};
constexpr std::size_t FamilySize = 4;

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// The first `count` colours of a kind's family, starting from its class's colour.
std::vector<int> Choices(int kind, int cls, std::size_t count) {
    const auto& family = Families[At(kind) % Families.size()];
    std::vector<int> choices;
    for (std::size_t i = 0; i < count; ++i) {
        choices.push_back(family[(At(cls) + i) % FamilySize]);
    }
    return choices;
}

// Whether the patches of one kind, among themselves, can do with `count` colours.
bool KindFits(const FacePatches& patches, int kind, std::size_t count) {
    std::vector<int> local(patches.Kind.size(), -1);
    int size = 0;
    for (std::size_t p = 0; p < patches.Kind.size(); ++p) {
        local[p] = patches.Kind[p] == kind ? size++ : -1;
    }
    std::vector<std::vector<int>> neighbours;
    std::vector<std::vector<int>> choices;
    for (std::size_t p = 0; p < patches.Kind.size(); ++p) {
        if (local[p] < 0) {
            continue;
        }
        choices.push_back(Choices(kind, patches.Class[p], count));
        neighbours.emplace_back();
        for (int q : patches.Neighbours[p]) {
            if (local[At(q)] >= 0) {
                neighbours.back().push_back(local[At(q)]);
            }
        }
    }
    return ColourGraph(neighbours, choices).has_value();
}

std::vector<int> PatchColours(const FacePatches& patches) {
    const int kinds = *std::max_element(patches.Kind.begin(), patches.Kind.end()) + 1;
    std::vector<std::size_t> counts;
    for (int kind = 0; kind < kinds; ++kind) {
        std::size_t count = 1;
        while (count < FamilySize && !KindFits(patches, kind, count)) {
            ++count;
        }
        counts.push_back(count);
    }
    // Kinds that share a family may clash where they meet; then each takes one colour
    // more until they fit.
    for (std::size_t extra = 0; extra < FamilySize; ++extra) {
        std::vector<std::vector<int>> choices;
        for (std::size_t p = 0; p < patches.Kind.size(); ++p) {
            const std::size_t count = std::min(FamilySize, counts[At(patches.Kind[p])] + extra);
            choices.push_back(Choices(patches.Kind[p], patches.Class[p], count));
        }
        if (auto colours = ColourGraph(patches.Neighbours, choices)) {
            return *colours;
        }
    }
    FailConstruction("the faces cannot be coloured from their families");
}

} // namespace

std::vector<int> ColourFaces(const Polyhedron& solid) {
    const FacePatches patches = Patches(solid);
    const std::vector<int> colours = PatchColours(patches);
    std::vector<int> faceColours;
    for (int p : patches.PatchOfFace) {
        faceColours.push_back(colours[At(p)]);
    }
    return faceColours;
}

} // namespace kyrolane::solidgen

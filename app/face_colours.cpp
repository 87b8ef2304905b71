#include "face_colours.h"

#include "model/graph_colouring.h"
#include "render/palette.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace kyrolane {

namespace {

// Light red, yellow, light green, light cyan, white, light grey, red, olive, green, cyan,
// dark grey, black: the first ones win where they fit.
constexpr std::array<int, 12> FaceChoices = {12, 14, 10, 11, 15, 7, 4, 6, 2, 3, 8, 0};

int SquaredDistance(Colour a, Colour b) {
    const auto d = [](int x, int y) { return (x - y) * (x - y); };
    return d(a.R, b.R) + d(a.G, b.G) + d(a.B, b.B);
}

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// Faces (from 1) that share an edge with each face, each neighbour once.
std::vector<std::vector<int>> FaceNeighbours(const ModelStore& store) {
    struct EdgeOfFace {
        int a, b, face;
        bool operator<(const EdgeOfFace& o) const {
            return std::tie(a, b, face) < std::tie(o.a, o.b, o.face);
        }
    };
    std::vector<EdgeOfFace> edges;
    const int faces = store.FaceCount;
    for (int f = 1; f <= faces; ++f) {
        const Face& face = store.Faces[f];
        for (int j = 1; j <= face.Count; ++j) {
            const int a = face.Index[j];
            const int b = face.Index[j % face.Count + 1];
            if (a != b) {
                edges.push_back({std::min(a, b), std::max(a, b), f});
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    std::vector<std::vector<int>> neighbours(At(std::max(faces, 0) + 1));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t k = i + 1; k < edges.size() && edges[k].a == edges[i].a &&
                                    edges[k].b == edges[i].b;
             ++k) {
            if (edges[k].face != edges[i].face) {
                neighbours[At(edges[i].face)].push_back(edges[k].face);
                neighbours[At(edges[k].face)].push_back(edges[i].face);
            }
        }
    }
    for (std::vector<int>& list : neighbours) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return neighbours;
}

// The faces without a colour of their own as the nodes of a graph, each with the choices
// that its coloured neighbours leave.
struct OpenFaces {
    std::vector<int> face;    // node -> face
    std::vector<int> node;    // face -> node, or -1
    std::vector<std::vector<int>> neighbours;
    std::vector<std::vector<int>> choices;
};

OpenFaces Open(const ModelStore& store, const OffColours& colours,
               const std::vector<std::vector<int>>& byFace) {
    OpenFaces open;
    open.node.assign(byFace.size(), -1);
    for (int f = 1; f <= store.FaceCount; ++f) {
        if (!colours[f].Given) {
            open.node[At(f)] = static_cast<int>(open.face.size());
            open.face.push_back(f);
        }
    }
    for (int f : open.face) {
        std::vector<int> choices(FaceChoices.begin(), FaceChoices.end());
        open.neighbours.emplace_back();
        for (int g : byFace[At(f)]) {
            if (open.node[At(g)] >= 0) {
                open.neighbours.back().push_back(open.node[At(g)]);
            } else {
                std::erase(choices, store.Faces[g].Colour);
            }
        }
        open.choices.push_back(std::move(choices));
    }
    return open;
}

// Whether the exact colouring finds a colouring on its first descent: it does where every
// node has fewer neighbours than choices, as some choice is always left free.
bool SurelyColourable(const OpenFaces& open) {
    for (std::size_t n = 0; n < open.face.size(); ++n) {
        if (open.neighbours[n].size() >= open.choices[n].size()) {
            return false;
        }
    }
    return true;
}

// One by one in face order: the first choice no neighbour has, or else the choice the
// fewest neighbours have. Never fails; neighbours of one colour are left where the
// faces have too many neighbours for the palette.
void ColourOneByOne(ModelStore& store, const std::vector<std::vector<int>>& byFace,
                    const OffColours& colours) {
    std::vector<bool> done(byFace.size(), false);
    for (int f = 1; f <= store.FaceCount; ++f) {
        done[At(f)] = colours[f].Given;
    }
    for (int f = 1; f <= store.FaceCount; ++f) {
        if (done[At(f)]) {
            continue;
        }
        int best = FaceChoices[0];
        long fewest = -1;
        for (int colour : FaceChoices) {
            const long sharing = std::count_if(byFace[At(f)].begin(), byFace[At(f)].end(), [&](int g) {
                return done[At(g)] && store.Faces[g].Colour == colour;
            });
            if (fewest < 0 || sharing < fewest) {
                best = colour;
                fewest = sharing;
            }
        }
        store.Faces[f].Colour = best;
        done[At(f)] = true;
    }
}

} // namespace

int NearestPaletteColour(Colour colour) {
    int best = 0;
    for (std::int16_t n = 1; n < 16; ++n) {
        if (SquaredDistance(colour, PaletteColour(n)) <
            SquaredDistance(colour, PaletteColour(static_cast<std::int16_t>(best)))) {
            best = n;
        }
    }
    return best;
}

void ChooseFaceColours(ModelStore& store, const OffColours& colours) {
    for (int f = 1; f <= store.FaceCount; ++f) {
        const OffColour& given = colours[f];
        if (given.Given) {
            store.Faces[f].Colour = NearestPaletteColour({given.R, given.G, given.B});
        }
    }
    const std::vector<std::vector<int>> byFace = FaceNeighbours(store);
    const OpenFaces open = Open(store, colours, byFace);
    if (!SurelyColourable(open)) {
        ColourOneByOne(store, byFace, colours);
        return;
    }
    const std::vector<int> chosen = *ColourGraph(open.neighbours, open.choices);
    for (std::size_t n = 0; n < chosen.size(); ++n) {
        store.Faces[open.face[n]].Colour = chosen[n];
    }
}

} // namespace kyrolane

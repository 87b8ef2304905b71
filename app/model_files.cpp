#include "model_files.h"

#include "face_colours.h"

#include "model/fit_model.h"
#include "model/load_model.h"
#include "model/off_reader.h"
#include "render/palette.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace kyrolane {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Distinct edges of the faces 1..FaceCount, for the header's second number.
std::size_t EdgeCount(const ModelStore& store) {
    std::set<std::pair<int, int>> edges;
    for (int f = 1; f <= store.FaceCount; ++f) {
        const Face& face = store.Faces[f];
        for (int j = 1; j <= face.Count; ++j) {
            const int a = face.Index[j];
            const int b = face.Index[j % face.Count + 1];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    return edges.size();
}

void AppendVertices(std::string& text, const ModelStore& store) {
    for (int v = 1; v <= store.VertexCount; ++v) {
        const Vertex& p = store.Vertices[v];
        text += NumberText(p.x) + ' ' + NumberText(p.y) + ' ' + NumberText(p.z) + '\n';
    }
}

void CheckOffForm(const ModelStore& store) {
    if (store.VertexCount < 0 || store.FaceCount < 0) {
        throw Error(ErrorKind::InvalidNumber, "a negative count has no OFF form",
                    {store.VertexCount < 0 ? Subject::VertexCount : Subject::FaceCount});
    }
    for (int f = 1; f <= store.FaceCount; ++f) {
        const Face& face = store.Faces[f];
        if (face.Count < 1) {
            throw Error(ErrorKind::InvalidNumber, "a face without corners has no OFF form",
                        Item::CornerCount(f));
        }
        for (int j = 1; j <= face.Count; ++j) {
            if (face.Index[j] < 1 || face.Index[j] > store.VertexCount) {
                throw Error(ErrorKind::SubscriptOutOfRange,
                            std::to_string(face.Index[j]) + " names none of the " +
                                std::to_string(store.VertexCount) + " vertices",
                            Item::VertexNumber(f, j));
            }
        }
    }
    CheckFaceColours(store);
}

} // namespace

ModelFormat FormatOf(std::string_view path) {
    constexpr std::string_view Off = ".off";
    if (path.size() < Off.size()) {
        return ModelFormat::Text;
    }
    const std::string_view end = path.substr(path.size() - Off.size());
    return std::equal(end.begin(), end.end(), Off.begin(),
                      [](char a, char b) { return Lower(a) == b; })
               ? ModelFormat::Off
               : ModelFormat::Text;
}

void OpenModel(ModelStore& store, const std::string& path, Fit fit, ModelPlaces* places) {
    if (FormatOf(path) == ModelFormat::Text) {
        LoadModel(store, path, places);
        return;
    }
    if (places != nullptr) {
        // No place of an earlier model may be taken for one of this file's items.
        *places = ModelPlaces{};
    }
    // 201 colours of four bytes: small enough for the stack.
    OffColours colours;
    LoadOff(store, colours, path);
    ChooseFaceColours(store, colours);
    if (fit == Fit::ToSolids) {
        FitModel(store);
    }
}

std::string ModelText(const ModelStore& store) {
    std::string text = std::to_string(store.VertexCount) + ' ' +
                       std::to_string(EdgeCount(store)) + ' ' +
                       std::to_string(store.FaceCount) + '\n';
    AppendVertices(text, store);
    for (int f = 1; f <= store.FaceCount; ++f) {
        const Face& face = store.Faces[f];
        text += std::to_string(face.Colour) + ' ' + std::to_string(face.Count);
        for (int j = 1; j <= face.Count; ++j) {
            text += ' ' + std::to_string(face.Index[j]);
        }
        text += '\n';
    }
    return text;
}

std::string OffText(const ModelStore& store) {
    CheckOffForm(store);
    std::string text = "OFF\n" + std::to_string(store.VertexCount) + ' ' +
                       std::to_string(store.FaceCount) + ' ' +
                       std::to_string(EdgeCount(store)) + '\n';
    AppendVertices(text, store);
    for (int f = 1; f <= store.FaceCount; ++f) {
        const Face& face = store.Faces[f];
        text += std::to_string(face.Count);
        for (int j = 1; j <= face.Count; ++j) {
            text += ' ' + std::to_string(face.Index[j] - 1);
        }
        const Colour c = PaletteColour(static_cast<std::int16_t>(face.Colour));
        text += ' ' + std::to_string(c.R) + ' ' + std::to_string(c.G) + ' ' +
                std::to_string(c.B) + '\n';
    }
    return text;
}

} // namespace kyrolane

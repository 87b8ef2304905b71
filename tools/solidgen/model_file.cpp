#include "model_file.h"

#include "base/error.h"
#include "model/model_store.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <vector>

namespace kyrolane::solidgen {

namespace {

void CheckLimits(const Polyhedron& solid) {
    if (solid.Vertices.size() > MaxVertices) {
        throw Error(ErrorKind::SubscriptOutOfRange,
                    std::to_string(solid.Vertices.size()) + " vertices, the table holds 200",
                    {Subject::VertexCount});
    }
    if (solid.Faces.size() > MaxFaces) {
        throw Error(ErrorKind::SubscriptOutOfRange,
                    std::to_string(solid.Faces.size()) + " faces, the table holds 200",
                    {Subject::FaceCount});
    }
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        if (solid.Faces[f].size() > MaxCorners) {
            throw Error(ErrorKind::SubscriptOutOfRange,
                        std::to_string(solid.Faces[f].size()) + " corners, a face holds 20",
                        Item::CornerCount(static_cast<int>(f) + 1));
        }
    }
}

void AppendNumber(std::string& text, double value) {
    // Shortest round-trip fixed point: the reader takes exponents too, but plain digits
    // read the same to anyone who opens the file. -0 is written as 0.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      value == 0.0 ? 0.0 : value, std::chars_format::fixed);
    text.append(buffer.data(), result.ptr);
}

} // namespace

std::string ModelFileText(const Polyhedron& solid, const std::vector<int>& colours,
                          std::size_t shownEdges) {
    CheckLimits(solid);
    std::string text = std::to_string(solid.Vertices.size()) + " " + std::to_string(shownEdges) +
                       " " + std::to_string(solid.Faces.size()) + "\n";
    for (const Vec3& v : solid.Vertices) {
        AppendNumber(text, v.x);
        text += ' ';
        AppendNumber(text, v.y);
        text += ' ';
        AppendNumber(text, v.z);
        text += '\n';
    }
    for (std::size_t f = 0; f < solid.Faces.size(); ++f) {
        text += std::to_string(colours[f]) + " " + std::to_string(solid.Faces[f].size());
        for (int v : solid.Faces[f]) {
            text += " " + std::to_string(v + 1);
        }
        text += '\n';
    }
    return text;
}

} // namespace kyrolane::solidgen

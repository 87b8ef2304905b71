#pragma once

#include "base/fixed_table.h"

#include <cstdint>

namespace kyrolane {

inline constexpr int MaxVertices = 200;
inline constexpr int MaxFaces = 200;
inline constexpr int MaxCorners = 20;

struct Vertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const Vertex&, const Vertex&) = default;
};

struct Face {
    std::int32_t Colour = 0;
    std::int16_t Count = 0;
    // Corners in entries 1..Count; entry 0 is never used.
    FixedTable<std::int16_t, 0, MaxCorners> Index;

    friend bool operator==(const Face&, const Face&) = default;
};

// The one solid on show. Entries 1..VertexCount and 1..FaceCount belong to it; the
// entries above keep whatever an earlier solid left there, and entry 0 stays zero.
// A count keeps the value read, negative ones too.
struct ModelStore {
    std::int16_t VertexCount = 0;
    std::int16_t FaceCount = 0;
    FixedTable<Vertex, 0, MaxVertices> Vertices;
    FixedTable<Face, 0, MaxFaces> Faces;

    friend bool operator==(const ModelStore&, const ModelStore&) = default;
};

} // namespace kyrolane

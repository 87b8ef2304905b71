#include "solid_checks.h"

#include "model/face_plane.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace kyrolane::cli {

namespace {

using Edge = std::pair<int, int>; // the smaller vertex number first
using Warnings = std::vector<SolidWarning>;

// A face and the corner where it enters an edge.
struct Side {
    int face;
    int corner;
};

std::string FaceName(int f) {
    return "face " + std::to_string(f);
}

void CheckCorners(const ModelStore& store, int f, Warnings& warnings) {
    const Face& face = store.Faces[f];
    if (face.Count > 0 && face.Count < 3) {
        warnings.push_back({Item::CornerCount(f), FaceName(f) + " has only " +
                                                      std::to_string(face.Count) +
                                                      (face.Count == 1 ? " corner" : " corners")});
    } else if (face.Count < 0) {
        warnings.push_back({Item::CornerCount(f), FaceName(f) + " has a negative corner count (" +
                                                      std::to_string(face.Count) +
                                                      ") and draws nothing"});
    }
    for (int j = 1; j <= std::min<int>(face.Count, MaxCorners); ++j) {
        const int v = face.Index[j];
        if (v == 0 || v > store.VertexCount) {
            warnings.push_back(
                {Item::VertexNumber(f, j),
                 FaceName(f) + " corner " + std::to_string(j) + " names vertex " +
                     std::to_string(v) + ", which is not one of the solid's " +
                     std::to_string(std::max<int>(store.VertexCount, 0)) +
                     " vertices (it draws a stale point)"});
        }
    }
}

std::map<Edge, std::vector<Side>> FacesByEdge(const ModelStore& store) {
    std::map<Edge, std::vector<Side>> edges;
    for (int f = 1; f <= std::min<int>(store.FaceCount, MaxFaces); ++f) {
        const Face& face = store.Faces[f];
        const int count = std::min<int>(face.Count, MaxCorners);
        if (count < 2) {
            continue;
        }
        for (int j = 1; j <= count; ++j) {
            const int a = face.Index[j];
            const int b = face.Index[j % count + 1];
            edges[{std::min(a, b), std::max(a, b)}].push_back({f, j});
        }
    }
    return edges;
}

// Every corner of face b lies in the plane of face a, to a ten-millionth of the shared
// edge's length: the two are pieces of one larger face, such as the triangles of a big
// face split around its centre, and may well share its colour.
bool InOnePlane(const ModelStore& store, int a, int b, const Edge& shared) {
    const Face& first = store.Faces[a];
    const int count = std::min<int>(first.Count, MaxCorners);
    if (count < 3) {
        return false;
    }
    const FacePlane plane = PlaneOfFace(store, first, count);
    const double length =
        std::sqrt(plane.Nx * plane.Nx + plane.Ny * plane.Ny + plane.Nz * plane.Nz);
    const Vertex& e1 = store.Vertices[shared.first];
    const Vertex& e2 = store.Vertices[shared.second];
    const double tolerance =
        1e-7 * std::sqrt((e1.x - e2.x) * (e1.x - e2.x) + (e1.y - e2.y) * (e1.y - e2.y) +
                         (e1.z - e2.z) * (e1.z - e2.z));
    if (!(length > 0.0)) {
        return false;
    }
    const Face& second = store.Faces[b];
    for (int j = 1; j <= std::min<int>(second.Count, MaxCorners); ++j) {
        const Vertex& p = store.Vertices[second.Index[j]];
        const double distance = (plane.Nx * (p.x - plane.Cx) + plane.Ny * (p.y - plane.Cy) +
                                 plane.Nz * (p.z - plane.Cz)) /
                                length;
        if (!(std::fabs(distance) <= tolerance)) {
            return false;
        }
    }
    return true;
}

std::string EdgeName(const Edge& e) {
    return "edge " + std::to_string(e.first) + "-" + std::to_string(e.second);
}

} // namespace

Warnings SolidWarnings(const ModelStore& store) {
    Warnings warnings;
    for (int f = 1; f <= std::min<int>(store.FaceCount, MaxFaces); ++f) {
        CheckCorners(store, f, warnings);
    }
    std::set<std::pair<int, int>> sameColour;
    for (const auto& [edge, sides] : FacesByEdge(store)) {
        if (sides.size() != 2) {
            warnings.push_back({Item::VertexNumber(sides[0].face, sides[0].corner),
                                "open surface: " + EdgeName(edge) + " belongs to " +
                                    std::to_string(sides.size()) +
                                    (sides.size() == 1 ? " face" : " faces") + ", not 2"});
            continue;
        }
        const int a = std::min(sides[0].face, sides[1].face);
        const int b = std::max(sides[0].face, sides[1].face);
        if (a != b && store.Faces[a].Colour == store.Faces[b].Colour &&
            !InOnePlane(store, a, b, edge) && sameColour.insert({a, b}).second) {
            warnings.push_back({Item::FaceColour(b),
                                "neighbouring faces " + std::to_string(a) + " and " +
                                    std::to_string(b) + " share " + EdgeName(edge) +
                                    " and colour " + std::to_string(store.Faces[a].Colour)});
        }
    }
    return warnings;
}

} // namespace kyrolane::cli

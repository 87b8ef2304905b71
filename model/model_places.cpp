#include "model_places.h"

namespace kyrolane {

namespace {

bool Within(int n, int last) {
    return n >= 1 && n <= last;
}

ItemPlace Find(const ModelPlaces& places, const Item& item) {
    switch (item.Of) {
    case Subject::Coordinate:
        return Within(item.A, MaxVertices) && item.B >= 0 && item.B < 3
                   ? places.Vertices[item.A][static_cast<std::size_t>(item.B)]
                   : ItemPlace{};
    case Subject::Vertex:
        return Within(item.A, MaxVertices) ? places.Vertices[item.A][0] : ItemPlace{};
    case Subject::FaceColour:
        return Within(item.A, MaxFaces) ? places.Faces[item.A].Colour : ItemPlace{};
    case Subject::CornerCount:
        return Within(item.A, MaxFaces) ? places.Faces[item.A].Count : ItemPlace{};
    case Subject::VertexNumber:
        return Within(item.A, MaxFaces) && Within(item.B, MaxCorners)
                   ? places.Faces[item.A].Index[item.B]
                   : ItemPlace{};
    default:
        return {};
    }
}

} // namespace

FilePlace PlaceOf(const ModelPlaces& places, const Item& item, const std::string& file) {
    const ItemPlace place = Find(places, item);
    return FilePlace{file, place.Line, place.Column};
}

} // namespace kyrolane

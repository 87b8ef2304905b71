#pragma once

#include "model_store.h"

#include "base/error.h"
#include "base/fixed_table.h"

#include <array>
#include <string>

namespace kyrolane {

// Where an item begins in its file, as FilePlace counts it; line 0 means not read.
struct ItemPlace {
    decltype(FilePlace::Line) Line = 0;
    decltype(FilePlace::Column) Column = 0;

    friend bool operator==(const ItemPlace&, const ItemPlace&) = default;
};

struct FacePlaces {
    ItemPlace Colour;
    ItemPlace Count;
    FixedTable<ItemPlace, 0, MaxCorners> Index;
};

// Where LoadModel found each item of the solid, by the store's numbering, so that what is
// said about the solid after the reading (a colour off the palette, a corner naming no
// vertex) can point back into the file. Fixed tables like the store: entries the file
// does not reach keep their values.
struct ModelPlaces {
    FixedTable<std::array<ItemPlace, 3>, 0, MaxVertices> Vertices; // x, y, z
    FixedTable<FacePlaces, 0, MaxFaces> Faces;
};

// The place in `file` of the item an error or a warning is about: a coordinate, a vertex,
// a face's colour, corner count or vertex number. Only the file for any other item, or
// one whose numbers lie outside the tables.
FilePlace PlaceOf(const ModelPlaces& places, const Item& item, const std::string& file);

} // namespace kyrolane

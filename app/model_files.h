#pragma once

// The two kinds of model file the viewer reads and writes: its own model file (.txt, and
// any name that is not .off) and Geomview's OFF (.off in any case).

#include "model/model_places.h"
#include "model/model_store.h"

#include <string>
#include <string_view>

namespace kyrolane {

enum class ModelFormat { Text, Off };

ModelFormat FormatOf(std::string_view path);

// Whether to fit an OFF model to the size of the 25 solids (FitModel).
enum class Fit { ToSolids, AsWritten };

// Reads the model file `path` into `store` by its format, as "Старт" takes it. A model
// file is loaded as it stands. An OFF file's faces take the nearest palette colours, or a
// colouring of their own where the file gives none (ChooseFaceColours); then, with
// Fit::ToSolids, the model is fitted. Throws Error as the readers do. With `places`, a
// model file's items are placed as LoadModel places them; an OFF file's are not kept.
void OpenModel(ModelStore& store, const std::string& path, Fit fit = Fit::ToSolids,
               ModelPlaces* places = nullptr);

// The model file that LoadModel reads back as `store`: the counts (the second header
// number is the count of edges), then vertices and faces as stored. Coordinates are in
// the shortest form that reads back as the same double, so that the store comes back
// exactly.
std::string ModelText(const ModelStore& store);

// The OFF file of `store`: vertices numbered from 0, each face's colour as its palette
// RGB in whole numbers, coordinates as in ModelText. A store that OFF cannot hold fails
// with Error naming the item: a negative count, a face without corners, a vertex number
// that names none of the solid's vertices, a colour outside the palette.
std::string OffText(const ModelStore& store);

} // namespace kyrolane

#pragma once

#include "model/model_store.h"
#include "model/off_reader.h"
#include "render/gdi.h"

namespace kyrolane {

// The palette number nearest to `colour` by the squared distance of the components; on a
// tie the lower number. Each palette colour is its own nearest.
int NearestPaletteColour(Colour colour);

// Gives every face of `store` a palette number: a face with a colour of its own the
// nearest palette colour, and the others a colouring of their own in which no two faces
// that share an edge have one colour, also where one of them has a colour of its own.
// A face's outline is painted in its own colour, so two such neighbours would melt into
// one patch. The colours are the palette's bright and grey ones, the first that fit;
// blue and magenta are left out as nearest to the background. The colouring is exact
// wherever every face has fewer neighbours than colours to choose from; otherwise faces
// take colours one by one, each the first its neighbours leave free, or else the one
// fewest of them have.
void ChooseFaceColours(ModelStore& store, const OffColours& colours);

} // namespace kyrolane

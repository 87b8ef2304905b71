#pragma once

#include "base/error.h"
#include "model/model_store.h"

#include <string>
#include <vector>

namespace kyrolane::cli {

// What the format allows but an author most likely did not mean: vertex numbers that
// name no vertex of this solid, faces of fewer than three corners, edges not shared by
// exactly two faces, and neighbouring faces of one colour (they melt into one patch,
// since a face's outline is painted in its own colour) unless they lie in one plane, as
// the pieces of a big face split into triangles do. One English sentence each, with the
// item of the file it points at: the corner count, the vertex number, the corner where a
// lonely edge begins, the colour of the second of two faces.
struct SolidWarning {
    Item About;
    std::string Text;
};
std::vector<SolidWarning> SolidWarnings(const ModelStore& store);

} // namespace kyrolane::cli

#include "solid_table.h"

#include "app/solids.h"

namespace kyrolane {

std::vector<SolidCase> SolidCases() {
    std::vector<SolidCase> cases{
        {"Dodecahedron", Form::Uniform, 20, 30, {{5, 12}}, 1},
        {"Icosahedron", Form::Uniform, 12, 30, {{3, 20}}, 1},
        {"TruncatedDodecahedron", Form::Uniform,
         60,
         90,
         {{3, 20}, {10, 12}},
         1},
        {"TruncatedIcosahedron", Form::Uniform,
         60,
         90,
         {{5, 12}, {6, 20}},
         1},
        {"Cube", Form::Uniform, 8, 12, {{4, 6}}, 1},
        {"Icosidodecahedron", Form::Uniform, 30, 60, {{3, 20}, {5, 12}}, 1},
        {"TruncatedTetrahedron", Form::Uniform, 12, 18, {{3, 4}, {6, 4}}, 1},
        {"TruncatedFullerene", Form::Convex,
         180,
         270,
         {{3, 60}, {10, 12}, {12, 20}},
         1},
        {"Rhombicosidodecahedron", Form::Uniform,
         60,
         120,
         {{3, 20}, {4, 30}, {5, 12}},
         1},
        {"TruncatedIcosidodecahedron", Form::Uniform,
         120,
         180,
         {{4, 30}, {6, 20}, {10, 12}},
         1},
        {"TruncatedRhombicuboctahedron", Form::Convex,
         96,
         144,
         {{4, 24}, {6, 8}, {8, 18}},
         1},
        {"Tetrahedron", Form::Uniform, 4, 6, {{3, 4}}, 1},
        {"Octahedron", Form::Uniform, 6, 12, {{3, 8}}, 1},
        {"TruncatedOctahedron", Form::Uniform, 24, 36, {{4, 6}, {6, 8}}, 1},
        {"Cuboctahedron", Form::Uniform, 12, 24, {{3, 8}, {4, 6}}, 1},
        {"TruncatedCuboctahedron", Form::Uniform,
         48,
         72,
         {{4, 12}, {6, 8}, {8, 6}},
         1},
        // Pentagrams in the dodecahedron's 12 face planes.
        {"SmallStellatedDodecahedron", Form::Star,
         32,
         90,
         {{3, 60}},
         2,
         12},
        // Pentagrams in 12 planes round the icosahedron's vertices.
        {"GreatStellatedDodecahedron", Form::Star, 32, 90, {{3, 60}}, 2, 12},
        {"SnubCube", Form::Uniform, 24, 60, {{3, 32}, {4, 6}}, 1},
        // The cube's 6 faces and the octahedron's 8; core, cube corners and octahedron
        // corners lie at three distances.
        {"CubeOctahedronCompound", Form::Star, 26, 72, {{3, 48}}, 3, 14},
        {"SnubDodecahedron", Form::Uniform,
         60,
         150,
         {{3, 80}, {5, 12}},
         1},
        {"StellatedTruncatedDodecahedron", Form::Star,
         92,
         270,
         {{3, 180}},
         2},
        {"StellatedTruncatedIcosahedron", Form::Star,
         92,
         270,
         {{3, 180}},
         2},
        {"Rhombicuboctahedron", Form::Uniform, 24, 48, {{3, 8}, {4, 18}}, 1},
        // Twenty spikes, no two of one length.
        {"IrregularStar", Form::Star, 32, 90, {{3, 60}}, 21},
    };
    // In list order: each case is the solid of the list's entry at its place.
    for (std::size_t i = 0; i < cases.size() && i < SolidNames.size(); ++i) {
        cases[i].Name = SolidNames[i];
    }
    return cases;
}

} // namespace kyrolane

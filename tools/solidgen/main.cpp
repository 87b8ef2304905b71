// kyrolane-solidgen OUTDIR: builds the viewer's 25 solids and writes their model files,
// each named after its list entry with ".txt", into OUTDIR. Prints one line a solid.

#include "catalogue.h"
#include "face_colouring.h"
#include "model_file.h"
#include "placement.h"
#include "split_faces.h"
#include "summary.h"

#include "base/error.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kyrolane;
using namespace kyrolane::solidgen;

std::filesystem::path Utf8Path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

void WriteSolid(const std::filesystem::path& folder, const CatalogueEntry& entry) {
    const std::string fileName = std::string(entry.Name) + ".txt";
    try {
        const Polyhedron solid = TurnedForStart(ScaledToRadius(entry.Build(), SolidRadius));
        const std::vector<int> colours = ColourFaces(solid);
        const DrawnSolid drawn = SplitBigFaces(solid, colours, entry.SplitFrom);
        const std::string text = ModelFileText(drawn.Solid, drawn.Colours, Edges(solid).size());
        std::ofstream out(folder / Utf8Path(fileName), std::ios::binary);
        out << text;
        out.close();
        if (!out) {
            throw Error(ErrorKind::CannotOpen, "cannot be written");
        }
        std::cout << SummaryLine(entry.Name, solid, colours);
        if (drawn.Solid.Faces.size() != solid.Faces.size()) {
            std::cout << "; written as " << drawn.Solid.Vertices.size() << " vertices, "
                      << drawn.Solid.Faces.size() << " faces";
        }
        std::cout << '\n';
    } catch (Error& error) {
        error.At(FilePlace{(folder / Utf8Path(fileName)).string()});
        throw;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kyrolane-solidgen OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        for (const CatalogueEntry& entry : Catalogue()) {
            WriteSolid(folder, entry);
        }
    } catch (const std::exception& error) {
        std::cerr << "kyrolane-solidgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

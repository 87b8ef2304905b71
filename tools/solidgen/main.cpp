// kyrolane-solidgen -o OUTDIR: builds the viewer's 25 solids and writes their model files,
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

constexpr const char* Help = R"(Usage: kyrolane-solidgen -o OUTDIR

Builds the viewer's 25 solids from exact geometry and writes their model files, each
named after its list entry with ".txt", into OUTDIR (made if missing). Prints one
summary line a solid on standard output; diagnostics go to standard error.

Options:
  -o, --output OUTDIR  the folder to write the model files into (required)
  -h, --help           show this help and exit
  --version            show the version and exit

Exit status: 0 when every file was written, 1 on a failure, 2 for a usage error.
)";

int UsageError(const std::string& message) {
    std::cerr << "kyrolane-solidgen: " << message << "\nTry 'kyrolane-solidgen --help'.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Help;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "kyrolane-solidgen " KYROLANE_VERSION "\n";
            return 0;
        }
        if (arg != "-o" && arg != "--output") {
            return UsageError(arg.starts_with('-') ? "unknown option '" + arg + "'"
                                                   : "unexpected argument '" + arg +
                                                         "' (the folder goes after -o)");
        }
        if (i + 1 == args.size() || args[i + 1].empty()) {
            return UsageError("option '" + arg + "' needs a folder");
        }
        output = args[++i];
    }
    if (output.empty()) {
        return UsageError("no output folder given (-o OUTDIR)");
    }
    try {
        const std::filesystem::path folder(Utf8Path(output));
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

#include "model_lookup.h"

#include <filesystem>

namespace kyrolane {

namespace {

std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string InstalledSolidsFolder(const std::string& executableFolder) {
    // KYROLANE_INSTALLED_SOLIDS is the solids folder relative to the programs' folder,
    // worked out from the install layout at configure time.
    return Utf8Text((Utf8Path(executableFolder) / KYROLANE_INSTALLED_SOLIDS).lexically_normal());
}

namespace {

bool HasFolder(const std::string& path) {
    return path.find('/') != std::string::npos;
}

void Join(const std::string& folder, const std::string& name, std::string& place) {
    place.assign(folder);
    if (!place.ends_with('/')) {
        place += '/';
    }
    place += name;
}

} // namespace

int ModelFilePlaceCount(const std::string& modelPath, const SolidsFolders& folders) {
    if (HasFolder(modelPath) || !folders.Chosen.empty()) {
        return 1;
    }
    return folders.Installed.empty() ? 1 : 2;
}

void ModelFilePlace(const std::string& modelPath, const SolidsFolders& folders, int n,
                    std::string& place) {
    if (HasFolder(modelPath)) {
        place.assign(modelPath);
    } else if (!folders.Chosen.empty()) {
        Join(folders.Chosen, modelPath, place);
    } else if (n == 0) {
        place.assign(modelPath);
    } else {
        Join(folders.Installed, modelPath, place);
    }
}

std::vector<std::string> ModelFilePlaces(const std::string& modelPath,
                                         const SolidsFolders& folders) {
    std::vector<std::string> places(
        static_cast<std::size_t>(ModelFilePlaceCount(modelPath, folders)));
    for (std::size_t n = 0; n < places.size(); ++n) {
        ModelFilePlace(modelPath, folders, static_cast<int>(n), places[n]);
    }
    return places;
}

} // namespace kyrolane

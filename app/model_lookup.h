#pragma once

// Where the viewer looks for the model file of a list entry.

#include <string>
#include <vector>

namespace kyrolane {

struct SolidsFolders {
    // The folder named on the command line (`kyrolane --solids DIR`): the only place
    // looked in when it is given.
    std::string Chosen;
    // The solids folder of the installation the viewer runs from; empty for none.
    std::string Installed;
};

// The installed solids folder of a viewer whose executable lies in `executableFolder`:
// the install's data folder as seen from its programs' folder, so that an installation
// moved elsewhere as a whole still finds its solids.
std::string InstalledSolidsFolder(const std::string& executableFolder);

// The places to try for `modelPath`, in order. A name with a folder in it is only itself;
// a bare name is looked up in the chosen folder alone when there is one, and otherwise in
// the current folder first and then in the installed folder.
std::vector<std::string> ModelFilePlaces(const std::string& modelPath,
                                         const SolidsFolders& folders);

// The same one at a time, for Start, which must not allocate once its strings have grown
// to their size: the number of places, and place `n` from 0 written into `place`.
int ModelFilePlaceCount(const std::string& modelPath, const SolidsFolders& folders);
void ModelFilePlace(const std::string& modelPath, const SolidsFolders& folders, int n,
                    std::string& place);

} // namespace kyrolane

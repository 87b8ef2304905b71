#pragma once

#include <iosfwd>
#include <string>

namespace kyrolane::cli {

// Spins the solid of `file` through the check's fixed poses and sets each frame against
// the depth-buffer picture. Where frames paint faces over nearer ones, prints
//   FILE: warning: faces painted over nearer faces in 7 of 24 poses (worst 12 % at
//   --keys RRU --ticks 40)
// on one line, and a note with what usually cures it. Returns the number of warnings
// printed (0 or 1). For a file that "Старт" accepts.
int WarnOfHiddenFacesShown(std::ostream& out, const std::string& file);

} // namespace kyrolane::cli

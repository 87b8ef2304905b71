#pragma once

#include <iosfwd>
#include <string>

namespace kyrolane {
class Viewer;
}

namespace kyrolane::cli {

// Spins the solid that `started` has just started through the check's fixed poses and sets each frame against
// the depth-buffer picture. Where frames paint faces over nearer ones, prints
//   FILE: warning: faces painted over nearer faces in 7 of 24 poses (worst 12 % at
//   --keys RRU --ticks 40)
// on one line, and a note with what usually cures it. Returns the number of warnings
// printed (0 or 1). FILE is the file `started` read.
int WarnOfHiddenFacesShown(std::ostream& out, const Viewer& started);

} // namespace kyrolane::cli

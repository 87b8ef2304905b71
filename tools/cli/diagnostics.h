#pragma once

#include "base/error.h"

#include <iosfwd>
#include <string>

namespace kyrolane::cli {

// `FILE:LINE:COL: error: KIND: detail`, or `FILE: error: KIND: detail` where no position
// applies, in the usual compiler form; FILE is the file the error names.
void PrintError(std::ostream& out, const Error& error);
// `FILE:LINE:COL: warning: detail`, or `FILE: warning: detail` where no position applies.
void PrintWarning(std::ostream& out, const FilePlace& place, const std::string& detail);

} // namespace kyrolane::cli

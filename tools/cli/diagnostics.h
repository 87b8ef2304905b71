#pragma once

#include "base/error.h"

#include <iosfwd>
#include <string>

namespace kyrolane::cli {

// `FILE:LINE:COL: error: KIND: detail`, or `FILE: error: KIND: detail` where no position
// applies, in the usual compiler form; FILE is the file the error names. The file's name
// and the detail, which may quote the file's bytes, are escaped (base/escape.h), so that
// a diagnostic is one line and shows what is there.
void PrintError(std::ostream& out, const Error& error);
// `FILE:LINE:COL: warning: detail`, or `FILE: warning: detail` where no position applies;
// the file's name escaped. The detail is shown as it is given: words and numbers of the
// program, or text escaped already (an Error's what()).
void PrintWarning(std::ostream& out, const FilePlace& place, const std::string& detail);

} // namespace kyrolane::cli

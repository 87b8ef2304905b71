#pragma once

#include <string>
#include <string_view>

namespace kyrolane {

// `text` as it may be shown on one line of a terminal or a message box, quoted as
// compilers quote source bytes: a control byte, NUL and every byte that is not part of
// valid UTF-8 as \xNN (\x00, \x1b, \xff); a control or invisible character of valid
// UTF-8 (C1 controls, the byte-order mark, zero-width and direction marks, line and
// paragraph separators) as \u{XXXX} (\u{FEFF}); a backslash as \\, so that what is
// shown reads back to exactly the bytes. Everything else, Cyrillic included, stays.
// The result is valid UTF-8 whatever `text` holds.
std::string EscapedText(std::string_view text);

} // namespace kyrolane

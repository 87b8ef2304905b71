#pragma once

#include "app/viewer.h"

#include <string_view>

namespace kyrolane::cli {

// The letters of --keys: U, D, L, R for Up, Down, Left, Right; any other letter is Other.
ArrowKey KeyOfLetter(char letter);

// The first letter of `keys` that names no arrow, or 0 when every one does.
char FirstBadKey(std::string_view keys);

} // namespace kyrolane::cli

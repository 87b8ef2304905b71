#pragma once

#include "base/error.h"

#include <QString>

namespace kyrolane {

// The window's wording of an error, in Russian like the rest of the window: the file,
// for a place inside it the line and column, the item, and the kind, e.g.
// «Файл «куб.txt», строка 3, столбец 7 (вершина 2, z): неверное число».
QString ErrorMessage(const Error& error);

} // namespace kyrolane

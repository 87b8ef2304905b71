#pragma once

#include "base/error.h"

#include <string>

namespace kyrolane {

// An error in the viewer's Russian words, as the window and the page show it: the file,
// for a place inside it the line and column, the item, the kind and the text found, e.g.
// «Файл «куб.txt», строка 3, столбец 7 (вершина 2, z): неверное число «1,5e»». A file
// that cannot be opened is named by its full path, or by its name and every place looked
// in when there was more than one. Names and file text are escaped (base/escape.h): they
// may hold any bytes. UTF-8.
std::string ErrorWords(const Error& error);

} // namespace kyrolane

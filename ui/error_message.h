#pragma once

#include "base/error.h"

#include <QString>

#include <string>
#include <string_view>

namespace kyrolane {

// The window's wording of an error: its words in app/error_words.h, as a QString.
QString ErrorMessage(const Error& error);

// The window's wording of a file that could not be saved: «Не удаётся записать файл
// «NAME»: нет такой папки», the name escaped as every file name the window shows.
QString SaveFailedMessage(const Error& error);

// The same for a name that ends in another extension than `extension` (".png"): the
// window writes only what its name says.
QString WrongExtensionMessage(const std::string& path, std::string_view extension);

// The note under an error on show when `count` more came while it was open; `last` is
// the last one's message, or empty when it reads as the one on show.
QString FollowingErrors(int count, const QString& last);

} // namespace kyrolane

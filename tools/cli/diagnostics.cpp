#include "diagnostics.h"

#include "base/escape.h"

#include <ostream>

namespace kyrolane::cli {

namespace {

void PrintPlace(std::ostream& out, const FilePlace& place) {
    out << EscapedText(place.File);
    if (place.Line > 0) {
        out << ':' << place.Line << ':' << place.Column;
    }
}

} // namespace

void PrintError(std::ostream& out, const Error& error) {
    PrintPlace(out, error.Place());
    out << ": error: " << KindWords(error.Kind()) << ": ";
    const std::string item = ItemWords(error.What());
    if (!item.empty()) {
        out << item << (error.Detail().empty() ? "" : ": ");
    }
    out << EscapedText(error.Detail());
    for (std::size_t i = 0; i < error.Tried().size(); ++i) {
        out << (i == 0 ? " (tried " : ", ") << EscapedText(error.Tried()[i]);
    }
    out << (error.Tried().empty() ? "" : ")") << '\n';
}

void PrintWarning(std::ostream& out, const FilePlace& place, const std::string& detail) {
    PrintPlace(out, place);
    out << ": warning: " << detail << '\n';
}

} // namespace kyrolane::cli

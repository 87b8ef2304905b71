#include "diagnostics.h"

#include "base/escape.h"

#include <ostream>

namespace kyrolane::cli {

void PrintError(std::ostream& out, const Error& error) {
    out << EscapedText(error.Place().File);
    if (error.Place().Line > 0) {
        out << ':' << error.Place().Line << ':' << error.Place().Column;
    }
    out << ": error: " << KindWords(error.Kind()) << ": ";
    const std::string item = ItemWords(error.What());
    if (!item.empty()) {
        out << item << (error.Detail().empty() ? "" : ": ");
    }
    out << EscapedText(error.Detail()) << '\n';
}

void PrintWarning(std::ostream& out, const std::string& file, const std::string& detail) {
    out << EscapedText(file) << ": warning: " << detail << '\n';
}

} // namespace kyrolane::cli

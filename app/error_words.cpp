#include "app/error_words.h"

#include "base/escape.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace kyrolane {

namespace {

// Text from a file or a file name, escaped to show what is there on one line.
std::string Quoted(const std::string& bytes) {
    return "«" + EscapedText(bytes) + "»";
}

// «не удаётся открыть файл «/полный/путь»: нет такого файла», with every place looked in
// when there was more than one.
std::string CannotOpenWords(const Error& error) {
    const std::string reason = ReasonWords(error.Reason(), Language::Russian);
    const std::string why = reason.empty() ? EscapedText(error.Detail())
                            : error.Reason() == OpenFailure::Other
                                ? reason + " (" + EscapedText(error.Detail()) + ")"
                                : reason;
    const std::string text = KindWords(ErrorKind::CannotOpen, Language::Russian);
    if (error.Tried().size() > 1) {
        std::string places;
        for (std::size_t i = 0; i < error.Tried().size(); ++i) {
            places += (i == 0 ? "" : ", ") + Quoted(error.Tried()[i]);
        }
        return text + " " + Quoted(error.Place().File) + ": " + why +
               " ни в одном из мест: " + places;
    }
    // Made absolute on the bytes of the name, which need not be text.
    const std::filesystem::path path =
        std::filesystem::absolute(error.Place().File).lexically_normal();
    return text + " " + Quoted(path.string()) + ": " + why;
}

// The first letter in upper case: the kind's words start a sentence here. The Russian
// lower-case letters а..я are U+0430..U+044F, two bytes each in UTF-8: а..п are D0 B0..BF
// (upper case D0 90..9F), р..я are D1 80..8F (upper case D0 A0..AF).
std::string Capitalised(std::string text) {
    if (text.empty()) {
        return text;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    const auto second = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if (first >= 'a' && first <= 'z') {
        text[0] = static_cast<char>(first - 'a' + 'A');
    } else if (first == 0xD0 && second >= 0xB0 && second <= 0xBF) {
        text[1] = static_cast<char>(second - 0x20);
    } else if (first == 0xD1 && second >= 0x80 && second <= 0x8F) {
        text[0] = static_cast<char>(0xD0);
        text[1] = static_cast<char>(second + 0x20);
    }
    return text;
}

} // namespace

std::string ErrorWords(const Error& error) {
    const FilePlace& place = error.Place();
    if (error.Kind() == ErrorKind::CannotOpen && place.Known()) {
        return Capitalised(CannotOpenWords(error));
    }
    std::string text;
    if (place.Known()) {
        text = "Файл " + Quoted(place.File);
        if (place.Line > 0) {
            text += ", строка " + std::to_string(place.Line) + ", столбец " +
                    std::to_string(place.Column);
        }
    } else {
        text = "Ошибка";
    }
    const std::string item = ItemWords(error.What(), Language::Russian);
    if (!item.empty()) {
        text += " (" + item + ")";
    }
    text += ": " + KindWords(error.Kind(), Language::Russian);
    // The text the file holds where a number was due, as the command-line tool shows it.
    if (!error.Found().empty()) {
        text += " " + Quoted(error.Found());
    }
    return text;
}

} // namespace kyrolane

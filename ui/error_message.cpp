#include "error_message.h"

#include <QFileInfo>
#include <QStringList>

namespace kyrolane {

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString Quoted(const QString& text) {
    return QStringLiteral("«%1»").arg(text);
}

// «не удаётся открыть файл «/полный/путь»: нет такого файла», with every place looked in
// when there was more than one.
QString CannotOpenMessage(const Error& error) {
    const QString reason = Text(ReasonWords(error.Reason(), Language::Russian));
    QString why = reason.isEmpty() ? Text(error.Detail())
                                   : error.Reason() == OpenFailure::Other
                                         ? QStringLiteral("%1 (%2)").arg(reason, Text(error.Detail()))
                                         : reason;
    QString text = Text(KindWords(ErrorKind::CannotOpen, Language::Russian));
    if (error.Tried().size() > 1) {
        QStringList places;
        for (const std::string& place : error.Tried()) {
            places.append(Quoted(Text(place)));
        }
        return text + QStringLiteral(" %1: %2 ни в одном из мест: %3")
                          .arg(Quoted(Text(error.Place().File)), why, places.join(", "));
    }
    const QString path = QFileInfo(Text(error.Place().File)).absoluteFilePath();
    return text + QStringLiteral(" %1: %2").arg(Quoted(path), why);
}

} // namespace

QString ErrorMessage(const Error& error) {
    if (error.Kind() == ErrorKind::CannotOpen && error.Place().Known()) {
        QString text = CannotOpenMessage(error);
        text[0] = text[0].toUpper();
        return text;
    }
    const FilePlace& place = error.Place();
    QString text;
    if (place.Known()) {
        text = QStringLiteral("Файл %1").arg(Quoted(Text(place.File)));
        if (place.Line > 0) {
            text += QStringLiteral(", строка %1, столбец %2").arg(place.Line).arg(place.Column);
        }
    } else {
        text = QStringLiteral("Ошибка");
    }
    const std::string item = ItemWords(error.What(), Language::Russian);
    if (!item.empty()) {
        text += QStringLiteral(" (%1)").arg(Text(item));
    }
    text += QStringLiteral(": ") + Text(KindWords(error.Kind(), Language::Russian));
    // The text the file holds where a number was due, as the command-line tool shows it.
    if (!error.Found().empty()) {
        text += QStringLiteral(" ") + Quoted(Text(error.Found()));
    }
    return text;
}

} // namespace kyrolane

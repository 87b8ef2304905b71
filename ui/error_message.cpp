#include "error_message.h"

#include "app/error_words.h"
#include "base/escape.h"

#include <cerrno>
#include <cstring>

namespace kyrolane {

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Text from a file or a file name: any bytes, escaped to show what is there on one line.
QString Shown(const std::string& bytes) {
    return QString::fromStdString(EscapedText(bytes));
}

QString Quoted(const QString& text) {
    return QStringLiteral("«%1»").arg(text);
}

// Why a file could not be written, in the window's words.
QString SaveReason(const Error& error) {
    switch (error.SystemError()) {
    case 0: // our own refusal: the output is the model file on show
        return QStringLiteral("это файл модели на показе");
    case ENOENT:
        return QStringLiteral("нет такой папки");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись");
    case ENOSPC:
        return QStringLiteral("нет места на диске");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case EISDIR:
        return QStringLiteral("это папка");
    case ENXIO:
        return QStringLiteral("из этого канала никто не читает");
    case EPIPE:
        return QStringLiteral("читающий закрыл канал, не дочитав");
    default:
        return QString::fromLocal8Bit(std::strerror(error.SystemError()));
    }
}

QString CannotSave(const std::string& path, const QString& why) {
    return QStringLiteral("Не удаётся записать файл %1: %2").arg(Quoted(Shown(path)), why);
}

} // namespace

QString SaveFailedMessage(const Error& error) {
    return CannotSave(error.Place().File, SaveReason(error));
}

QString WrongExtensionMessage(const std::string& path, std::string_view extension) {
    return CannotSave(path, QStringLiteral("имя не оканчивается на %1")
                                .arg(QString::fromUtf8(extension.data(),
                                                       static_cast<qsizetype>(extension.size()))));
}

QString ErrorMessage(const Error& error) {
    return Text(ErrorWords(error));
}

QString FollowingErrors(int count, const QString& last) {
    QString note = QStringLiteral("Следом ещё ошибок: %1.").arg(count);
    if (!last.isEmpty()) {
        note += QStringLiteral(" Последняя: %1").arg(last);
    }
    return note;
}

} // namespace kyrolane

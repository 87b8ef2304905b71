#include "error_message.h"

namespace kyrolane {

QString ErrorMessage(const Error& error) {
    const FilePlace& place = error.Place();
    QString text;
    if (place.Known()) {
        text = QStringLiteral("Файл «%1»").arg(QString::fromStdString(place.File));
        if (place.Line > 0) {
            text += QStringLiteral(", строка %1, столбец %2").arg(place.Line).arg(place.Column);
        }
    } else {
        text = QStringLiteral("Ошибка");
    }
    const std::string item = ItemWords(error.What(), Language::Russian);
    if (!item.empty()) {
        text += QStringLiteral(" (%1)").arg(QString::fromStdString(item));
    }
    return text + QStringLiteral(": ") +
           QString::fromStdString(KindWords(error.Kind(), Language::Russian));
}

} // namespace kyrolane

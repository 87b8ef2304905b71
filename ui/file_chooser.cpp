#include "file_chooser.h"

#include <QFileDialog>

namespace kyrolane {

QString DialogFileChooser::ChooseModelFile(QWidget& parent) {
    return QFileDialog::getOpenFileName(
        &parent, QStringLiteral("Открыть модель"), QString(),
        QStringLiteral("Модели (*.txt *.off *.OFF);;Файлы моделей (*.txt);;OFF (*.off *.OFF);;"
                       "Все файлы (*)"));
}

} // namespace kyrolane

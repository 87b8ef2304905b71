#include "error_reporter.h"

#include "error_message.h"

#include <QMetaObject>
#include <QWidget>

namespace kyrolane {

MessageBoxReporter::MessageBoxReporter(QWidget& parent)
    : box(QMessageBox::Critical, QStringLiteral("Kyrolane"), QString(), QMessageBox::Ok,
          &parent) {
    // Modal for the whole application, as a message box run in a loop of its own would
    // be; shown without that loop.
    box.setWindowModality(Qt::ApplicationModal);
    QObject::connect(&box, &QDialog::finished, &box, [this] {
        inUse = false;
        followed = 0;
    });
}

void MessageBoxReporter::Report(const Error& error) {
    const QString text = ErrorMessage(error);
    if (inUse) {
        ++followed;
        box.setInformativeText(FollowingErrors(followed, text == box.text() ? QString() : text));
        return;
    }
    inUse = true;
    box.setText(text);
    box.setInformativeText(QString());
    // Queued with the box as its context: dropped if the window is gone by then.
    QMetaObject::invokeMethod(&box, [this] { box.show(); }, Qt::QueuedConnection);
}

} // namespace kyrolane

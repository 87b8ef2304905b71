#include "key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace kyrolane {

ArrowKey ArrowKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return ArrowKey::Left;
    case Qt::Key_Up:
        return ArrowKey::Up;
    case Qt::Key_Right:
        return ArrowKey::Right;
    case Qt::Key_Down:
        return ArrowKey::Down;
    default:
        return ArrowKey::Other;
    }
}

KeyPreview::KeyPreview(QWidget& window) : window(window) {
    // A filter on the application sees the events of every QWindow, the popups' too,
    // which do not exist yet when the window is made.
    QCoreApplication::instance()->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* target = qobject_cast<QWindow*>(watched);
        if (target != nullptr && Previews(*target)) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            Q_EMIT KeyDown(ArrowKeyOf(key->key()));
        }
    }
    return false;
}

bool KeyPreview::Previews(const QWindow& target) const {
    if (&target == window.windowHandle()) {
        return true;
    }
    // While a control's popup (the list's drop-down) is open, the keys go to it.
    const QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr || popup->windowHandle() != &target) {
        return false;
    }
    for (const QWidget* w = popup->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w == &window) {
            return true;
        }
    }
    return false;
}

} // namespace kyrolane

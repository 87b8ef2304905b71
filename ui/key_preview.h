#pragma once

#include "app/viewer.h"

#include <QObject>

class QWidget;
class QWindow;

namespace kyrolane {

// The viewer's key of a toolkit key: one of the four arrows, or Other. (Qt's own codes of
// '%', '&', '\'' and '(' are 37 to 40, the arrows' key codes, so they are not passed on.)
ArrowKey ArrowKeyOf(int qtKey);

// Key preview for one top-level window: sees every key press meant for the window, or
// for a popup opened from one of its controls, before any widget does, and never
// consumes it.
//
// It watches the events the platform hands to the QWindow, not the ones the widgets get:
// a widget's key event is delivered again to each parent that ignores it, while each
// press reaches its QWindow exactly once, before the window passes it to the focus
// widget. So a press, and each auto-repeat of a held key, is exactly one KeyDown.
class KeyPreview final : public QObject {
    Q_OBJECT

public:
    explicit KeyPreview(QWidget& window);
    ~KeyPreview() override;

Q_SIGNALS:
    // Shift, Ctrl and Alt are not looked at: an arrow acts alike with any of them held.
    void KeyDown(ArrowKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Previews(const QWindow& target) const;

    QWidget& window;
};

} // namespace kyrolane

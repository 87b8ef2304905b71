#pragma once

#include "base/error.h"

#include <QMessageBox>
#include <QString>

class QWidget;

namespace kyrolane {

// Where the window sends the errors that it survives. The window holds one; tests put
// in their own to see the reports without a dialog.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void Report(const Error& error) = 0;
};

// Shows an error in a modal message box over `parent`, one box at a time: errors that
// come while the box is due or open are not stacked in boxes of their own (a burst of
// clicks on a broken file would need a Return for each); the box counts them and names
// the last one. The handlers run as ever, so every click and key still does what it
// does. The box opens once the event loop is back, after the handler that met the error
// has run to its end, and opens without an event loop of its own: a nested dialog loop
// inside a handler would let ticks run before that handler is done.
class MessageBoxReporter final : public ErrorReporter {
public:
    explicit MessageBoxReporter(QWidget& parent);
    void Report(const Error& error) override;

    // How many errors came after the one on show (0 when no box is due or open).
    int Followed() const { return followed; }

private:
    QMessageBox box;
    bool inUse = false; // due to open, or open
    int followed = 0;
};

} // namespace kyrolane

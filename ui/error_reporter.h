#pragma once

#include "base/error.h"

class QWidget;

namespace kyrolane {

// Where the window sends the errors that it survives. The window holds one; tests put
// in their own to see the reports without a dialog.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void Report(const Error& error) = 0;
};

// Shows each error in a modal message box over `parent`. The box opens once the event
// loop is back, after the handler that met the error has run to its end: a nested
// dialog loop inside a handler would let ticks run before that handler is done.
class MessageBoxReporter final : public ErrorReporter {
public:
    explicit MessageBoxReporter(QWidget& parent) : parent(parent) {}
    void Report(const Error& error) override;

private:
    QWidget& parent;
};

} // namespace kyrolane

#pragma once

#include "ui/kyrolane.h"

#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <vector>

namespace kyrolane::testing {

// Keeps what the window reports, in place of its message box.
struct CapturedReports final : ErrorReporter {
    std::vector<Error> Errors;
    void Report(const Error& error) override { Errors.push_back(error); }
};

// Holds back the timer's events, so that a test runs each tick itself; the timer stays on.
struct TickGate final : QObject {
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

// Exact text of a float, so that a comparison shows the value and allows no tolerance.
QString Exactly(double value);

// Makes `folder` the current one while it lives: the viewer opens its model files relative
// to the current folder.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path before;
};

// What the window tests share: one window a test, its reports captured and its ticks held
// back, and its controls found by the names the window gives them.
class WindowFixture : public QObject {
protected:
    // A fresh window, not shown yet, so that a test can give it its own dialogs first.
    void CreateWindow();
    // Shows the window and waits until it is active; false if it never became so.
    [[nodiscard]] bool ShowWindow();

    QPushButton* StartButton() const { return window->findChild<QPushButton*>("startButton"); }
    QPushButton* FinishButton() const { return window->findChild<QPushButton*>("finishButton"); }
    QComboBox* SolidList() const { return window->findChild<QComboBox*>("solidList"); }
    PictureBox* Picture() const { return window->findChild<PictureBox*>("picture"); }
    QTimer* SpinTimer() const { return window->findChild<QTimer*>("spinTimer"); }
    const Viewer& State() const { return window->State(); }

    // A key through the window's platform window, as the user's keyboard sends it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void ClickStart();
    void ClickFinish();
    // Chooses a list entry as the mouse or the keys do: in the open drop-down, then Return.
    void Choose(int entry);

    std::optional<Kyrolane> window;
    CapturedReports reports;
    TickGate gate; // on the window's timer from CreateWindow on
};

} // namespace kyrolane::testing

#include "window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

namespace kyrolane::testing {

QString Exactly(double value) {
    return QString::number(value, 'g', 17);
}

CurrentFolder::CurrentFolder(const std::filesystem::path& folder)
    : before(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::filesystem::current_path(before);
}

void WindowFixture::CreateWindow() {
    reports.Errors.clear();
    window.emplace();
    window->UseReporter(reports);
    SpinTimer()->installEventFilter(&gate);
}

bool WindowFixture::ShowWindow() {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(&*window);
}

void WindowFixture::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

void WindowFixture::ClickStart() {
    QTest::mouseClick(StartButton(), Qt::LeftButton);
}

void WindowFixture::ClickFinish() {
    QTest::mouseClick(FinishButton(), Qt::LeftButton);
}

void WindowFixture::Choose(int entry) {
    QComboBox* list = SolidList();
    list->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup != nullptr);
    list->view()->setCurrentIndex(list->model()->index(entry, 0));
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(list->currentIndex(), entry);
}

} // namespace kyrolane::testing

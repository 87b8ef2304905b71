// The window's errors with its own message box: one box at a time however many errors
// come while it is open, every click and key still done; and the escaped file names of
// the messages.
#include "app/solids.h"
#include "tests/support/temp_dir.h"
#include "ui/error_message.h"
#include "ui/error_reporter.h"
#include "ui/kyrolane.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <optional>

using kyrolane::Error;
using kyrolane::ErrorKind;
using kyrolane::FilePlace;
using kyrolane::Item;
using kyrolane::Kyrolane;
using kyrolane::MessageBoxReporter;
using kyrolane::Subject;

namespace {

const char* const Tetrahedron = "4 0 4\n"
                                "1 0 0\n0 1 0\n0 0 1\n-1 -1 -1\n"
                                "1 3 1 2 3\n2 3 1 2 4\n3 3 1 3 4\n4 3 2 3 4\n";

// The message boxes on show.
QList<QMessageBox*> VisibleBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
            boxes << box;
        }
    }
    return boxes;
}

Error NotANumber(const char* file) {
    return Error(ErrorKind::InvalidNumber, "'x' is not a number", {Subject::VertexCount},
                 FilePlace{file, 1, 1});
}

} // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void ABurstOfFailedStartsShowsOneBoxAndLosesNoKey();
    void TheBoxCountsWhatFollowedAndNamesTheLastOther();
    void MessagesEscapeTheFileName_data();
    void MessagesEscapeTheFileName();

private:
    void ChooseEntry(int entry) {
        window->findChild<QComboBox*>("solidList")->setCurrentIndex(entry);
        window->OnChoose();
    }
    // An Up as the platform window hands it over, with no event loop run after it (as
    // QTest::keyClick runs one).
    void PressUpInTheBurst() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &press);
        QCoreApplication::sendEvent(window->windowHandle(), &release);
    }
    void ClickStart() {
        QTest::mouseClick(window->findChild<QPushButton*>("startButton"), Qt::LeftButton);
    }

    std::filesystem::path startFolder;
    kyrolane::testing::TempDir models;
    std::optional<Kyrolane> window;
};

void ErrorBoxTest::initTestCase() {
    // Entry 0's file holds a tetrahedron; entry 1's is missing.
    models.Write(std::string(kyrolane::SolidNames[0]) + ".txt", Tetrahedron);
    startFolder = std::filesystem::current_path();
    std::filesystem::current_path(models.Path());
}

void ErrorBoxTest::cleanupTestCase() {
    std::filesystem::current_path(startFolder);
}

void ErrorBoxTest::cleanup() {
    window.reset();
    for (QMessageBox* box : VisibleBoxes()) {
        box->reject();
    }
}

void ErrorBoxTest::ABurstOfFailedStartsShowsOneBoxAndLosesNoKey() {
    window.emplace();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    ClickStart();
    QVERIFY(window->State().RateStep() > 0);
    ChooseEntry(1);
    // Twenty clicks on the missing file and an Up after each, all taken from the queue
    // before the event loop is back, as the platform hands over a fast burst: twenty
    // failures, and twenty steps of the rate.
    for (int i = 0; i < 20; ++i) {
        ClickStart();
        PressUpInTheBurst();
    }
    QCOMPARE(window->State().RateX(), 20 * (3.14159 / 200));
    QVERIFY2(VisibleBoxes().isEmpty(), "the box waits for the handler to end");
    QTRY_COMPARE(VisibleBoxes().size(), 1);
    QMessageBox* box = VisibleBoxes().front();
    QVERIFY(box->isModal());
    QVERIFY2(box->text().startsWith(QString("Не удаётся открыть файл «")) &&
                 box->text().contains(QString("икосаэдр.txt»")),
             qPrintable(box->text()));
    QCOMPARE(box->informativeText(), QString("Следом ещё ошибок: 19."));
    // The timer of the solid on show ran on meanwhile: the failed Starts changed nothing.
    QVERIFY(window->findChild<QTimer*>("spinTimer")->isActive());
    QCOMPARE(window->State().ShownModelPath(), std::string(kyrolane::SolidNames[0]) + ".txt");
    // One Return closes it, and no other box follows.
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(VisibleBoxes().isEmpty());
    QTest::qWait(100);
    QVERIFY(VisibleBoxes().isEmpty());
    // The next failure has a box of its own, with nothing counted.
    ClickStart();
    QTRY_COMPARE(VisibleBoxes().size(), 1);
    QCOMPARE(VisibleBoxes().front()->informativeText(), QString());
}

void ErrorBoxTest::TheBoxCountsWhatFollowedAndNamesTheLastOther() {
    QWidget parent;
    parent.show();
    MessageBoxReporter reporter(parent);
    reporter.Report(NotANumber("a.txt"));
    reporter.Report(NotANumber("a.txt"));
    QCOMPARE(reporter.Followed(), 1);
    reporter.Report(NotANumber("b.txt"));
    QTRY_COMPARE(VisibleBoxes().size(), 1);
    QMessageBox* box = VisibleBoxes().front();
    QCOMPARE(box->text(),
             QString("Файл «a.txt», строка 1, столбец 1 (число вершин): неверное число"));
    QCOMPARE(box->informativeText(),
             QString("Следом ещё ошибок: 2. Последняя: Файл «b.txt», строка 1, столбец 1 (число "
                     "вершин): неверное число"));
    // Errors while it is open are counted too; the last one, the same as the first,
    // leaves the note without a name.
    reporter.Report(NotANumber("a.txt"));
    QCOMPARE(box->informativeText(), QString("Следом ещё ошибок: 3."));
    box->accept();
    QCOMPARE(reporter.Followed(), 0);
    reporter.Report(NotANumber("c.txt"));
    QTRY_COMPARE(VisibleBoxes().size(), 1);
    QCOMPARE(VisibleBoxes().front()->text(),
             QString("Файл «c.txt», строка 1, столбец 1 (число вершин): неверное число"));
    QCOMPARE(VisibleBoxes().front()->informativeText(), QString());
}

void ErrorBoxTest::MessagesEscapeTheFileName_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("NewLineAndByteOrderMark")
        << QByteArray("a\nb\xEF\xBB\xBF.txt") << qint64(0)
        << QStringLiteral("Файл «a\\x0ab\\u{FEFF}.txt»: неверное число «8\\x00»");
    QTest::newRow("NotUtf8") << QByteArray("\xFF\xFEкуб.txt") << qint64(0)
                             << QStringLiteral("Файл «\\xff\\xfeкуб.txt»: неверное число «8\\x00»");
    QTest::newRow("TerminalEscapeAndALinePast2To32")
        << QByteArray("\x1b]0;X\x07.txt") << (qint64(1) << 32) + 1
        << QStringLiteral("Файл «\\x1b]0;X\\x07.txt», строка 4294967297, столбец 2 (число вершин): "
                          "неверное число «8\\x00»");
}

void ErrorBoxTest::MessagesEscapeTheFileName() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, line);
    QFETCH(QString, expected);
    Error error(ErrorKind::InvalidNumber, "detail", line > 0 ? Item{Subject::VertexCount} : Item{},
                FilePlace{file.toStdString(), line, line > 0 ? 2 : 0});
    error.Finding(std::string("8\0", 2));
    QCOMPARE(kyrolane::ErrorMessage(error), expected);
}

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"

// The viewer's window driven as a user drives it: clicks on its controls, keys through
// its platform window, choices in the list's drop-down, and the timer's ticks.
#include "image_check.h"
#include "window_fixture.h"
#include "app/solids.h"
#include "tests/support/temp_dir.h"
#include "ui/error_message.h"
#include "ui/kyrolane.h"


#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using kyrolane::FaceOrder;
using kyrolane::ModelStore;
using kyrolane::testing::CompareImages;
using kyrolane::testing::CurrentFolder;
using kyrolane::testing::Exactly;
using kyrolane::testing::TempDir;
using kyrolane::testing::WindowFixture;

namespace {

constexpr double Step = 3.14159 / 200;

// The message for the missing file of MissingEntry: the tests run in the models' folder.
// A list entry's file in the current folder, by the full path that errors name it by.
QString Here(const char* name) {
    return QDir::current().absoluteFilePath(QString::fromUtf8(name));
}

QString MissingFileMessage() {
    return QString("Не удаётся открыть файл «%1»: нет такого файла")
        .arg(QDir::current().absoluteFilePath("икосаэдр.txt"));
}

// Model files, named after list entries. The first entry's file holds a tetrahedron whose
// vertex 1 is (1, 0, 0); the cube's has 8 vertices, so the two tell apart which was read.
const char* const Tetrahedron = "4 0 4\n"
                                "1 0 0\n0 1 0\n0 0 1\n-1 -1 -1\n"
                                "1 3 1 2 3\n2 3 1 2 4\n3 3 1 3 4\n4 3 2 3 4\n";
const char* const Cube = "8 0 6\n"
                         "-1 -1 -1\n1 -1 -1\n1 1 -1\n-1 1 -1\n"
                         "-1 -1 1\n1 -1 1\n1 1 1\n-1 1 1\n"
                         "1 4 1 2 3 4\n2 4 5 6 7 8\n3 4 1 2 6 5\n"
                         "4 4 2 3 7 6\n5 4 3 4 8 7\n6 4 4 1 5 8\n";

// List entries by the fixture written for them.
enum Entry {
    TetrahedronEntry = 0, // "додекаэдр": the tetrahedron above
    MissingEntry = 1,     // "икосаэдр": no file
    BadColourEntry = 6, // "усеченный тетраэдр": a face of colour 16, not in the palette
    CubeEntry = 4,      // "куб": the cube
    NotANumberEntry = 11, // "тетраэдр": a coordinate that is no number
    NoFacesEntry = 12,    // "октаэдр": no faces, so the view cannot be fitted
    TurnOverflowEntry = 24, // "неправильная звезда": draws, then overflows once it turns
};

// A solid whose first frame comes out fine but whose first turn overflows a depth sum.
// After the tilt of "Старт", vertex 1 stands at P = (0, 0.5e308, 0.895e308) and vertex 2
// at -P; the one face runs 1, 1, 2, 2, so its depth sum first reaches 2 * 0.895e308 (just
// inside the float range) and then falls back to 0. A turn about X by one step raises
// z to about 0.9027e308, and twice that is out of range. The file holds P turned back
// by the tilt, so the viewer's own tilt brings it to P.
std::string TurnOverflowModel() {
    const double a = 3.14159 / 4;
    const double b = 3.14159 / 4;
    const double px = 0.0;
    const double py = 0.5e308;
    const double pz = 0.895e308;
    // Undo the turn about Y, then the turn about X.
    const double x1 = std::cos(b) * px - std::sin(b) * pz;
    const double z1 = std::sin(b) * px + std::cos(b) * pz;
    const double y0 = std::cos(a) * py + std::sin(a) * z1;
    const double z0 = -std::sin(a) * py + std::cos(a) * z1;
    char text[256];
    std::snprintf(text, sizeof text, "2 0 1\n%.17g %.17g %.17g\n%.17g %.17g %.17g\n1 4 1 1 2 2\n",
                  x1, y0, z0, -x1, -y0, -z0);
    return text;
}

// Everything a failed "Старт" must leave as it was.
struct Snapshot {
    ModelStore Store;
    FaceOrder Order;
    double RateX;
    double RateY;
    double RateStep;
    std::string ModelPath;
    bool TimerOn;
    bool ListEnabled;
    bool HasFrame;
    QImage Picture;
};

} // namespace

class KyrolaneTest : public WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ListHoldsTheSolidsInOrder();
    void ControlsSitWhereTheLayoutPutsThem();
    void TabOrderStartsAtStart();
    void LoadChoosesTheFirstEntryAndDrawsNothing();
    void StartLoadsTiltsAndSwitchesTheTimerOn();
    void ArrowKeys_data();
    void ArrowKeys();
    void EveryKeyEventIsOneStep();
    void KeysBeforeTheFirstStartChangeNothing();
    void KeysAfterFinishCountUntilTheNextStart();
    void FocusedControlStillGetsTheKey();
    void KeysReachTheWindowWhileTheListIsOpen();
    void StartWhileRunningStartsAgain();
    void FinishBeforeStartChangesNothing();
    void FirstTickDisablesTheListAndFinishEnablesIt();
    void TimerTicksByItself();
    void ChoiceBetweenStartAndFirstTickWaitsForTheNextStart();
    void TypingChoosesNoEntry();
    void FailedStartLeavesEverythingAsItWas_data();
    void FailedStartLeavesEverythingAsItWas();
    void FailedTickStopsTheAnimation();
    void DefaultReporterShowsAModalMessageAfterTheHandler();
    void TickPaintsThePictureFromTheBackBuffer();
    void SpinningPictureOnScreenIsWhatTheBoxPaints();
    void CloseStopsTheTimerAndReleasesTheSurface();

private:
    void Tick() { window->OnTick(); }
    Snapshot Take() const;
    void CompareWith(const Snapshot& before);

    TempDir models;
    std::optional<CurrentFolder> inModels;
};

void KyrolaneTest::initTestCase() {
    models.Write("додекаэдр.txt", Tetrahedron);
    models.Write("куб.txt", Cube);
    models.Write("тетраэдр.txt", "1 0 0\n0 abc 0\n");
    models.Write("октаэдр.txt", "0 0 0\n");
    models.Write("усеченный тетраэдр.txt", "3 0 1\n1 0 0\n0 1 0\n0 0 1\n16 3 1 2 3\n");
    models.Write("неправильная звезда.txt", TurnOverflowModel());
    inModels.emplace(models.Path());
}

void KyrolaneTest::cleanupTestCase() {
    inModels.reset();
}

void KyrolaneTest::init() {
    CreateWindow();
    QVERIFY(ShowWindow());
}

void KyrolaneTest::cleanup() {
    window.reset();
}

Snapshot KyrolaneTest::Take() const {
    return {State().ShownModelFile().Store,  State().ShownModelFile().Order,
            State().RateX(),        State().RateY(),
            State().RateStep(),     State().ModelPath(),
            SpinTimer()->isActive(), SolidList()->isEnabled(),
            Picture()->HasFrame(), Picture()->ClientImage().copy()};
}

void KyrolaneTest::CompareWith(const Snapshot& before) {
    const Snapshot now = Take();
    QVERIFY(now.Store == before.Store);
    QVERIFY(now.Order == before.Order);
    QCOMPARE(Exactly(now.RateX), Exactly(before.RateX));
    QCOMPARE(Exactly(now.RateY), Exactly(before.RateY));
    QCOMPARE(Exactly(now.RateStep), Exactly(before.RateStep));
    QCOMPARE(now.ModelPath, before.ModelPath);
    QCOMPARE(now.TimerOn, before.TimerOn);
    QCOMPARE(now.ListEnabled, before.ListEnabled);
    QCOMPARE(now.HasFrame, before.HasFrame);
    const QString difference = CompareImages(now.Picture, before.Picture, "picture-after-failure");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void KyrolaneTest::ListHoldsTheSolidsInOrder() {
    QStringList expected;
    for (const char* name : kyrolane::SolidNames) {
        expected << QString::fromUtf8(name);
    }
    QStringList texts;
    for (int i = 0; i < SolidList()->count(); ++i) {
        texts << SolidList()->itemText(i);
    }
    QCOMPARE(texts, expected);
    QVERIFY(SolidList()->isEditable());
    QCOMPARE(SolidList()->insertPolicy(), QComboBox::NoInsert);
}

void KyrolaneTest::ControlsSitWhereTheLayoutPutsThem() {
    QCOMPARE(window->windowTitle(), QString("Kyrolane"));
    QCOMPARE(window->size(), QSize(618, 490));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(StartButton()->text(), QString("Старт"));
    QCOMPARE(FinishButton()->text(), QString("Финиш"));
    QCOMPARE(StartButton()->geometry(), QRect(16, 16, 81, 33));
    QCOMPARE(SolidList()->geometry(), QRect(176, 16, 249, 21));
    QCOMPARE(FinishButton()->geometry(), QRect(520, 16, 81, 33));
    QCOMPARE(Picture()->geometry(), QRect(16, 64, 585, 401));
    // The picture's client area, inside its 2-pixel border.
    const QRect client = Picture()->contentsRect();
    QCOMPARE(client.size(), QSize(581, 397));
    QCOMPARE(Picture()->mapTo(&*window, client.topLeft()), QPoint(18, 66));
    QCOMPARE(Picture()->ClientImage().size(), QSize(581, 397));
}

void KyrolaneTest::TabOrderStartsAtStart() {
    const auto holds = [](QWidget* control) {
        QWidget* focus = QApplication::focusWidget();
        return focus == control || control->isAncestorOf(focus);
    };
    QVERIFY(holds(StartButton()));
    const std::vector<QWidget*> order = {FinishButton(), Picture(), SolidList(), StartButton()};
    for (QWidget* next : order) {
        Press(Qt::Key_Tab);
        QVERIFY2(holds(next), qPrintable(next->objectName()));
    }
}

void KyrolaneTest::LoadChoosesTheFirstEntryAndDrawsNothing() {
    QCOMPARE(SolidList()->currentIndex(), 0);
    QCOMPARE(SolidList()->currentText(), QString("додекаэдр"));
    QCOMPARE(QString::fromStdString(State().ModelPath()), QString("додекаэдр.txt"));
    QVERIFY(!SpinTimer()->isActive());
    QCOMPARE(SpinTimer()->interval(), 50);
    QCOMPARE(SpinTimer()->timerType(), Qt::PreciseTimer);
    QVERIFY(SolidList()->isEnabled());
    QVERIFY(State().ShownModelFile().Store == ModelStore{});
    QCOMPARE(Exactly(State().RateStep()), Exactly(0.0));
    // The picture shows only the toolkit's background.
    QVERIFY(!Picture()->HasFrame());
    const QRect client = Picture()->contentsRect();
    const QImage shown = Picture()->grab(client).toImage();
    QImage background(client.size(), QImage::Format_RGB32);
    background.fill(Picture()->palette().color(QPalette::Window));
    const QString difference = CompareImages(shown, background, "picture-after-load");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void KyrolaneTest::StartLoadsTiltsAndSwitchesTheTimerOn() {
    ClickStart();
    QVERIFY(reports.Errors.empty());
    const ModelStore& store = State().ShownModelFile().Store;
    QCOMPARE(store.VertexCount, std::int16_t{4});
    QCOMPARE(store.FaceCount, std::int16_t{4});
    // The tilt takes (1, 0, 0) to (cos b, 0, -sin b).
    const double b = 3.14159 / 4;
    QCOMPARE(store.Vertices[1].x, std::cos(b));
    QCOMPARE(store.Vertices[1].y, 0.0);
    QCOMPARE(store.Vertices[1].z, -std::sin(b));
    QCOMPARE(Exactly(State().RateX()), Exactly(0.0));
    QCOMPARE(Exactly(State().RateY()), Exactly(0.0));
    QCOMPARE(Exactly(State().RateStep()), Exactly(0.01570795));
    QVERIFY(SpinTimer()->isActive());
    // Start neither touches the list nor draws.
    QVERIFY(SolidList()->isEnabled());
    QVERIFY(!Picture()->HasFrame());
}

void KyrolaneTest::ArrowKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("stepsX");
    QTest::addColumn<int>("stepsY");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << 0 << -1;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << 1 << 0;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << 0 << 1;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << -1 << 0;
    QTest::newRow("ShiftUp") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1
                             << 0;
    QTest::newRow("CtrlLeft") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << 0 << -1;
    QTest::newRow("AltRight") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::AltModifier) << 0
                              << 1;
    QTest::newRow("ShiftCtrlAltDown")
        << int(Qt::Key_Down) << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << -1
        << 0;
    QTest::newRow("KeypadUp") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1
                              << 0;
    // Qt's codes of these four are 37 to 40, the arrows' codes in the viewer.
    QTest::newRow("Percent") << int(Qt::Key_Percent) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                             << 0 << 0;
    QTest::newRow("Ampersand") << int(Qt::Key_Ampersand) << none << 0 << 0;
    QTest::newRow("Apostrophe") << int(Qt::Key_Apostrophe) << none << 0 << 0;
    QTest::newRow("ParenLeft") << int(Qt::Key_ParenLeft) << none << 0 << 0;
    QTest::newRow("Letter") << int(Qt::Key_W) << none << 0 << 0;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << 0 << 0;
}

void KyrolaneTest::ArrowKeys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, stepsX);
    QFETCH(int, stepsY);
    ClickStart();
    Press(Qt::Key(key), modifiers);
    QCOMPARE(Exactly(State().RateX()), Exactly(stepsX * Step));
    QCOMPARE(Exactly(State().RateY()), Exactly(stepsY * Step));
}

void KyrolaneTest::EveryKeyEventIsOneStep() {
    ClickStart();
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Left);
    QCOMPARE(Exactly(State().RateX()), Exactly(2 * Step));
    QCOMPARE(Exactly(State().RateY()), Exactly(-Step));
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    QCOMPARE(Exactly(State().RateX()), Exactly(0.0));

    // A held key: one press, then the keyboard's repeats, then one release.
    QWindow* platformWindow = window->windowHandle();
    QTest::simulateEvent(platformWindow, true, Qt::Key_Right, Qt::NoModifier, {}, false);
    QTest::simulateEvent(platformWindow, true, Qt::Key_Right, Qt::NoModifier, {}, true);
    QTest::simulateEvent(platformWindow, true, Qt::Key_Right, Qt::NoModifier, {}, true);
    QTest::simulateEvent(platformWindow, false, Qt::Key_Right, Qt::NoModifier, {}, false);
    QCOMPARE(Exactly(State().RateY()), Exactly(-Step + Step + Step + Step));
}

void KyrolaneTest::KeysBeforeTheFirstStartChangeNothing() {
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up}) {
        Press(key);
    }
    QCOMPARE(Exactly(State().RateX()), Exactly(0.0));
    QCOMPARE(Exactly(State().RateY()), Exactly(0.0));
}

void KyrolaneTest::KeysAfterFinishCountUntilTheNextStart() {
    ClickStart();
    Tick();
    ClickFinish();
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    QCOMPARE(Exactly(State().RateX()), Exactly(-Step));
    QCOMPARE(Exactly(State().RateY()), Exactly(Step));
    ClickStart();
    QCOMPARE(Exactly(State().RateX()), Exactly(0.0));
    QCOMPARE(Exactly(State().RateY()), Exactly(0.0));
}

void KyrolaneTest::FocusedControlStillGetsTheKey() {
    ClickStart();
    SolidList()->setFocus();
    // The window steps the rate, and the list, which has the focus, moves to entry 1.
    Press(Qt::Key_Down);
    QCOMPARE(Exactly(State().RateX()), Exactly(-Step));
    QCOMPARE(SolidList()->currentIndex(), 1);
    QCOMPARE(QString::fromStdString(State().ModelPath()), QString("икосаэдр.txt"));
}

void KyrolaneTest::KeysReachTheWindowWhileTheListIsOpen() {
    ClickStart();
    SolidList()->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup != nullptr);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Left);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
    QCOMPARE(Exactly(State().RateY()), Exactly(-Step));
    QCOMPARE(Exactly(State().RateX()), Exactly(-Step));
    // The drop-down got the keys too and is still open; Escape closes it, choosing nothing.
    QVERIFY(QApplication::activePopupWidget() == popup);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(SolidList()->currentIndex(), 0);
}

void KyrolaneTest::StartWhileRunningStartsAgain() {
    ClickStart();
    const ModelStore afterStart = State().ShownModelFile().Store;
    Press(Qt::Key_Up);
    Press(Qt::Key_Right);
    Tick();
    Tick();
    QVERIFY(!(State().ShownModelFile().Store == afterStart));
    ClickStart();
    // Read again, tilted again, standing still; the timer never went off.
    QVERIFY(State().ShownModelFile().Store == afterStart);
    QCOMPARE(Exactly(State().RateX()), Exactly(0.0));
    QCOMPARE(Exactly(State().RateY()), Exactly(0.0));
    QVERIFY(SpinTimer()->isActive());
}

void KyrolaneTest::FinishBeforeStartChangesNothing() {
    const Snapshot before = Take();
    ClickFinish();
    CompareWith(before);
}

void KyrolaneTest::FirstTickDisablesTheListAndFinishEnablesIt() {
    ClickStart();
    QVERIFY(SolidList()->isEnabled());
    Press(Qt::Key_Up);
    Tick();
    QVERIFY(!SolidList()->isEnabled());
    Tick();
    QVERIFY(!SolidList()->isEnabled());
    const ModelStore lastPose = State().ShownModelFile().Store;
    const QImage lastFrame = Picture()->ClientImage().copy();
    ClickFinish();
    QVERIFY(!SpinTimer()->isActive());
    QVERIFY(SolidList()->isEnabled());
    // Finish keeps the pose, the rates and the last frame.
    QVERIFY(State().ShownModelFile().Store == lastPose);
    QCOMPARE(Exactly(State().RateX()), Exactly(Step));
    const QString difference =
        CompareImages(Picture()->ClientImage(), lastFrame, "picture-after-finish");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void KyrolaneTest::TimerTicksByItself() {
    SpinTimer()->removeEventFilter(&gate);
    ClickStart();
    QTRY_VERIFY_WITH_TIMEOUT(!SolidList()->isEnabled(), 5000);
}

void KyrolaneTest::ChoiceBetweenStartAndFirstTickWaitsForTheNextStart() {
    ClickStart();
    Choose(CubeEntry);
    QCOMPARE(QString::fromStdString(State().ModelPath()), QString("куб.txt"));
    QCOMPARE(State().ShownModelFile().Store.VertexCount, std::int16_t{4});
    Tick();
    QCOMPARE(State().ShownModelFile().Store.VertexCount, std::int16_t{4});
    QVERIFY(SpinTimer()->isActive());
    ClickStart();
    QCOMPARE(State().ShownModelFile().Store.VertexCount, std::int16_t{8});
}

void KyrolaneTest::TypingChoosesNoEntry() {
    QLineEdit* field = SolidList()->lineEdit();
    SolidList()->setFocus();
    field->selectAll();
    for (const QChar letter : QString("куб")) {
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(),
                            Qt::Key(letter.toUpper().unicode()), QString(letter), Qt::NoModifier);
    }
    QCOMPARE(field->text(), QString("куб"));
    // Neither Return nor leaving the field chooses the entry that the text names.
    Press(Qt::Key_Return);
    Press(Qt::Key_Tab);
    QVERIFY(!SolidList()->hasFocus());
    QCOMPARE(SolidList()->currentIndex(), 0);
    QCOMPARE(SolidList()->count(), 25);
    QCOMPARE(QString::fromStdString(State().ModelPath()), QString("додекаэдр.txt"));
    ClickStart();
    QCOMPARE(State().ShownModelFile().Store.VertexCount, std::int16_t{4});
}

void KyrolaneTest::FailedStartLeavesEverythingAsItWas_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("message");
    QTest::newRow("MissingFile") << int(MissingEntry) << MissingFileMessage();
    QTest::newRow("MalformedFile")
        << int(NotANumberEntry)
        << QString("Файл «%1», строка 2, столбец 3 (вершина 1, y): неверное число «abc»")
               .arg(Here("тетраэдр.txt"));
    QTest::newRow("SolidThatCannotBeFitted")
        << int(NoFacesEntry) << QString("Файл «%1»: деление на ноль").arg(Here("октаэдр.txt"));
    QTest::newRow("ColourOutsideThePalette")
        << int(BadColourEntry)
        << QString("Файл «%1», строка 5, столбец 1 (грань 1, цвет): неверный цвет")
               .arg(Here("усеченный тетраэдр.txt"));
}

void KyrolaneTest::FailedStartLeavesEverythingAsItWas() {
    QFETCH(int, entry);
    QFETCH(QString, message);
    const auto startFails = [&](const char* state) {
        const Snapshot before = Take();
        reports.Errors.clear();
        ClickStart();
        QVERIFY2(reports.Errors.size() == 1, state);
        QCOMPARE(kyrolane::ErrorMessage(reports.Errors.front()), message);
        CompareWith(before);
        QVERIFY(window->isVisible());
    };

    // Idle: nothing loaded yet.
    Choose(entry);
    startFails("idle");
    if (QTest::currentTestFailed()) {
        return;
    }
    // Running, before the first tick: a good solid on show, spinning.
    Choose(TetrahedronEntry);
    ClickStart();
    Press(Qt::Key_Up);
    Choose(entry);
    startFails("running");
    if (QTest::currentTestFailed()) {
        return;
    }
    // Stopped after some ticks.
    Tick();
    Tick();
    ClickFinish();
    Press(Qt::Key_Left);
    startFails("stopped");
    if (QTest::currentTestFailed()) {
        return;
    }
    // And the viewer goes on: a good file starts as usual.
    Choose(TetrahedronEntry);
    ClickStart();
    QVERIFY(SpinTimer()->isActive());
    QCOMPARE(State().ShownModelFile().Store.VertexCount, std::int16_t{4});
}

void KyrolaneTest::FailedTickStopsTheAnimation() {
    Choose(TurnOverflowEntry);
    ClickStart();
    QVERIFY(reports.Errors.empty());
    Tick();
    QVERIFY(reports.Errors.empty());
    QVERIFY(Picture()->HasFrame());
    const QImage lastGood = Picture()->ClientImage().copy();
    Press(Qt::Key_Up);
    Tick();
    QCOMPARE(reports.Errors.size(), std::size_t{1});
    QCOMPARE(kyrolane::ErrorMessage(reports.Errors.front()),
             QString("Файл «%1» (грань 1 на месте 1 порядка рисования): переполнение")
                 .arg(Here("неправильная звезда.txt")));
    // Stopped as "Финиш" stops it, the last good frame still on show.
    QVERIFY(!SpinTimer()->isActive());
    QVERIFY(SolidList()->isEnabled());
    QVERIFY(Picture()->HasFrame());
    const QString difference =
        CompareImages(Picture()->ClientImage(), lastGood, "picture-after-failed-tick");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The viewer goes on.
    QVERIFY(window->isVisible());
    Choose(TetrahedronEntry);
    ClickStart();
    QVERIFY(SpinTimer()->isActive());
}

void KyrolaneTest::DefaultReporterShowsAModalMessageAfterTheHandler() {
    // A fresh window with its own message box.
    window.emplace();
    QVERIFY(ShowWindow());
    Choose(MissingEntry);
    bool handlerReturned = false;
    bool shownAfterTheHandler = false;
    bool modal = false;
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownAfterTheHandler = handlerReturned;
            modal = box->isModal();
            shown = box->text();
            box->accept();
        }
    });
    closer.start(10);
    ClickStart();
    handlerReturned = true;
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
    QCOMPARE(shown, MissingFileMessage());
    QVERIFY(modal);
    // No other event ran inside the Start handler.
    QVERIFY(shownAfterTheHandler);
    QVERIFY(window->isVisible());
}

void KyrolaneTest::TickPaintsThePictureFromTheBackBuffer() {
    ClickStart();
    Tick();
    QVERIFY(Picture()->HasFrame());
    // The client image holds the frame's top-left 581 x 397 pixels.
    const kyrolane::Gdi& gdi = window->Drawing();
    const kyrolane::BitmapHandle buffer = window->Surface().BufferBitmap;
    QImage frame(kyrolane::FrameWidth, kyrolane::FrameHeight, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint32_t* row = gdi.BitmapRow(buffer, y);
        QVERIFY(row != nullptr);
        std::copy(row, row + frame.width(), reinterpret_cast<std::uint32_t*>(frame.scanLine(y)));
    }
    const QImage expected = frame.copy(0, 0, 581, 397);
    QString difference = CompareImages(Picture()->ClientImage(), expected, "client-image");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The frame's corner lands on the client's corner, unscaled: the white ring, then the
    // background (the solid lies clear of the top-left corner).
    QCOMPARE(expected.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(expected.pixel(1, 1), qRgb(127, 127, 255));
    // The paint event shows that image in the client area.
    const QImage painted = Picture()->grab(Picture()->contentsRect()).toImage();
    difference = CompareImages(painted, expected, "picture-painted");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // No brush or pen of the frame outlives it.
    QCOMPARE(gdi.LiveObjects(kyrolane::ObjectKind::Brush), 0);
    QCOMPARE(gdi.LiveObjects(kyrolane::ObjectKind::Pen), 0);
}

namespace {

// Counts the paint events of one widget.
struct PaintCount final : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// A tick shows only the part of the picture it changed, over what the box showed before
// (its border included): on screen the box must stay exactly what painting all of it now
// shows, tick after tick, and after the server lost the pixels under another window. On
// X11 the ticks' pixels go to the server past the toolkit, which paints nothing for them.
void KyrolaneTest::SpinningPictureOnScreenIsWhatTheBoxPaints() {
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    QCOMPARE(Picture()->OnX11(), onX11);
    Choose(CubeEntry);
    ClickStart();
    for (const auto key : {kyrolane::ArrowKey::Right, kyrolane::ArrowKey::Right,
                           kyrolane::ArrowKey::Right, kyrolane::ArrowKey::Up}) {
        window->OnKeyDown(key);
    }
    Tick();
    QWidget* shown = onX11 ? Picture()->findChild<QWidget*>() : Picture();
    QVERIFY(shown != nullptr);
    if (onX11) {
        QTRY_VERIFY(shown->isVisible() && shown->windowHandle() != nullptr &&
                    shown->windowHandle()->isExposed());
    }
    PaintCount count;
    shown->installEventFilter(&count);
    const auto onScreenIsPainted = [&](const QString& name) {
        Picture()->AwaitShown();
        const QImage onScreen = window->screen()
                                    ->grabWindow(window->winId(), Picture()->x(), Picture()->y(),
                                                 Picture()->width(), Picture()->height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage painted = Picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QString difference = CompareImages(onScreen, painted, name);
        if (difference.isEmpty()) {
            // The client area on screen is the frame itself, word for word.
            const QRect client = Picture()->contentsRect();
            difference =
                CompareImages(onScreen.copy(client), Picture()->ClientImage(), name + "-frame");
        }
        return difference;
    };
    for (int tick = 1; tick <= 12; ++tick) {
        const int before = count.Paints;
        Tick();
        if (onX11) {
            QCOMPARE(count.Paints, before);
        } else {
            QTRY_VERIFY(count.Paints > before);
        }
        const QString difference = onScreenIsPainted(QString("picture-on-screen-tick%1").arg(tick));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    if (!onX11) {
        return;
    }
    // A window over the picture and gone again: the server asks for the pixels it lost.
    QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setGeometry(QRect(Picture()->mapToGlobal(QPoint(40, 30)), QSize(200, 150)));
    cover.setStyleSheet("background: red");
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    const int before = count.Paints;
    cover.hide();
    QTRY_VERIFY(count.Paints > before);
    QString difference;
    QTRY_VERIFY2((difference = onScreenIsPainted("picture-on-screen-uncovered")).isEmpty(),
                 qPrintable(difference));
}

void KyrolaneTest::CloseStopsTheTimerAndReleasesTheSurface() {
    ClickStart();
    Tick();
    QVERIFY(window->close());
    QVERIFY(!SpinTimer()->isActive());
    const kyrolane::Gdi& gdi = window->Drawing();
    QCOMPARE(gdi.LiveDCs(), 0);
    for (auto kind :
         {kyrolane::ObjectKind::Bitmap, kyrolane::ObjectKind::Brush, kyrolane::ObjectKind::Pen}) {
        QCOMPARE(gdi.LiveObjects(kind), 0);
    }
}

QTEST_MAIN(KyrolaneTest)
#include "kyrolane_test.moc"

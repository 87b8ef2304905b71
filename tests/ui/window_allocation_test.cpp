// Counts heap allocations during the window's ticks. The counting operator new is linked
// into this test binary only. What a tick must not allocate is everything of the viewer's own
// (turn, re-sort, paint into the back buffer, copy into the picture's client image); the
// toolkit's repaint of the picture afterwards is counted apart.

#include "tests/support/counting_new.h"
#include "ui/kyrolane.h"

#include <QApplication>
#include <QtTest>

#include <filesystem>

class WindowAllocationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ticksAllocateNothingOfTheViewersOwn() {
        const std::filesystem::path start = std::filesystem::current_path();
        std::filesystem::current_path(KYROLANE_SOLIDS_DIR);
        {
            kyrolane::Kyrolane window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.OnStart();
            window.OnKeyDown(kyrolane::ArrowKey::Up);
            window.OnKeyDown(kyrolane::ArrowKey::Right);
            window.OnTick(); // the first tick disables the list
            // The toolkit paints a little later than it is asked to (it paces its
            // repaints), so each tick below comes once the last repaint is done.
            const auto repaintDone = [] { QTest::qWait(20); };
            repaintDone();
            // What the toolkit allocates to be asked for one repaint of the picture box:
            // its dirty region and the posted request.
            QWidget* picture = window.findChild<QWidget*>(QStringLiteral("picture"));
            QVERIFY(picture != nullptr);
            const long beforeRequest = kyrolane::testing::HeapAllocations();
            picture->update(picture->contentsRect());
            const long perRequest = kyrolane::testing::HeapAllocations() - beforeRequest;
            repaintDone();
            for (int tick = 0; tick < 50; ++tick) {
                const long before = kyrolane::testing::HeapAllocations();
                window.OnTick();
                const long inTick = kyrolane::testing::HeapAllocations() - before;
                // Nothing beyond the request (none at all when a repaint is still pending).
                QVERIFY2(inTick <= perRequest, qPrintable(QString("tick %1 allocated %2, the "
                                                                  "repaint request %3")
                                                              .arg(tick)
                                                              .arg(inTick)
                                                              .arg(perRequest)));
                repaintDone();
            }
            qInfo("each tick allocated only the toolkit's %ld for the repaint request", perRequest);
        }
        std::filesystem::current_path(start);
    }
};

QTEST_MAIN(WindowAllocationTest)
#include "window_allocation_test.moc"

#pragma once

#include "app/viewer.h"

#include <QObject>
#include <QPoint>

class QWidget;

namespace kyrolane {

// Pixels of drag that make one arrow press.
inline constexpr int DragPixelsPerStep = 20;

// Steering with the mouse: a left-button drag on the picture gives the arrow presses
// that its travel from the press point is worth, one for every DragPixelsPerStep
// pixels: to the right Right, to the left Left, up Up, down Down. Dragging back takes
// them back one by one; a click without a drag gives none. It never consumes an event.
class DragSteering final : public QObject {
    Q_OBJECT

public:
    explicit DragSteering(QWidget& picture);

Q_SIGNALS:
    void Steer(ArrowKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QPoint position);

    QPoint origin;
    bool dragging = false;
    // The presses given so far in this drag, right and up positive.
    int stepsRight = 0;
    int stepsUp = 0;
};

} // namespace kyrolane

#include "drag_steering.h"

#include <QMouseEvent>
#include <QWidget>

namespace kyrolane {

DragSteering::DragSteering(QWidget& picture) {
    picture.installEventFilter(this);
}

bool DragSteering::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            dragging = true;
            origin = mouse->position().toPoint();
            stepsRight = 0;
            stepsUp = 0;
        }
        break;
    }
    case QEvent::MouseMove:
        if (dragging) {
            Follow(static_cast<const QMouseEvent*>(event)->position().toPoint());
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton && dragging) {
            Follow(static_cast<const QMouseEvent*>(event)->position().toPoint());
            dragging = false;
        }
        break;
    default:
        break;
    }
    return false;
}

// The travel is counted from the press point and rounded towards it, so that a drag
// back over a step's boundary takes that press back. Screen y grows downwards: a drag
// up is Up.
void DragSteering::Follow(QPoint position) {
    const int right = (position.x() - origin.x()) / DragPixelsPerStep;
    const int up = (origin.y() - position.y()) / DragPixelsPerStep;
    for (; stepsRight < right; ++stepsRight) {
        Q_EMIT Steer(ArrowKey::Right);
    }
    for (; stepsRight > right; --stepsRight) {
        Q_EMIT Steer(ArrowKey::Left);
    }
    for (; stepsUp < up; ++stepsUp) {
        Q_EMIT Steer(ArrowKey::Up);
    }
    for (; stepsUp > up; --stepsUp) {
        Q_EMIT Steer(ArrowKey::Down);
    }
}

} // namespace kyrolane

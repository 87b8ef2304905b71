#include "picture_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace kyrolane {

PictureBox::PictureBox(QWidget& parent, const QRect& outer)
    : QFrame(&parent),
      // 0xFFRRGGBB words, the drawing layer's pixel layout.
      client(outer.width() - 2 * Border, outer.height() - 2 * Border, QImage::Format_RGB32) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(Border);
    setGeometry(outer);
    client.fill(Qt::black);
}

std::uint32_t* PictureBox::Row(int y) {
    return reinterpret_cast<std::uint32_t*>(client.scanLine(y));
}

void PictureBox::Changed(const Rect& /*written*/) {
    hasFrame = true;
    update(contentsRect());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // Until the first frame the toolkit's own background shows.
    if (hasFrame) {
        QPainter painter(this);
        painter.drawImage(contentsRect().topLeft(), client);
    }
}

} // namespace kyrolane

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

void PictureBox::Changed(const Rect& written) {
    const QRect contents = contentsRect();
    if (!hasFrame) {
        hasFrame = true;
        setAttribute(Qt::WA_OpaquePaintEvent);
        update(contents);
        return;
    }
    if (!written.Empty()) {
        update(QRect(contents.left() + written.Left, contents.top() + written.Top,
                     written.Right - written.Left, written.Bottom - written.Top));
    }
}

void PictureBox::paintEvent(QPaintEvent* event) {
    const QRect contents = contentsRect();
    // A repaint of the picture alone, as a tick's is, leaves the border as it stands.
    if (!contents.contains(event->rect())) {
        QFrame::paintEvent(event);
    }
    // Until the first frame the toolkit's own background shows.
    if (hasFrame) {
        // Opaque 0xFFRRGGBB words are what the backing store holds (RGB32, or premultiplied
        // ARGB32 where the window has alpha): the rows are copied as they are.
        const QRect part = event->rect() & contents;
        QPainter painter(this);
        painter.drawImage(part.topLeft(), client, part.translated(-contents.topLeft()));
    }
}

} // namespace kyrolane

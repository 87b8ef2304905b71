#include "picture_box.h"

#ifdef KYROLANE_WITH_X11
#include "x11_picture.h"
#endif

#include <QPaintEvent>
#include <QPainter>

namespace kyrolane {

#ifndef KYROLANE_WITH_X11
// Built without xcb, the picture is always the toolkit's.
class X11Picture final : public QWidget {
public:
    static std::unique_ptr<X11Picture> Make(QWidget&, const QRect&) { return nullptr; }
    const QImage& Image() const { return image; }
    void BeforeWrite() {}
    std::uint32_t* Row(int) { return nullptr; }
    void Show(const QRect&) {}

private:
    QImage image;
};
#endif

PictureBox::PictureBox(QWidget& parent, const QRect& outer)
    : QFrame(&parent),
      // 0xFFRRGGBB words, the drawing layer's pixel layout.
      x11(X11Picture::Make(
          *this, QRect(Border, Border, outer.width() - 2 * Border, outer.height() - 2 * Border))) {
    if (!x11) {
        client =
            QImage(outer.width() - 2 * Border, outer.height() - 2 * Border, QImage::Format_RGB32);
        client.fill(Qt::black);
    }
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(Border);
    setGeometry(outer);
}

PictureBox::~PictureBox() = default;

const QImage& PictureBox::ClientImage() const {
    return x11 ? x11->Image() : client;
}

int PictureBox::Width() const {
    return ClientImage().width();
}

int PictureBox::Height() const {
    return ClientImage().height();
}

std::uint32_t* PictureBox::Row(int y) {
    if (x11) {
        // The server may still be reading the last frame's put.
        x11->BeforeWrite();
        return x11->Row(y);
    }
    return reinterpret_cast<std::uint32_t*>(client.scanLine(y));
}

void PictureBox::Changed(const Rect& written) {
    if (x11) {
        ShowOnX11(written);
        return;
    }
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

void PictureBox::AwaitShown() {
    if (x11) {
        x11->BeforeWrite();
    }
}

void PictureBox::ShowOnX11(const Rect& written) {
    if (!hasFrame) {
        // Shown, the picture's window is exposed and puts all of itself.
        hasFrame = true;
        x11->show();
        return;
    }
    if (!written.Empty()) {
        x11->Show(QRect(written.Left, written.Top, written.Right - written.Left,
                        written.Bottom - written.Top));
    }
}

void PictureBox::paintEvent(QPaintEvent* event) {
    const QRect contents = contentsRect();
    // A repaint of the picture alone, as a tick's is, leaves the border as it stands.
    if (!contents.contains(event->rect())) {
        QFrame::paintEvent(event);
    }
    // Until the first frame the toolkit's own background shows.
    if (hasFrame && !x11) {
        // Opaque 0xFFRRGGBB words are what the backing store holds (RGB32, or premultiplied
        // ARGB32 where the window has alpha): the rows are copied as they are.
        const QRect part = event->rect() & contents;
        QPainter painter(this);
        painter.drawImage(part.topLeft(), client, part.translated(-contents.topLeft()));
    }
}

} // namespace kyrolane

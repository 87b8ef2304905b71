#pragma once

#include "render/gdi.h"

#include <QFrame>
#include <QImage>
#include <QRect>

#include <cstdint>

namespace kyrolane {

// The picture box: a sunken frame whose client area holds the image that the drawing
// layer copies frames into. Its paint event only shows that image; the frames are made
// by the window's tick, never here. A tick's repaint covers only what the tick's copy
// wrote, and once a frame is on show the box paints every pixel of its own, so that the
// toolkit paints nothing beneath it.
class PictureBox final : public QFrame, public PixelTarget {
public:
    static constexpr int Border = 2;

    // `outer` is the box with its border, in the parent's coordinates.
    PictureBox(QWidget& parent, const QRect& outer);

    int Width() const override { return client.width(); }
    int Height() const override { return client.height(); }
    std::uint32_t* Row(int y) override;
    // Asks for a repaint of the pixels written, and of the whole picture at the first frame.
    void Changed(const Rect& written) override;

    const QImage& ClientImage() const { return client; }
    // False until the first frame has reached the client image.
    bool HasFrame() const { return hasFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage client;
    bool hasFrame = false;
};

} // namespace kyrolane

#pragma once

#include "render/gdi.h"

#include <QFrame>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>

namespace kyrolane {

class X11Picture;

// The picture box: a sunken frame whose client area holds the image that the drawing
// layer copies frames into. Its paint event only shows that image; the frames are made
// by the window's tick, never here. A tick's repaint covers only what the tick's copy
// wrote, and once a frame is on show the box paints every pixel of its own, so that the
// toolkit paints nothing beneath it. On an X server with shared memory the client area is
// an X11Picture instead: the frames are written into what the server reads, and a tick's
// change is put on screen at once, past the toolkit's repaint.
class PictureBox final : public QFrame, public PixelTarget {
public:
    static constexpr int Border = 2;

    // `outer` is the box with its border, in the parent's coordinates.
    PictureBox(QWidget& parent, const QRect& outer);
    ~PictureBox() override;

    int Width() const override;
    int Height() const override;
    std::uint32_t* Row(int y) override;
    // Asks for a repaint of the pixels written, and of the whole picture at the first frame.
    void Changed(const Rect& written) override;

    // On X11 the image shares the pixels on show: a copy of it is a snapshot only by copy().
    const QImage& ClientImage() const;
    // False until the first frame has reached the client image.
    bool HasFrame() const { return hasFrame; }

    // True when the frames go straight to the X server.
    bool OnX11() const { return x11 != nullptr; }
    // Returns once the X server has read every frame put so far: what is read from the
    // screen after it is the last frame.
    void AwaitShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowOnX11(const Rect& written);

    std::unique_ptr<X11Picture> x11;
    QImage client;
    bool hasFrame = false;
};

} // namespace kyrolane

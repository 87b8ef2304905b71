#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace kyrolane {

// The picture's pixels shown on an X server without the toolkit's backing store: a native
// child window over the picture box's client area, whose pixels live in a shared-memory
// segment that the server reads. A frame's block copy writes straight into the segment and
// showing it is one put of the changed rectangle, with no copy and no round trip to the
// server. The puts go through a connection of our own, so that their completion events wake
// nobody: before the pixels are written again, the completion of the last put is collected,
// and waited for only if it has not come yet, so a frame never tears.
class X11Picture final : public QWidget {
public:
    // The picture over `place` of `parent`, or null where the platform is not X11, the
    // server has no shared memory or cannot attach a segment, or its pixels are not the
    // drawing layer's 0xFFRRGGBB words; the caller then keeps the toolkit's own path.
    static std::unique_ptr<X11Picture> Make(QWidget& parent, const QRect& place);
    ~X11Picture() override;

    // 0xFFRRGGBB rows, `width` words apart, in the segment.
    std::uint32_t* Row(int y) { return pixels + static_cast<std::ptrdiff_t>(y) * width(); }
    // The segment's pixels as an image that shares them (a copy of it shares them too).
    const QImage& Image() const { return image; }
    // Waits, when it must, until the server has read the last put: then the pixels may change.
    void BeforeWrite() {
        if (putPending) {
            AwaitPut();
        }
    }
    // Puts `part` (in the picture's coordinates) on screen, once the window is shown.
    void Show(const QRect& part);

    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Server;
    static bool Connect(Server& server);
    static bool Attach(Server& server, std::size_t bytes);
    X11Picture(QWidget& parent, const QRect& place, std::unique_ptr<Server> server);
    void AwaitPut();
    bool Ready();

    std::unique_ptr<Server> server;
    std::uint32_t* pixels;
    QImage image;
    bool putPending = false;
};

} // namespace kyrolane

#include "x11_picture.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace kyrolane {

// Our connection to the server, the segment both of us map, and the context of the puts.
struct X11Picture::Server {
    xcb_connection_t* connection = nullptr;
    xcb_shm_seg_t segment = 0;
    void* address = nullptr;
    std::uint8_t completion = 0;
    std::uint8_t shmOpcode = 0;
    xcb_gcontext_t context = 0;
    std::uint8_t depth = 0;
    // Puts that the server may still be reading: each ends in a completion event, or in
    // an error when the window went away first.
    int puts = 0;

    ~Server() {
        if (connection != nullptr) {
            if (segment != 0) {
                xcb_shm_detach(connection, segment);
            }
            xcb_disconnect(connection);
        }
        if (address != nullptr) {
            shmdt(address);
        }
    }
};

namespace {

// True when `depth` is stored as 32-bit little-endian words with red, green and blue in
// the bytes of 0x00RRGGBB: the drawing layer's pixels are then the server's as they are.
bool TakesOurWords(const xcb_setup_t& setup, const xcb_screen_t& screen, std::uint8_t depth) {
    if (setup.image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return false;
    }
    bool words = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(&setup); f.rem; xcb_format_next(&f)) {
        words |= f.data->depth == depth && f.data->bits_per_pixel == 32;
    }
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != depth) {
            continue;
        }
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen.root_visual) {
                return words && v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                       v.data->blue_mask == 0xFF;
            }
        }
    }
    return false;
}

// True when our connection reached the toolkit's server: the same release, and a root
// window of ours among the toolkit's.
bool SameServer(const xcb_setup_t& ours, xcb_window_t root) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    const xcb_setup_t* theirs = xcb_get_setup(x11->connection());
    bool shared = false;
    for (auto s = xcb_setup_roots_iterator(theirs); s.rem; xcb_screen_next(&s)) {
        shared |= s.data->root == root;
    }
    return shared && theirs->release_number == ours.release_number;
}

} // namespace

// Connects `server` to the toolkit's display and learns its shared-memory extension; false
// when the display is not one whose pixels are our words, or has no such extension.
bool X11Picture::Connect(Server& server) {
    // The display the toolkit chose, as Qt reads it from DISPLAY.
    int screenNumber = 0;
    server.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(server.connection)) {
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(server.connection);
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    if (!screens.rem || !SameServer(*setup, screens.data->root) ||
        !TakesOurWords(*setup, *screens.data, screens.data->root_depth)) {
        return false;
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(server.connection, &xcb_shm_id);
    if (shm == nullptr || !shm->present) {
        return false;
    }
    server.completion = shm->first_event + XCB_SHM_COMPLETION;
    server.shmOpcode = shm->major_opcode;
    server.depth = screens.data->root_depth;
    return true;
}

// Makes a segment of `bytes`, maps it here and has the server attach it; false when any
// step fails, `server` then releasing what was made.
bool X11Picture::Attach(Server& server, std::size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    if (address != reinterpret_cast<void*>(-1)) {
        server.address = address;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(server.connection);
    xcb_generic_error_t* error =
        server.address == nullptr
            ? nullptr
            : xcb_request_check(server.connection,
                                xcb_shm_attach_checked(server.connection, segment, id, 1));
    // Marked for removal now: the segment goes when the last of us two lets it go, even if
    // this process dies without a word.
    shmctl(id, IPC_RMID, nullptr);
    if (server.address == nullptr || error != nullptr) {
        std::free(error);
        return false;
    }
    server.segment = segment;
    return true;
}

std::unique_ptr<X11Picture> X11Picture::Make(QWidget& parent, const QRect& place) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || place.isEmpty()) {
        return nullptr;
    }
    auto server = std::make_unique<Server>();
    const std::size_t bytes = static_cast<std::size_t>(place.width()) * place.height() * 4;
    if (!Connect(*server) || !Attach(*server, bytes)) {
        return nullptr;
    }
    return std::unique_ptr<X11Picture>(new X11Picture(parent, place, std::move(server)));
}

X11Picture::X11Picture(QWidget& parent, const QRect& place, std::unique_ptr<Server> server)
    : QWidget(&parent), server(std::move(server)),
      pixels(static_cast<std::uint32_t*>(this->server->address)),
      image(reinterpret_cast<uchar*>(pixels), place.width(), place.height(), place.width() * 4,
            QImage::Format_RGB32) {
    // A window of its own that the toolkit never paints: its pixels come only from the
    // segment, so no put of the toolkit's can land after one of ours.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The box beneath takes the mouse, the keys and the context menu, as it does without us.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(place);
    image.fill(Qt::black);
    // Hidden until the first frame, so that the toolkit's background shows until then.
    hide();
}

X11Picture::~X11Picture() {
    if (server->puts > 0) {
        AwaitPut();
    }
}

bool X11Picture::Ready() {
    if (server->context != 0) {
        return true;
    }
    if (xcb_connection_has_error(server->connection)) {
        return false;
    }
    const auto window = static_cast<xcb_window_t>(winId());
    server->context = xcb_generate_id(server->connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(server->connection, server->context, window, XCB_GC_GRAPHICS_EXPOSURES,
                  &noExposures);
    return true;
}

void X11Picture::Show(const QRect& part) {
    const QRect put = part & rect();
    if (put.isEmpty() || !isVisible() || !Ready()) {
        return;
    }
    xcb_shm_put_image(server->connection, static_cast<xcb_window_t>(winId()), server->context,
                      static_cast<std::uint16_t>(width()), static_cast<std::uint16_t>(height()),
                      static_cast<std::uint16_t>(put.x()), static_cast<std::uint16_t>(put.y()),
                      static_cast<std::uint16_t>(put.width()),
                      static_cast<std::uint16_t>(put.height()), static_cast<std::int16_t>(put.x()),
                      static_cast<std::int16_t>(put.y()), server->depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                      /*send_event=*/1, server->segment, 0);
    xcb_flush(server->connection);
    ++server->puts;
    putPending = true;
}

void X11Picture::AwaitPut() {
    // At 20 frames a second the completions came long ago and are read without waiting.
    while (server->puts > 0) {
        xcb_generic_event_t* event = xcb_wait_for_event(server->connection);
        if (event == nullptr) {
            // The connection is gone: the server reads nothing of ours any more.
            server->puts = 0;
            break;
        }
        const std::uint8_t type = event->response_type & 0x7F;
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        if (type == server->completion || (type == 0 && error->major_code == server->shmOpcode &&
                                           error->minor_code == XCB_SHM_PUT_IMAGE)) {
            --server->puts;
        }
        std::free(event);
    }
    putPending = false;
}

void X11Picture::paintEvent(QPaintEvent* event) {
    // Painted into something else than the screen (a grab, say), the segment is an image.
    if (redirected(nullptr) != nullptr || sharedPainter() != nullptr) {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), image, event->rect());
        return;
    }
    // An expose: the server lost those pixels, the segment still holds them.
    for (const QRect& part : event->region()) {
        Show(part);
    }
}

} // namespace kyrolane

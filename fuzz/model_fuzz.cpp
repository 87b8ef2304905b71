// A libFuzzer target for the model file reader and what "Старт" runs after it (tilt,
// prepare the view, check the colours), then one tick with a frame drawn. Any input
// must end in a result or in kyrolane::Error: never a crash, a hang or undefined
// behaviour. An error's report, and the input itself escaped, must be one line free of
// control bytes, whatever bytes the file held.

#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "render/frame.h"
#include "app/viewer.h"
#include "base/escape.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace kyrolane;

// The drawing surface lives for the whole run, as the window's does.
struct Screen {
    Gdi gdi;
    ImageTarget picture{FrameWidth, FrameHeight};
    DrawingSurface surface;

    Screen() { CreateSurface(gdi, surface, gdi.CreateWindowTarget(picture)); }
};

// The input as a file the reader opens by name, without touching the disk.
class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : fd(::memfd_create("model", 0)) {
        if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) {
            std::abort();
        }
    }
    ~MemoryFile() { ::close(fd); }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd); }

private:
    int fd;
};

// No byte a terminal or a message box would take as a control.
bool Shows(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Screen screen;
    const MemoryFile file(data, size);
    auto viewer = std::make_unique<Viewer>();
    viewer->SetModelPath(file.Path());
    try {
        viewer->Start();
        viewer->KeyDown(ArrowKey::Up);
        viewer->KeyDown(ArrowKey::Right);
        viewer->Tick(screen.gdi, screen.surface);
    } catch (const Error& error) {
        // Every failure is an Error that names its kind, in one line.
        if (!Shows(error.what())) {
            std::abort();
        }
    }
    if (!Shows(EscapedText(std::string_view(reinterpret_cast<const char*>(data), size)))) {
        std::abort();
    }
    if (screen.gdi.LiveObjects(ObjectKind::Brush) != 0 ||
        screen.gdi.LiveObjects(ObjectKind::Pen) != 0) {
        std::abort(); // a brush or pen outlived its shape
    }
    return 0;
}

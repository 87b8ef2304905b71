// A libFuzzer target for the model file reader and what "Старт" runs after it (tilt,
// prepare the view, check the colours), then one tick with a frame drawn. Any input
// must end in a result or in kyrolane::Error: never a crash, a hang or undefined
// behaviour.

#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "render/frame.h"
#include "app/viewer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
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
    } catch (const Error&) {
        // Every failure is an Error that names its kind; that is all this target asks.
    }
    if (screen.gdi.LiveObjects(ObjectKind::Brush) != 0 ||
        screen.gdi.LiveObjects(ObjectKind::Pen) != 0) {
        std::abort(); // a brush or pen outlived its shape
    }
    return 0;
}

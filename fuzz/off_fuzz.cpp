// A libFuzzer target for the OFF reader and what "Старт" runs after it on an OFF file
// (palette colours, the adjacency colouring, the fit, tilt, prepare the view, check the
// colours), then one tick with a frame drawn, and the OFF writer on what was read. Any
// input must end in a result or in kyrolane::Error: never a crash, a hang or undefined
// behaviour.

#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "render/frame.h"
#include "app/model_files.h"
#include "app/viewer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

// The input as a file named ....off, which the viewer reads as OFF: a link in a folder
// of its own to a file in memory that each input overwrites, so the disk is not touched.
class OffInput {
public:
    OffInput() : fd(::memfd_create("model.off", 0)) {
        char folder[] = "/tmp/off_fuzz.XXXXXX";
        if (fd < 0 || ::mkdtemp(folder) == nullptr) {
            std::abort();
        }
        link = std::string(folder) + "/input.off";
        std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(fd), link);
    }
    ~OffInput() {
        std::filesystem::remove_all(std::filesystem::path(link).parent_path());
        ::close(fd);
    }

    const std::string& Hold(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
            std::abort();
        }
        return link;
    }

private:
    int fd;
    std::string link;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Screen screen;
    static OffInput input;
    const std::string& path = input.Hold(data, size);
    auto viewer = std::make_unique<Viewer>();
    viewer->SetModelPath(path);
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
    auto store = std::make_unique<ModelStore>();
    try {
        OpenModel(*store, path, Fit::AsWritten);
    } catch (const Error&) {
        return 0;
    }
    try {
        (void)OffText(*store);
    } catch (const Error&) {
        std::abort(); // the writer refused what the reader took
    }
    return 0;
}

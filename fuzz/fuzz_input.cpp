#include "fuzz_input.h"

#include "app/viewer.h"
#include "base/error.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace kyrolane::fuzzing {

MemoryFile::MemoryFile(std::string_view extension) : fd(::memfd_create("model", 0)) {
    char folder[] = "/tmp/kyrolane_fuzz.XXXXXX";
    if (fd < 0 || ::mkdtemp(folder) == nullptr) {
        std::abort();
    }
    link = std::string(folder) + "/input" + std::string(extension);
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(fd), link);
}

MemoryFile::~MemoryFile() {
    std::filesystem::remove_all(std::filesystem::path(link).parent_path());
    ::close(fd);
}

const std::string& MemoryFile::Hold(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    return link;
}

std::optional<std::string> StartAndTick(Screen& screen, const std::string& path) {
    std::optional<std::string> report;
    auto viewer = std::make_unique<Viewer>();
    viewer->SetModelPath(path);
    try {
        viewer->Start();
        viewer->KeyDown(ArrowKey::Up);
        viewer->KeyDown(ArrowKey::Right);
        viewer->Tick(screen.gdi, screen.surface);
    } catch (const Error& error) {
        report = error.what();
    }
    if (screen.gdi.LiveObjects(ObjectKind::Brush) != 0 ||
        screen.gdi.LiveObjects(ObjectKind::Pen) != 0) {
        std::abort(); // a brush or pen outlived its shape
    }
    return report;
}

} // namespace kyrolane::fuzzing

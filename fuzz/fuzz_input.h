#pragma once

#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "render/frame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kyrolane::fuzzing {

// The drawing surface lives for the whole run, as the window's does.
struct Screen {
    Gdi gdi;
    ImageTarget picture{FrameWidth, FrameHeight};
    DrawingSurface surface;

    Screen() { CreateSurface(gdi, surface, gdi.CreateWindowTarget(picture)); }
};

// The input as a file the readers open by name, without touching the disk: a link named
// input<extension> in a folder of its own, to a file in memory that each input overwrites.
// The name is what makes the viewer read a ....off file as OFF.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view extension);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // The file now holds exactly `data`; returns its path.
    const std::string& Hold(const std::uint8_t* data, std::size_t size);

private:
    int fd;
    std::string link;
};

// What "Старт" runs on the file at `path`, then the Up and Right keys and one tick with a
// frame drawn on `screen`. Returns the report of the Error that stopped it, if one did.
// Aborts when a brush or pen outlives its shape.
std::optional<std::string> StartAndTick(Screen& screen, const std::string& path);

} // namespace kyrolane::fuzzing

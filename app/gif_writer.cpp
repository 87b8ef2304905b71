#include "gif_writer.h"

#include "base/error.h"
#include "render/palette.h"

#include <gif_lib.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <new>

namespace kyrolane {

namespace {

constexpr Colour BackgroundFill{127, 127, 255};

std::array<Colour, GifColourCount> MakeColours() {
    std::array<Colour, GifColourCount> colours{};
    for (std::int16_t n = 0; n < 16; ++n) {
        colours[static_cast<std::size_t>(n)] = PaletteColour(n);
    }
    colours[GifBackgroundIndex] = BackgroundFill;
    return colours;
}

// giflib's output: appended to the writer's bytes. Nothing may be thrown through the C
// library, so running out of memory is a failed write that the library reports.
int Append(GifFileType* file, const GifByteType* data, int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(file->UserData);
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return length;
}

// The library's calls fail only when a write failed, and every write goes to memory.
void Check(int result) {
    if (result != GIF_OK) {
        throw std::bad_alloc();
    }
}

void PutLoopForever(GifFileType* file) {
    static constexpr char Application[] = "NETSCAPE2.0";
    // Sub-block 1: the loop count, 0 for ever, as a little-endian word.
    static constexpr GifByteType Loop[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(file, sizeof Application - 1, Application));
    Check(EGifPutExtensionBlock(file, sizeof Loop, Loop));
    Check(EGifPutExtensionTrailer(file));
}

} // namespace

const std::array<Colour, GifColourCount>& GifColours() {
    static const std::array<Colour, GifColourCount> colours = MakeColours();
    return colours;
}

void GifWriter::Closer::operator()(GifFileType* file) const {
    int error = 0;
    EGifCloseFile(file, &error);
}

GifWriter::GifWriter(int width, int height)
    : width(width), height(height),
      current(static_cast<std::size_t>(width) * height),
      previous(static_cast<std::size_t>(width) * height), line(static_cast<std::size_t>(width)) {
    assert(width > 0 && height > 0 && width <= 65535 && height <= 65535);
    int error = 0;
    file.reset(EGifOpen(&bytes, Append, &error));
    if (!file) {
        throw std::bad_alloc();
    }
    // The delays and the loop are GIF89 extensions.
    EGifSetGifVersion(file.get(), true);
    std::array<GifColorType, GifColourCount> table{};
    std::transform(GifColours().begin(), GifColours().end(), table.begin(),
                   [](Colour c) { return GifColorType{c.R, c.G, c.B}; });
    ColorMapObject* map = GifMakeMapObject(GifColourCount, table.data());
    if (map == nullptr) {
        throw std::bad_alloc();
    }
    const int result = EGifPutScreenDesc(file.get(), width, height, 8, GifBackgroundIndex, map);
    GifFreeMapObject(map);
    Check(result);
    PutLoopForever(file.get());
    lastPixel = PixelOf(GifColours()[0]);
}

GifWriter::~GifWriter() = default;

std::uint8_t GifWriter::IndexOf(std::uint32_t pixel, int x, int y) {
    const auto& colours = GifColours();
    for (int i = 0; i <= GifBackgroundIndex; ++i) {
        if (PixelOf(colours[static_cast<std::size_t>(i)]) == pixel) {
            return static_cast<std::uint8_t>(i);
        }
    }
    char detail[96];
    std::snprintf(detail, sizeof detail, "pixel (%d, %d) is #%06X, a colour the GIF does not have",
                  x, y, static_cast<unsigned>(pixel & 0xFFFFFFu));
    throw Error(ErrorKind::InvalidColour, detail);
}

// Faces are spans of one colour, so the table is searched only where the colour changes.
void GifWriter::MapFrame(std::span<const std::uint32_t* const> rows) {
    assert(static_cast<int>(rows.size()) == height);
    std::uint32_t last = lastPixel;
    std::uint8_t index = lastIndex;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = rows[static_cast<std::size_t>(y)];
        std::uint8_t* indices = current.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            if (pixel != last) {
                index = IndexOf(pixel, x, y);
                last = pixel;
            }
            indices[x] = index;
        }
    }
    lastPixel = last;
    lastIndex = index;
}

// The smallest rectangle that holds every pixel that differs from the frame before
// (half-open: Left + Width is the first column past it). A frame equal to the one before
// still needs an image to hold its delay, so it stores its top-left pixel, unchanged.
GifWriter::Rect GifWriter::Changed() const {
    int left = width;
    int right = 0;
    int top = height;
    int bottom = 0;
    for (int y = 0; y < height; ++y) {
        const auto* now = current.data() + static_cast<std::size_t>(y) * width;
        const auto* before = previous.data() + static_cast<std::size_t>(y) * width;
        const auto first = std::mismatch(now, now + width, before).first;
        if (first == now + width) {
            continue;
        }
        int last = width;
        while (now[last - 1] == before[last - 1]) {
            --last;
        }
        left = std::min(left, static_cast<int>(first - now));
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (top == height) {
        return {0, 0, 1, 1};
    }
    return {left, top, right - left, bottom - top};
}

void GifWriter::PutImage(const Rect& rect, bool first) {
    // Each frame stays for one tick and is then left in place, so that the next frame's
    // rectangle is drawn over it and its transparent pixels show it.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = GifFrameDelay;
    control.TransparentColor = first ? NO_TRANSPARENT_COLOR : GifUnchangedIndex;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(file.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                           extension));
    Check(EGifPutImageDesc(file.get(), rect.Left, rect.Top, rect.Width, rect.Height, false,
                           nullptr));
    for (int y = rect.Top; y < rect.Top + rect.Height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * width + rect.Left;
        const std::uint8_t* now = current.data() + start;
        const std::uint8_t* before = previous.data() + start;
        for (int x = 0; x < rect.Width; ++x) {
            line[static_cast<std::size_t>(x)] =
                first || now[x] != before[x] ? now[x] : std::uint8_t{GifUnchangedIndex};
        }
        Check(EGifPutLine(file.get(), line.data(), rect.Width));
    }
}

void GifWriter::AddFrame(std::span<const std::uint32_t* const> rows) {
    assert(file && !failed);
    try {
        MapFrame(rows);
        const bool first = frames == 0;
        PutImage(first ? Rect{0, 0, width, height} : Changed(), first);
    } catch (...) {
        failed = true;
        throw;
    }
    current.swap(previous);
    ++frames;
}

std::vector<std::uint8_t> GifWriter::Finish() {
    assert(file);
    int error = 0;
    // Closing writes the trailer and frees the library's state whatever the result.
    const int result = EGifCloseFile(file.release(), &error);
    Check(result);
    return std::move(bytes);
}

} // namespace kyrolane

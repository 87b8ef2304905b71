// The page's side of the viewer: one Viewer, its drawing layer and the 600 x 400 picture
// it paints into, behind a few C functions that the page's script calls. The page owns
// the clock and the controls; everything here runs the viewer's own steps, so a frame
// here is the frame the window and the command-line tool paint, pixel for pixel.
#include "app/error_words.h"
#include "app/library.h"
#include "app/solids.h"
#include "app/spin_recording.h"
#include "app/viewer.h"
#include "render/frame.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kyrolane::web {

// Where the page keeps the shipped solids and the files one opens oneself.
constexpr const char* SolidsFolder = "/solids";

// The library as the page lists it, one entry a line in the library's order, five fields
// apart by tabs: the family's title, the Russian and the English name, the catalogue
// numbers, and the entry's file, which the page fetches from its library folder.
std::string LibraryListing() {
    std::string listing;
    for (const LibraryEntry& entry : Library()) {
        listing += std::string(FamilyTitle(entry.Family)) + '\t' + std::string(entry.Russian) +
                   '\t' + std::string(entry.English) + '\t' + CatalogueNumbers(entry) + '\t' +
                   LibraryFileName(entry) + '\n';
    }
    return listing;
}

// Columns Left..Right-1 of rows Top..Bottom-1 of the picture.
constexpr PixelBox WholePicture{0, 0, FrameWidth, FrameHeight};

// The canvas's bytes, R, G, B, A, as a window of the drawing layer: the page's layer lays
// its colours in that order (Gdi::PixelOrder::Xbgr), so the block copy of a frame writes the
// canvas's own bytes, which the page puts as they are.
class CanvasPixels final : public PixelTarget {
public:
    CanvasPixels() : pixels(std::size_t{FrameWidth} * FrameHeight) {}

    int Width() const override { return FrameWidth; }
    int Height() const override { return FrameHeight; }
    std::uint32_t* Row(int y) override {
        return pixels.data() + static_cast<std::ptrdiff_t>(y) * FrameWidth;
    }
    const std::uint32_t* Data() const { return pixels.data(); }

private:
    std::vector<std::uint32_t> pixels;
};

// The viewer paints each frame into its back buffer and copies all of it to its picture;
// here that picture has no pixels, so the copy writes none, and the page copies from the
// back buffer only the box where the new frame differs from the one on the canvas:
// outside every face a solid's frame is the background, the same at every tick.
class Page {
public:
    Page() : gdi(Gdi::PixelOrder::Xbgr), viewerPicture(0, 0) {
        picture = gdi.CreateWindowTarget(viewerPicture);
        CreateSurface(gdi, surface, picture);
        canvasWindow = gdi.CreateWindowTarget(canvas);
        canvasDC = gdi.GetDC(canvasWindow);
        viewer.SetSolidsFolders({.Chosen = {}, .Installed = SolidsFolder});
        viewer.Choose(SolidNames[0]);
    }
    ~Page() {
        static_cast<void>(gdi.ReleaseDC(canvasWindow, canvasDC));
        gdi.DestroyWindowTarget(canvasWindow);
        ReleaseSurface(gdi, surface);
        gdi.DestroyWindowTarget(picture);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    Viewer& View() { return viewer; }

    // Runs a step; false with the error's words kept when it threw.
    template <typename Step> bool Run(Step step) {
        try {
            step();
            return true;
        } catch (const Error& e) {
            error = ErrorWords(e);
            return false;
        }
    }

    // A tick: -1 when it failed, 1 when it painted a new picture (now in Pixels, within
    // Changed), 0 when the picture stands as it was.
    int Tick() {
        const int changes = viewerPicture.Changes();
        if (!Run([this] { viewer.Tick(gdi, surface); })) {
            return -1;
        }
        if (viewerPicture.Changes() == changes) {
            return 0;
        }
        // What the frame painted over the background: the box its own block copy was told
        // (ShowFrame), its faces' corners' or its mesh's used vertices' box.
        const PixelBox drawn = surface.Shown;
        changed = Union(shown, drawn);
        shown = drawn;
        Show(changed);
        return 1;
    }

    bool RecordGif() {
        gif.clear();
        return Run([this] {
            gif = *RecordSpin(viewer, TurnFrames(viewer.RateX(), viewer.RateY()));
        });
    }

    const std::uint32_t* Pixels() const { return canvas.Data(); }
    const PixelBox& Changed() const { return changed; }
    const std::vector<std::uint8_t>& Gif() const { return gif; }
    const std::string& ErrorText() const { return error; }
    const std::string& LibraryText() const { return library; }

private:
    // The box of the back buffer copied onto the canvas.
    void Show(const PixelBox& box) {
        if (box.Empty()) {
            return;
        }
        [[maybe_unused]] const bool copied =
            gdi.BitBlt(canvasDC, box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top,
                       surface.BufferDC, box.Left, box.Top, SRCCOPY);
        assert(copied);
    }

    Viewer viewer;
    Gdi gdi;
    ImageTarget viewerPicture; // no pixels: what the viewer's own copy counts its frames by
    DrawingSurface surface;
    WindowHandle picture;
    CanvasPixels canvas;
    WindowHandle canvasWindow;
    DcHandle canvasDC;
    // Where the canvas may differ from the bare background: all of it until the first
    // frame is shown. What the last painted tick changed, which the page puts.
    PixelBox shown = WholePicture;
    PixelBox changed = WholePicture;
    std::vector<std::uint8_t> gif;
    std::string error;
    const std::string library = LibraryListing();
};

} // namespace kyrolane::web

using kyrolane::web::Page;
using kyrolane::PixelBox;

// The functions the page calls; a Page is made once and lives as long as the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE Page* kl_create() {
    return std::make_unique<Page>().release();
}

EMSCRIPTEN_KEEPALIVE int kl_solid_count() {
    return static_cast<int>(kyrolane::SolidNames.size());
}

EMSCRIPTEN_KEEPALIVE const char* kl_solid_name(int index) {
    return index >= 0 && index < kl_solid_count() ? kyrolane::SolidNames[static_cast<std::size_t>(index)] : "";
}

// The library's entries (LibraryListing).
EMSCRIPTEN_KEEPALIVE const char* kl_library_listing(Page* page) {
    return page->LibraryText().c_str();
}

EMSCRIPTEN_KEEPALIVE void kl_choose(Page* page, const char* entryText) {
    page->View().Choose(entryText);
}

EMSCRIPTEN_KEEPALIVE void kl_set_model_path(Page* page, const char* path) {
    page->View().SetModelPath(path);
}

// 1 when "Старт" succeeded; 0 with the error's words in kl_error.
EMSCRIPTEN_KEEPALIVE int kl_start(Page* page) {
    return page->Run([page] { page->View().Start(); }) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int kl_tick(Page* page) {
    return page->Tick();
}

// An arrow's key code (37 to 40); any other code does nothing, as in the window.
EMSCRIPTEN_KEEPALIVE void kl_key(Page* page, int keyCode) {
    const bool arrow = keyCode >= 37 && keyCode <= 40;
    page->View().KeyDown(arrow ? static_cast<kyrolane::ArrowKey>(keyCode) : kyrolane::ArrowKey::Other);
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* kl_pixels(Page* page) {
    return page->Pixels();
}

// Four 32-bit words, left, top, right and bottom, of what the last painted tick changed, at a place that
// stays while the page lives: the canvas needs no more than that box put.
static_assert(sizeof(PixelBox) == 16 && sizeof(PixelBox::Left) == 4);
EMSCRIPTEN_KEEPALIVE const PixelBox* kl_changed(Page* page) {
    return &page->Changed();
}

// Whether a scene is on show, which saving needs.
EMSCRIPTEN_KEEPALIVE int kl_started(Page* page) {
    return page->View().ShownModelPath().empty() ? 0 : 1;
}

// The file the scene on show was read from, which names what is saved of it.
EMSCRIPTEN_KEEPALIVE const char* kl_shown_path(Page* page) {
    return page->View().ShownModelPath().c_str();
}

// The spin of the scene on show, a full turn, as `kyrolane-cli animate` records it: 1 with
// the bytes in kl_gif / kl_gif_size, 0 with the error's words in kl_error.
EMSCRIPTEN_KEEPALIVE int kl_record_gif(Page* page) {
    return page->RecordGif() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kl_gif(Page* page) {
    return page->Gif().data();
}

EMSCRIPTEN_KEEPALIVE int kl_gif_size(Page* page) {
    return static_cast<int>(page->Gif().size());
}

EMSCRIPTEN_KEEPALIVE const char* kl_error(Page* page) {
    return page->ErrorText().c_str();
}

} // extern "C"

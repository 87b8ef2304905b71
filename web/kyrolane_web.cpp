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
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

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

class Page {
public:
    Page() : frame(FrameWidth, FrameHeight), rgba(std::size_t{FrameWidth} * FrameHeight) {
        picture = gdi.CreateWindowTarget(frame);
        CreateSurface(gdi, surface, picture);
        viewer.SetSolidsFolders({.Chosen = {}, .Installed = SolidsFolder});
        viewer.Choose(SolidNames[0]);
    }
    ~Page() {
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

    // A tick: -1 when it failed, 1 when it painted a new picture (now in Pixels), 0 when
    // the picture stands as it was.
    int Tick() {
        const int changes = frame.Changes();
        if (!Run([this] { viewer.Tick(gdi, surface); })) {
            return -1;
        }
        if (frame.Changes() == changes) {
            return 0;
        }
        ToRgba();
        return 1;
    }

    bool RecordGif() {
        gif.clear();
        return Run([this] {
            gif = *RecordSpin(viewer, TurnFrames(viewer.RateX(), viewer.RateY()));
        });
    }

    const std::vector<std::uint32_t>& Pixels() const { return rgba; }
    const std::vector<std::uint8_t>& Gif() const { return gif; }
    const std::string& ErrorText() const { return error; }
    const std::string& LibraryText() const { return library; }

private:
    // The canvas's ImageData is R, G, B, A bytes, which a little-endian word holds as
    // 0xAABBGGRR; ours are 0xFFRRGGBB: red and blue change places. The plain loop,
    //     out[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    // is the fallback; with SIMD one byte shuffle turns four pixels at once (a row is
    // 600 pixels, a whole number of fours).
    void ToRgba() {
        static_assert(FrameWidth % 4 == 0);
        std::uint32_t* out = rgba.data();
        for (int y = 0; y < FrameHeight; ++y, out += FrameWidth) {
            const std::uint32_t* row = frame.Row(y);
#if defined(__wasm_simd128__)
            for (int x = 0; x < FrameWidth; x += 4) {
                const v128_t p = wasm_v128_load(row + x);
                wasm_v128_store(out + x, wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8,
                                                            11, 14, 13, 12, 15));
            }
#else
            for (int x = 0; x < FrameWidth; ++x) {
                const std::uint32_t p = row[x];
                out[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
#endif
        }
    }

    Viewer viewer;
    Gdi gdi;
    ImageTarget frame;
    DrawingSurface surface;
    WindowHandle picture;
    std::vector<std::uint32_t> rgba; // the canvas's bytes: R, G, B, A
    std::vector<std::uint8_t> gif;
    std::string error;
    const std::string library = LibraryListing();
};

} // namespace kyrolane::web

using kyrolane::web::Page;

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
    return page->Pixels().data();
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

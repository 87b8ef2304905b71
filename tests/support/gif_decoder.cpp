#include "gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kyrolane::testing {

namespace {

struct Reader {
    const std::vector<std::uint8_t>* Bytes;
    std::size_t At = 0;
};

int Read(GifFileType* file, GifByteType* out, int length) {
    auto* reader = static_cast<Reader*>(file->UserData);
    const std::size_t n =
        std::min(static_cast<std::size_t>(length), reader->Bytes->size() - reader->At);
    std::memcpy(out, reader->Bytes->data() + reader->At, n);
    reader->At += n;
    return static_cast<int>(n);
}

std::uint32_t Pixel(const GifColorType& c) {
    return 0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
}

int LoopCount(const GifFileType& gif) {
    for (int i = 0; i < gif.ImageCount; ++i) {
        const SavedImage& image = gif.SavedImages[i];
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
                data.Bytes[0] == 1) {
                return data.Bytes[1] | (data.Bytes[2] << 8);
            }
        }
    }
    return -1;
}

void Draw(const GifFileType& gif, int index, std::vector<std::uint32_t>& screen, GifFrame& frame) {
    const SavedImage& image = gif.SavedImages[index];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif.SColorMap;
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            const int sx = frame.Left + x;
            const int sy = frame.Top + y;
            const int colour = image.RasterBits[y * frame.Width + x];
            if (colour == frame.Transparent || sx >= gif.SWidth || sy >= gif.SHeight) {
                continue;
            }
            screen[static_cast<std::size_t>(sy) * gif.SWidth + sx] =
                colour < map->ColorCount ? Pixel(map->Colors[colour]) : 0;
        }
    }
}

} // namespace

DecodedGif DecodeGif(const std::vector<std::uint8_t>& bytes) {
    DecodedGif out;
    Reader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, Read, &error);
    if (gif == nullptr) {
        out.Error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        out.Error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    // The stamp as written (the library's own answer depends on what it has read).
    out.Version.assign(bytes.begin(), bytes.begin() + 6);
    out.Width = gif->SWidth;
    out.Height = gif->SHeight;
    out.BackgroundIndex = gif->SBackGroundColor;
    if (gif->SColorMap != nullptr) {
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            out.GlobalColours.push_back(Pixel(gif->SColorMap->Colors[i]));
        }
    }
    out.Loops = LoopCount(*gif);
    const std::uint32_t background =
        out.BackgroundIndex < static_cast<int>(out.GlobalColours.size())
            ? out.GlobalColours[static_cast<std::size_t>(out.BackgroundIndex)]
            : 0;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(out.Width) * out.Height, background);
    for (int i = 0; i < gif->ImageCount; ++i) {
        GifFrame frame;
        const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
        frame.Left = desc.Left;
        frame.Top = desc.Top;
        frame.Width = desc.Width;
        frame.Height = desc.Height;
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            frame.Delay = control.DelayTime;
            frame.Disposal = control.DisposalMode;
            frame.Transparent = control.TransparentColor;
        }
        const std::vector<std::uint32_t> before = screen;
        Draw(*gif, i, screen, frame);
        frame.Picture = screen;
        if (frame.Disposal == DISPOSE_BACKGROUND || frame.Disposal == DISPOSE_PREVIOUS) {
            for (int y = frame.Top; y < std::min(frame.Top + frame.Height, out.Height); ++y) {
                for (int x = frame.Left; x < std::min(frame.Left + frame.Width, out.Width); ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * out.Width + x;
                    screen[at] = frame.Disposal == DISPOSE_BACKGROUND ? background : before[at];
                }
            }
        }
        out.Frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &error);
    return out;
}

DecodedGif DecodeGifFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        DecodedGif out;
        out.Error = "cannot open " + path;
        return out;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return DecodeGif(bytes);
}

} // namespace kyrolane::testing

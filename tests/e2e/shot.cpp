// kyrolane-shot: screenshots of a real X display and pixel-exact comparisons, for the
// end-to-end test and the scripts that take pictures of the viewer.
//
//   kyrolane-shot grab X Y W H OUT.png      a W x H area of the screen at (X, Y)
//   kyrolane-shot same A.png B.png [DIFF.png]
//       exit 0 when the pictures are equal where they overlap from the top-left corner
//       (B may be the larger, as a whole frame is against the picture box's client
//       area), 1 otherwise, writing a diff picture (differing pixels red) if asked.
//   kyrolane-shot gif-frame A.gif K OUT.png
//       frame K (from 1) of the animation as giflib decodes and draws it
//   kyrolane-shot gif-frames A.gif          prints how many frames the animation has
//   kyrolane-shot gif-same A.gif B.gif SKIP
//       exit 0 when A's frames are B's frames SKIP + 1 on and B has no more, 1 otherwise

#include "tests/support/gif_decoder.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Grab(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: kyrolane-shot grab X Y W H OUT.png\n");
        return 2;
    }
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "kyrolane-shot: no screen\n");
        return 2;
    }
    const QPixmap shot = screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]),
                                            std::atoi(argv[4]), std::atoi(argv[5]));
    if (!shot.toImage().convertToFormat(QImage::Format_RGB888).save(argv[6], "PNG")) {
        std::fprintf(stderr, "kyrolane-shot: cannot write %s\n", argv[6]);
        return 2;
    }
    return 0;
}

int Same(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: kyrolane-shot same A.png B.png [DIFF.png]\n");
        return 2;
    }
    const QImage a = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(argv[3]).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull() || b.width() < a.width() || b.height() < a.height()) {
        std::fprintf(stderr, "kyrolane-shot: cannot compare %s (%dx%d) with %s (%dx%d)\n", argv[2],
                     a.width(), a.height(), argv[3], b.width(), b.height());
        return 2;
    }
    QImage diff = a.copy();
    long differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool same = a.pixel(x, y) == b.pixel(x, y);
            differ += same ? 0 : 1;
            diff.setPixel(x, y, same ? (a.pixel(x, y) & 0xFF3F3F3Fu) : 0xFFFF0000u);
        }
    }
    if (differ != 0) {
        std::printf("%ld of %d pixels differ\n", differ, a.width() * a.height());
        if (argc == 5) {
            diff.save(argv[4], "PNG");
        }
        return 1;
    }
    return 0;
}

int GifFrame(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: kyrolane-shot gif-frame A.gif K OUT.png\n");
        return 2;
    }
    const auto gif = kyrolane::testing::DecodeGifFile(argv[2]);
    const int k = std::atoi(argv[3]);
    if (!gif.Error.empty() || k < 1 || k > static_cast<int>(gif.Frames.size())) {
        std::fprintf(stderr, "kyrolane-shot: %s has no frame %s (%s, %zu frames)\n", argv[2],
                     argv[3], gif.Error.c_str(), gif.Frames.size());
        return 2;
    }
    const auto& pixels = gif.Frames[static_cast<std::size_t>(k - 1)].Picture;
    QImage image(gif.Width, gif.Height, QImage::Format_RGB32);
    for (int y = 0; y < gif.Height; ++y) {
        std::copy_n(pixels.data() + static_cast<std::size_t>(y) * gif.Width, gif.Width,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    }
    return image.convertToFormat(QImage::Format_RGB888).save(argv[4], "PNG") ? 0 : 2;
}

int GifFrames(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kyrolane-shot gif-frames A.gif\n");
        return 2;
    }
    const auto gif = kyrolane::testing::DecodeGifFile(argv[2]);
    if (!gif.Error.empty()) {
        std::fprintf(stderr, "kyrolane-shot: cannot read %s: %s\n", argv[2], gif.Error.c_str());
        return 2;
    }
    std::printf("%zu\n", gif.Frames.size());
    return 0;
}

int GifSame(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: kyrolane-shot gif-same A.gif B.gif SKIP\n");
        return 2;
    }
    const auto a = kyrolane::testing::DecodeGifFile(argv[2]);
    const auto b = kyrolane::testing::DecodeGifFile(argv[3]);
    const std::size_t skip = static_cast<std::size_t>(std::atoi(argv[4]));
    if (!a.Error.empty() || !b.Error.empty()) {
        std::fprintf(stderr, "kyrolane-shot: cannot read %s or %s\n", argv[2], argv[3]);
        return 2;
    }
    if (a.Width != b.Width || a.Height != b.Height || b.Frames.size() != skip + a.Frames.size()) {
        std::printf("%zu frames of %dx%d against %zu frames of %dx%d after %zu\n", a.Frames.size(),
                    a.Width, a.Height, b.Frames.size(), b.Width, b.Height, skip);
        return 1;
    }
    for (std::size_t k = 0; k < a.Frames.size(); ++k) {
        if (a.Frames[k].Picture != b.Frames[skip + k].Picture) {
            std::printf("frame %zu differs\n", k + 1);
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "grab") {
        return Grab(argc, argv);
    }
    if (command == "same") {
        return Same(argc, argv);
    }
    if (command == "gif-frame") {
        return GifFrame(argc, argv);
    }
    if (command == "gif-frames") {
        return GifFrames(argc, argv);
    }
    if (command == "gif-same") {
        return GifSame(argc, argv);
    }
    std::fprintf(stderr, "usage: kyrolane-shot grab X Y W H OUT.png | same A.png B.png [DIFF.png]"
                         " | gif-frame A.gif K OUT.png | gif-frames A.gif | gif-same A.gif B.gif SKIP\n");
    return 2;
}

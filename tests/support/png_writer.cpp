#include "png_writer.h"

#if KYROLANE_PNG_WITH_QT
#include <QImage>
#include <QString>
#else
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>
#endif

namespace kyrolane::testing {

#if KYROLANE_PNG_WITH_QT

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels,
              int stride) {
    // 0xFFRRGGBB rows are QImage's RGB32 layout; the image only borrows them.
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height,
                       static_cast<qsizetype>(stride) * 4, QImage::Format_RGB32);
    return image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "PNG");
}

#else

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels,
              int stride) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA; // 0xFFRRGGBB in memory on a little-endian machine
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels,
                                                 stride * 4, nullptr) != 0;
    png_image_free(&image);
    return written;
}

#endif

} // namespace kyrolane::testing

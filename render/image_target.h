#pragma once

#include "gdi.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kyrolane {

// A plain image that owns its pixels: the window target of tests and of the command-line
// tool. The pixels are allocated once, when it is made.
class ImageTarget final : public PixelTarget {
public:
    ImageTarget(int width, int height, std::uint32_t fill = PixelOf({0, 0, 0}))
        : width(std::max(width, 0)), height(std::max(height, 0)),
          pixels(static_cast<std::size_t>(this->width) * this->height, fill) {}

    int Width() const override { return width; }
    int Height() const override { return height; }
    std::uint32_t* Row(int y) override {
        assert(y >= 0 && y < height);
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }
    const std::uint32_t* Row(int y) const { return const_cast<ImageTarget*>(this)->Row(y); }
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, std::uint32_t pixel) { Row(y)[x] = pixel; }
    void Fill(std::uint32_t pixel) { std::fill(pixels.begin(), pixels.end(), pixel); }

    void Changed() override { ++changes; }
    // How many block copies have reported a change.
    int Changes() const { return changes; }

    // Equal pixels; the change count is not part of the picture.
    friend bool operator==(const ImageTarget& a, const ImageTarget& b) {
        return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
    }

private:
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    int changes = 0;
};

} // namespace kyrolane

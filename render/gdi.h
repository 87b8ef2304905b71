#pragma once

// A small drawing layer with the classic drawing-context calls: window and memory
// contexts, bitmaps, solid brushes and 1-pixel pens, Rectangle, Polygon and a plain
// block copy. Objects are small typed handles into fixed tables held by one Gdi object;
// making a brush or a pen takes no heap. Pixels are written exactly as the classic
// calls paint them (see rasterizer.h for the rules).

#include <cstdint>

namespace kyrolane {

struct Colour {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend bool operator==(const Colour&, const Colour&) = default;
};

// 0xFFRRGGBB, the layout of a 32-bit RGB image row.
constexpr std::uint32_t PixelOf(Colour c) {
    return 0xFF000000u | (std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B;
}
constexpr Colour ColourOf(std::uint32_t pixel) {
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// Handles: 0 is "none"; any other value names a live slot of its table. Each kind of
// object has a handle type of its own, so that one cannot be passed for another.
template <typename Kind> struct Handle {
    std::uint16_t Id = 0;
    friend bool operator==(Handle, Handle) = default;
};
using WindowHandle = Handle<struct WindowTag>;
using DcHandle = Handle<struct DcTag>;
using BitmapHandle = Handle<struct BitmapTag>;
using BrushHandle = Handle<struct BrushTag>;
using PenHandle = Handle<struct PenTag>;

enum class ObjectKind : std::uint8_t { None, Bitmap, Brush, Pen };

// Any selectable object: what SelectObject takes and gives back, and DeleteObject frees.
struct ObjectHandle {
    ObjectKind Kind = ObjectKind::None;
    std::uint16_t Id = 0;

    ObjectHandle() = default;
    ObjectHandle(BitmapHandle h) : Kind(h.Id ? ObjectKind::Bitmap : ObjectKind::None), Id(h.Id) {}
    ObjectHandle(BrushHandle h) : Kind(h.Id ? ObjectKind::Brush : ObjectKind::None), Id(h.Id) {}
    ObjectHandle(PenHandle h) : Kind(h.Id ? ObjectKind::Pen : ObjectKind::None), Id(h.Id) {}
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

// The objects that every drawing context starts with, and the null brush and pen that
// paint nothing. They belong to the layer: never counted as live, never deleted.
enum class StockObject : std::uint8_t { WhiteBrush, NullBrush, BlackPen, NullPen };

inline constexpr int PS_SOLID = 0;
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// The pixels a window context draws into: the picture box's client image in the viewer,
// a plain image in tests and in the command-line tool. Rows of 32-bit 0xFFRRGGBB pixels.
class PixelTarget {
public:
    virtual ~PixelTarget() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual std::uint32_t* Row(int y) = 0;
    // Called once after a block copy has changed the pixels (the toolkit repaints).
    virtual void Changed() {}
};

class Gdi; // defined in gdi_layer.h

} // namespace kyrolane

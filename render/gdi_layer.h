#pragma once

#include "render/gdi.h"

#include <cstdint>
#include <memory>

namespace kyrolane {

// The drawing layer: fixed tables of windows, contexts, bitmaps, brushes and pens, and
// the calls that use them. One object holds all of it (no global state); the viewer's
// window owns one, a test or the command-line tool makes its own.
class Gdi {
public:
    // How a brush's or a pen's colour is laid in a pixel's 32 bits: 0xFFRRGGBB, as the
    // desktop's images hold it, or with red and blue changed places, 0xFFBBGGRR, which
    // a little-endian machine stores as the bytes R, G, B, A of a web canvas's ImageData,
    // so that a frame copied to a canvas needs no pass of its own to turn it.
    enum class PixelOrder { Xrgb, Xbgr };

    // Every call that can fail says so in its result (false, 0 or an empty handle) and
    // changes nothing then: a handle that names no live object, a full table, a bitmap
    // too large.
    explicit Gdi(PixelOrder order = PixelOrder::Xrgb);
    ~Gdi();
    Gdi(const Gdi&) = delete;
    Gdi& operator=(const Gdi&) = delete;

    // Binds a window handle to the pixels that the toolkit provides for it.
    [[nodiscard]] WindowHandle CreateWindowTarget(PixelTarget& target);
    void DestroyWindowTarget(WindowHandle window);

    [[nodiscard]] DcHandle GetDC(WindowHandle window);
    [[nodiscard]] int ReleaseDC(WindowHandle window, DcHandle dc);
    [[nodiscard]] DcHandle CreateCompatibleDC(DcHandle dc);
    [[nodiscard]] bool DeleteDC(DcHandle dc);
    [[nodiscard]] BitmapHandle CreateCompatibleBitmap(DcHandle dc, int width, int height);
    [[nodiscard]] ObjectHandle SelectObject(DcHandle dc, ObjectHandle object);
    [[nodiscard]] BrushHandle CreateSolidBrush(Colour colour);
    [[nodiscard]] PenHandle CreatePen(int style, int width, Colour colour);
    ObjectHandle GetStockObject(StockObject object) const;
    [[nodiscard]] bool DeleteObject(ObjectHandle object);
    [[nodiscard]] bool Rectangle(DcHandle dc, int left, int top, int right, int bottom);
    [[nodiscard]] bool Polygon(DcHandle dc, const Point* points, int count);
    [[nodiscard]] bool BitBlt(DcHandle dest, int x, int y, int width, int height, DcHandle source,
                              int sx, int sy, std::uint32_t rop);

    // Live objects of each kind, so that tests can see leaks; stock objects do not count.
    int LiveObjects(ObjectKind kind) const;
    int LiveDCs() const;
    // The most objects of the kind that were alive at once since the layer was made or
    // the peaks were last reset.
    int PeakLiveObjects(ObjectKind kind) const;
    void ResetPeaks();
    // The pixels of a bitmap, row by row (for tests and the command-line tool): the row as
    // it is at the call. What is drawn afterwards may be kept rather than written, so a
    // row is asked for again to see it.
    const std::uint32_t* BitmapRow(BitmapHandle bitmap, int y) const;

    // Room in the tables, stock objects not included: a call that would need one more slot
    // fails and makes nothing.
    static constexpr int MaxWindows = 8;
    static constexpr int MaxDCs = 16;
    static constexpr int MaxBitmaps = 16;
    static constexpr int MaxBrushes = 16;
    static constexpr int MaxPens = 16;
    // The largest bitmap side.
    static constexpr int MaxBitmapSide = 8192;

private:
    // The tables and the slots they hold (gdi_layer.cpp), made with the layer.
    struct Tables;
    std::unique_ptr<Tables> tables;
};

} // namespace kyrolane

#include "gdi_layer.h"

#include "detail/canvas.h"
#include "detail/deferred_bitmap.h"
#include "detail/handle_table.h"
#include "detail/rasterizer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <optional>

namespace kyrolane {

namespace {

// Moves the selection of a bitmap, brush or pen in one context from `current` to `wanted`.
template <typename Table>
bool Reselect(Table& table, std::uint16_t& current, std::uint16_t wanted) {
    auto* next = table.Find(wanted);
    if (next == nullptr) {
        return false;
    }
    --table.Find(current)->Selections;
    ++next->Selections;
    current = wanted;
    return true;
}

// The part of a block copy's row or column range that lies inside both the destination
// and the source, as offsets into the block.
detail::BlockRange Inside(std::int64_t to, std::int64_t from, std::int64_t length,
                          std::int64_t toLimit, std::int64_t fromLimit) {
    return {std::max({std::int64_t{0}, -to, -from}),
            std::min({length, toLimit - to, fromLimit - from})};
}

// The destination's pixels that a block copy writes: inside it, so they fit its sides.
Rect WrittenBy(const detail::Block& block) {
    if (block.Cols.First >= block.Cols.End || block.Rows.First >= block.Rows.End) {
        return {};
    }
    return {static_cast<std::int32_t>(block.X + block.Cols.First),
            static_cast<std::int32_t>(block.Y + block.Rows.First),
            static_cast<std::int32_t>(block.X + block.Cols.End),
            static_cast<std::int32_t>(block.Y + block.Rows.End)};
}

} // namespace

// The slots of the objects and the tables that hold them. A handle is checked here, and
// what a drawing call does with a bitmap is the deferred bitmap's (deferred_bitmap.h).
struct Gdi::Tables {
    struct WindowSlot {
        PixelTarget* Target = nullptr;
    };
    // A window context draws into its window's target; a memory context into the bitmap
    // selected into it.
    struct DcSlot {
        std::uint16_t Window = 0;
        std::uint16_t Bitmap = 0;
        std::uint16_t Brush = 0;
        std::uint16_t Pen = 0;
    };
    // A stock object belongs to the layer: never counted as live, never deleted.
    struct BitmapSlot {
        detail::DeferredBitmap Pixels;
        int Selections = 0;
        bool Stock = false;
    };
    // A pen or a brush: the pixel it paints, none for the null ones.
    struct ToolSlot {
        std::optional<std::uint32_t> Pixel;
        int Selections = 0;
        bool Stock = false;
    };

    static constexpr int StockBitmaps = 1;
    static constexpr int StockBrushes = 2;
    static constexpr int StockPens = 2;

    DcHandle AddDc(DcSlot dc) {
        const std::uint16_t id = dcs.Add(dc);
        if (id != 0) {
            CountSelections(dc, 1);
        }
        return DcHandle{id};
    }
    // The objects selected into a context counted in (by 1) or out (by -1).
    void CountSelections(const DcSlot& dc, int by) {
        if (dc.Bitmap != 0) {
            bitmaps.Find(dc.Bitmap)->Selections += by;
        }
        brushes.Find(dc.Brush)->Selections += by;
        pens.Find(dc.Pen)->Selections += by;
    }

    // The bitmap that a memory context draws into, null for a window context. A memory
    // context always has a live bitmap: a selected bitmap cannot be deleted.
    detail::DeferredBitmap* BitmapOf(const DcSlot& dc) {
        return dc.Window != 0 ? nullptr : &bitmaps.Find(dc.Bitmap)->Pixels;
    }
    // A window's contexts end with the window, so a window context's target is live too.
    detail::Canvas CanvasOf(const DcSlot& dc) {
        if (dc.Window != 0) {
            return detail::Canvas(*windows.Find(dc.Window)->Target);
        }
        return bitmaps.Find(dc.Bitmap)->Pixels.Pixels();
    }
    ShapeStyle StyleOf(const DcSlot& dc) const {
        return ShapeStyle{brushes.Find(dc.Brush)->Pixel, pens.Find(dc.Pen)->Pixel};
    }

    // f(table, stock objects in it) for the table of the kind; `none` for no kind.
    template <typename Result, typename F> Result ByKind(ObjectKind kind, Result none, F&& f) {
        switch (kind) {
        case ObjectKind::Bitmap:
            return f(bitmaps, StockBitmaps);
        case ObjectKind::Brush:
            return f(brushes, StockBrushes);
        case ObjectKind::Pen:
            return f(pens, StockPens);
        case ObjectKind::None:
            break;
        }
        return none;
    }
    int Live(ObjectKind kind) {
        return ByKind(kind, 0, [](const auto& table, int stock) { return table.Live() - stock; });
    }
    // The peak of live objects of the kind just made.
    void NotePeaks(ObjectKind kind) {
        int& peak = peaks[static_cast<std::size_t>(kind)];
        peak = std::max(peak, Live(kind));
    }

    detail::HandleTable<WindowSlot, MaxWindows> windows;
    detail::HandleTable<DcSlot, MaxDCs> dcs;
    detail::HandleTable<BitmapSlot, MaxBitmaps + StockBitmaps> bitmaps;
    detail::HandleTable<ToolSlot, MaxBrushes + StockBrushes> brushes;
    detail::HandleTable<ToolSlot, MaxPens + StockPens> pens;
    std::uint16_t stockBitmap = 0;
    std::uint16_t whiteBrush = 0;
    std::uint16_t blackPen = 0;
    // The stock objects in the order of StockObject.
    std::array<ObjectHandle, 4> stock{};
    // The peaks of live objects, by kind.
    std::array<int, 4> peaks{};
    Gdi::PixelOrder order = Gdi::PixelOrder::Xrgb;

    // Every pixel that a shape paints is a brush's or a pen's, made here.
    std::uint32_t PixelIn(Colour c) const {
        return PixelOf(order == Gdi::PixelOrder::Xrgb ? c : Colour{c.B, c.G, c.R});
    }
};

// A fresh memory context holds a 1 x 1 bitmap, a white brush and a black pen, as the
// classic calls have it, so that what SelectObject displaces can always be put back.
Gdi::Gdi(PixelOrder order) : tables(std::make_unique<Tables>()) {
    Tables& t = *tables;
    t.order = order;
    t.stockBitmap = t.bitmaps.Add(Tables::BitmapSlot{detail::DeferredBitmap(1, 1), 0, true});
    t.whiteBrush = t.brushes.Add(Tables::ToolSlot{PixelOf({255, 255, 255}), 0, true});
    const BrushHandle nullBrush{t.brushes.Add(Tables::ToolSlot{std::nullopt, 0, true})};
    t.blackPen = t.pens.Add(Tables::ToolSlot{PixelOf({0, 0, 0}), 0, true});
    const PenHandle nullPen{t.pens.Add(Tables::ToolSlot{std::nullopt, 0, true})};
    t.stock = {BrushHandle{t.whiteBrush}, nullBrush, PenHandle{t.blackPen}, nullPen};
}

Gdi::~Gdi() = default;

WindowHandle Gdi::CreateWindowTarget(PixelTarget& target) {
    return WindowHandle{tables->windows.Add(Tables::WindowSlot{&target})};
}

// The window's contexts end with it, so that none is left drawing into pixels that the
// toolkit has taken back.
void Gdi::DestroyWindowTarget(WindowHandle window) {
    Tables& t = *tables;
    if (t.windows.Find(window.Id) == nullptr) {
        return;
    }
    t.dcs.ForEach([&](std::uint16_t id, const Tables::DcSlot& dc) {
        if (dc.Window == window.Id) {
            t.CountSelections(dc, -1);
            t.dcs.Remove(id);
        }
    });
    t.windows.Remove(window.Id);
}

DcHandle Gdi::GetDC(WindowHandle window) {
    if (tables->windows.Find(window.Id) == nullptr) {
        return {};
    }
    return tables->AddDc(Tables::DcSlot{window.Id, 0, tables->whiteBrush, tables->blackPen});
}

int Gdi::ReleaseDC(WindowHandle window, DcHandle dc) {
    const Tables::DcSlot* slot = tables->dcs.Find(dc.Id);
    if (slot == nullptr || slot->Window == 0 || slot->Window != window.Id) {
        return 0;
    }
    tables->CountSelections(*slot, -1);
    tables->dcs.Remove(dc.Id);
    return 1;
}

DcHandle Gdi::CreateCompatibleDC(DcHandle dc) {
    if (dc.Id != 0 && tables->dcs.Find(dc.Id) == nullptr) {
        return {};
    }
    return tables->AddDc(
        Tables::DcSlot{0, tables->stockBitmap, tables->whiteBrush, tables->blackPen});
}

bool Gdi::DeleteDC(DcHandle dc) {
    const Tables::DcSlot* slot = tables->dcs.Find(dc.Id);
    if (slot == nullptr || slot->Window != 0) {
        return false;
    }
    tables->CountSelections(*slot, -1);
    return tables->dcs.Remove(dc.Id);
}

// Every bitmap has the one pixel format, so "compatible" asks only for a live context.
BitmapHandle Gdi::CreateCompatibleBitmap(DcHandle dc, int width, int height) {
    Tables& t = *tables;
    if (t.dcs.Find(dc.Id) == nullptr || width < 1 || height < 1 || width > MaxBitmapSide ||
        height > MaxBitmapSide) {
        return {};
    }
    const std::uint16_t id = t.bitmaps.Add(Tables::BitmapSlot{});
    if (id != 0) {
        t.bitmaps.Find(id)->Pixels = detail::DeferredBitmap(width, height);
        t.NotePeaks(ObjectKind::Bitmap);
    }
    return BitmapHandle{id};
}

ObjectHandle Gdi::SelectObject(DcHandle dc, ObjectHandle object) {
    Tables& t = *tables;
    Tables::DcSlot* slot = t.dcs.Find(dc.Id);
    if (slot == nullptr) {
        return {};
    }
    switch (object.Kind) {
    case ObjectKind::Bitmap: {
        const Tables::BitmapSlot* next = t.bitmaps.Find(object.Id);
        // A window context draws into its window, and a bitmap but the stock one is in one
        // context at most.
        if (slot->Window != 0 || (next != nullptr && object.Id != slot->Bitmap &&
                                  next->Selections > 0 && !next->Stock)) {
            return {};
        }
        const BitmapHandle old{slot->Bitmap};
        return Reselect(t.bitmaps, slot->Bitmap, object.Id) ? ObjectHandle(old) : ObjectHandle{};
    }
    case ObjectKind::Brush: {
        const BrushHandle old{slot->Brush};
        return Reselect(t.brushes, slot->Brush, object.Id) ? ObjectHandle(old) : ObjectHandle{};
    }
    case ObjectKind::Pen: {
        const PenHandle old{slot->Pen};
        return Reselect(t.pens, slot->Pen, object.Id) ? ObjectHandle(old) : ObjectHandle{};
    }
    case ObjectKind::None:
        break;
    }
    return {};
}

BrushHandle Gdi::CreateSolidBrush(Colour colour) {
    const BrushHandle brush{tables->brushes.Add(Tables::ToolSlot{tables->PixelIn(colour), 0})};
    tables->NotePeaks(ObjectKind::Brush);
    return brush;
}

// Width 0 is the classic spelling of the one-pixel pen; wider or styled pens are not made.
PenHandle Gdi::CreatePen(int style, int width, Colour colour) {
    if (style != PS_SOLID || width < 0 || width > 1) {
        return {};
    }
    const PenHandle pen{tables->pens.Add(Tables::ToolSlot{tables->PixelIn(colour), 0})};
    tables->NotePeaks(ObjectKind::Pen);
    return pen;
}

ObjectHandle Gdi::GetStockObject(StockObject object) const {
    return tables->stock[static_cast<std::size_t>(object)];
}

// An object still selected into a context is refused: the context would be left with
// nothing to draw with.
bool Gdi::DeleteObject(ObjectHandle object) {
    return tables->ByKind(object.Kind, false, [&](auto& table, int) {
        const auto* slot = table.Find(object.Id);
        return slot != nullptr && !slot->Stock && slot->Selections == 0 && table.Remove(object.Id);
    });
}

bool Gdi::Rectangle(DcHandle dc, int left, int top, int right, int bottom) {
    const Tables::DcSlot* slot = tables->dcs.Find(dc.Id);
    if (slot == nullptr) {
        return false;
    }
    const ShapeStyle style = tables->StyleOf(*slot);
    if (detail::DeferredBitmap* bitmap = tables->BitmapOf(*slot)) {
        bitmap->Rectangle(left, top, right, bottom, style);
    } else {
        PaintRectangle(tables->CanvasOf(*slot), left, top, right, bottom, style);
    }
    return true;
}

bool Gdi::Polygon(DcHandle dc, const Point* points, int count) {
    const Tables::DcSlot* slot = tables->dcs.Find(dc.Id);
    if (slot == nullptr || points == nullptr || count < 2 || count > MaxPolygonPoints) {
        return false;
    }
    const ShapeStyle style = tables->StyleOf(*slot);
    if (detail::DeferredBitmap* bitmap = tables->BitmapOf(*slot)) {
        bitmap->Polygon(points, count, style);
    } else {
        PaintPolygon(tables->CanvasOf(*slot), points, count, style);
    }
    return true;
}

bool Gdi::BitBlt(DcHandle dest, int x, int y, int width, int height, DcHandle source, int sx,
                 int sy, std::uint32_t rop) {
    Tables& t = *tables;
    const Tables::DcSlot* to = t.dcs.Find(dest.Id);
    const Tables::DcSlot* from = t.dcs.Find(source.Id);
    if (to == nullptr || from == nullptr || rop != SRCCOPY || width < 0 || height < 0) {
        return false;
    }
    detail::DeferredBitmap* const target = t.BitmapOf(*to);
    detail::DeferredBitmap* const origin = t.BitmapOf(*from);
    const detail::Canvas toCanvas = t.CanvasOf(*to);
    const detail::Canvas fromCanvas = t.CanvasOf(*from);
    const detail::Block block{x,
                              y,
                              sx,
                              sy,
                              Inside(y, sy, height, toCanvas.Height(), fromCanvas.Height()),
                              Inside(x, sx, width, toCanvas.Width(), fromCanvas.Width())};
    if (block.Cols.First < block.Cols.End && block.Rows.First < block.Rows.End) {
        // A bitmap copied into, and one copied from into another bitmap, have their faces
        // written out; a copy to a window lays them over the rows it copies.
        if (target != nullptr) {
            target->PrepareCopyInto(block, target == origin);
            if (origin != nullptr && origin != target) {
                origin->WriteOutFaces();
            }
        }
        if (origin != nullptr) {
            origin->CopyTo(toCanvas, block);
        } else {
            detail::CopyRows(toCanvas, fromCanvas, block);
        }
    }
    if (to->Window != 0) {
        t.windows.Find(to->Window)->Target->Changed(WrittenBy(block));
    }
    return true;
}

int Gdi::LiveObjects(ObjectKind kind) const {
    return tables->Live(kind);
}

int Gdi::LiveDCs() const {
    return tables->dcs.Live();
}

int Gdi::PeakLiveObjects(ObjectKind kind) const {
    return tables->peaks[static_cast<std::size_t>(kind)];
}

void Gdi::ResetPeaks() {
    for (const ObjectKind kind : {ObjectKind::Bitmap, ObjectKind::Brush, ObjectKind::Pen}) {
        tables->peaks[static_cast<std::size_t>(kind)] = LiveObjects(kind);
    }
}

// Const as a read, though reading a row writes out what the bitmap kept for it, which
// changes no pixel that anything can see.
const std::uint32_t* Gdi::BitmapRow(BitmapHandle bitmap, int y) const {
    Tables::BitmapSlot* slot = tables->bitmaps.Find(bitmap.Id);
    if (slot == nullptr || slot->Stock || y < 0 || y >= slot->Pixels.Height()) {
        return nullptr;
    }
    return slot->Pixels.Row(y);
}

} // namespace kyrolane

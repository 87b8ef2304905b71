#include "detail/deferred_bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>

namespace kyrolane::detail {

namespace {

constexpr std::uint32_t Black = 0xFF000000u;

} // namespace

void CopyRows(const Canvas& to, const Canvas& from, const Block& block) {
    const Rect& r = block.To;
    const bool upwards = to.SamePixels(from) && block.Dy < 0;
    for (int k = 0; k < r.Bottom - r.Top; ++k) {
        const int y = upwards ? r.Bottom - 1 - k : r.Top + k;
        std::memmove(to.Row(y) + r.Left,
                     from.Row(static_cast<int>(y + block.Dy)) + r.Left + block.Dx,
                     sizeof(std::uint32_t) * static_cast<std::size_t>(r.Right - r.Left));
    }
}

DeferredBitmap::DeferredBitmap(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, Black),
      background(width, height), faces(width, height) {}

void DeferredBitmap::Rectangle(int left, int top, int right, int bottom, const ShapeStyle& style) {
    if (Covers(left, top, right, bottom, style)) {
        background.Cover(*style.Fill, *style.Line);
        faces.Clear();
        return;
    }
    DrawnOver(std::min(left, right), std::min(top, bottom), std::max(left, right),
              std::max(top, bottom));
    PaintRectangle(Pixels(), left, top, right, bottom, style);
}

void DeferredBitmap::Polygon(const Point* points, int count, const ShapeStyle& style) {
    if (style.Fill && style.Line && *style.Fill == *style.Line &&
        ListFace(points, count, *style.Fill)) {
        return;
    }
    // A polygon's fill and outline lie within the least and greatest x and y of its
    // points, both included: the pen paints no pixel beyond its ends' coordinates.
    const PointsBox box = BoxOf(points, count);
    DrawnOver(box.Left, box.Top, box.Right + 1, box.Bottom + 1);
    PaintPolygon(Pixels(), points, count, style);
}

// The one place where a copy's path is chosen. A bitmap all in memory with nothing listed
// is copied row by row; any other has the block's rows laid with the listed faces (none
// when none is listed), cropped to the block, over what lies beneath them, put there
// wherever the faces may leave it showing: the pattern for the columns outside its rows'
// runs where it still stands, and the bitmap's own pixels elsewhere.
void DeferredBitmap::CopyTo(const Canvas& to, const Block& block) {
    // Within one bitmap the copy comes after PrepareCopyInto.
    assert(!to.SamePixels(Pixels()) || (faces.Empty() && !background.Active()));
    if (faces.Empty() && !background.Active()) {
        CopyRows(to, Pixels(), block);
        return;
    }
    const Rect& r = block.To;
    const auto rowOf = [&](int fromRow) {
        return to.Row(static_cast<int>(fromRow - block.Dy)) + r.Left;
    };
    const auto beneath = [&](int fromRow, int begin, int end, std::uint32_t* out) {
        background.CopyRow(pixels.data() + static_cast<std::ptrdiff_t>(fromRow) * width, fromRow,
                           begin, end - begin, out);
    };
    faces.Lay(static_cast<int>(r.Top + block.Dy), static_cast<int>(r.Bottom + block.Dy),
              static_cast<int>(r.Left + block.Dx), static_cast<int>(r.Right + block.Dx), rowOf,
              beneath);
}

// Within one bitmap the rows are copied in memory, so the whole pattern is written out.
void DeferredBitmap::PrepareCopyInto(const Block& block, bool within) {
    WriteOutFaces();
    if (within) {
        background.RevealAll(pixels.data());
        return;
    }
    DrawnOver(block.To.Left, block.To.Top, block.To.Right, block.To.Bottom);
}

// The pattern is written out first on the rows that the faces lie on only.
void DeferredBitmap::WriteOutFaces() {
    faces.WriteInto(pixels.data(), [&](int top, int bottom) {
        background.RevealBox(pixels.data(), 0, top, width, bottom);
    });
}

const std::uint32_t* DeferredBitmap::Row(int y) {
    DrawnOver(0, y, width, y + 1);
    return pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
}

// A Rectangle over the whole of the bitmap, with a brush and a pen, paints every pixel: the
// pen's ring and the brush inside it.
bool DeferredBitmap::Covers(int left, int top, int right, int bottom,
                            const ShapeStyle& style) const {
    return style.Fill && style.Line && background.CanCover() && std::min(left, right) == 0 &&
           std::min(top, bottom) == 0 && std::max(left, right) == width &&
           std::max(top, bottom) == height;
}

// A convex face is traced where the list keeps its spans; with no room left there, the
// list is written out first.
bool DeferredBitmap::ListFace(const Point* points, int count, std::uint32_t pixel) {
    ColumnSpan* room = faces.Room();
    if (room == nullptr) {
        WriteOutFaces();
        room = faces.Room();
        assert(room != nullptr);
    }
    ConvexRows face(room);
    if (!face.Trace(width, height, points, count)) {
        return ListAnyFace(points, count, pixel);
    }
    faces.List(face.Top(), face.Bottom(), pixel);
    return true;
}

// A face of one colour that goes down one side and up the other but is not convex (seen
// nearly edge on, its rounded corners may zigzag), or is cropped by the bitmap: its fill's
// and its pen's pixels, gathered rather than painted. Its fill is one span a row, so it
// gives a few pieces a row. One that gives more pieces than are gathered is painted; so
// is any other face, such as one whose sides cross over and over, that would give many,
// and a face taller than the rows gathered.
[[gnu::noinline]] bool DeferredBitmap::ListAnyFace(const Point* points, int count,
                                                   std::uint32_t pixel) {
    if (count < 3 || !MonotoneInY(points, count)) {
        return false;
    }
    const PointsBox box = BoxOf(points, count);
    const std::int64_t top = std::max<std::int64_t>(box.Top, 0);
    const std::int64_t bottom = std::min<std::int64_t>(box.Bottom, height - 1);
    if (top > bottom || bottom - top >= FaceRuns::MaxRows) {
        return false;
    }
    FaceRuns runs(static_cast<int>(top), static_cast<int>(bottom - top + 1));
    GatherPolygon(Canvas(nullptr, width, height), points, count, runs);
    if (runs.Full()) {
        return false;
    }
    // An empty list has room for any face's pieces.
    if (!faces.List(runs, pixel)) {
        WriteOutFaces();
        [[maybe_unused]] const bool listed = faces.List(runs, pixel);
        assert(listed);
    }
    return true;
}

void DeferredBitmap::DrawnOver(std::int64_t left, std::int64_t top, std::int64_t right,
                               std::int64_t bottom) {
    WriteOutFaces();
    background.RevealBox(pixels.data(), left, top, right, bottom);
}

} // namespace kyrolane::detail

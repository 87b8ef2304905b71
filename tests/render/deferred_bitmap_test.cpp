// The deferred bitmap: a Rectangle over the whole bitmap, with a brush and a pen, is kept
// as a pattern, faces of one colour as a span list, and pixels are written only where
// something is drawn over them, copied out or read. The same calls on a window's target
// paint at once: after any sequence of them the bitmap, read row by row or copied out,
// must show exactly what the window's target shows.

#include "colours.h"
#include "image_check.h"

#include "render/detail/pending_faces.h"
#include "render/detail/rasterizer.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kyrolane::testing {
namespace {

constexpr std::uint32_t Sentinel = PixelOf({1, 2, 3});

// The colours the seeded sequences draw with.
constexpr Colour Colours[] = {Red, Green, Blue, White, Yellow};

// Seeded whole numbers from low to high, both included.
class Pick {
public:
    explicit Pick(std::uint32_t seed) : random(seed) {}
    int operator()(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    }

private:
    std::mt19937 random;
};

// One memory context with its bitmap and one window context, driven by the same calls.
class Twins {
public:
    Twins(int width, int height)
        : width(width), height(height), direct(width, height, Sentinel),
          shownFromBitmap(width, height, Sentinel), shownFromWindow(width, height, Sentinel),
          directWindow(gdi.CreateWindowTarget(direct)),
          fromBitmapWindow(gdi.CreateWindowTarget(shownFromBitmap)),
          fromWindowWindow(gdi.CreateWindowTarget(shownFromWindow)),
          windowDc(gdi.GetDC(directWindow)), memoryDc(gdi.CreateCompatibleDC(windowDc)),
          bitmap(gdi.CreateCompatibleBitmap(windowDc, width, height)),
          fromBitmapDc(gdi.GetDC(fromBitmapWindow)), fromWindowDc(gdi.GetDC(fromWindowWindow)) {
        static_cast<void>(gdi.SelectObject(memoryDc, bitmap));
        // Both start from the bitmap's black.
        direct.Fill(PixelOf(Black));
    }
    ~Twins() {
        UseTools(std::nullopt, std::nullopt);
        static_cast<void>(gdi.DeleteDC(memoryDc));
        static_cast<void>(gdi.DeleteObject(bitmap));
        gdi.DestroyWindowTarget(directWindow);
        gdi.DestroyWindowTarget(fromBitmapWindow);
        gdi.DestroyWindowTarget(fromWindowWindow);
    }

    void UseTools(std::optional<Colour> fill, std::optional<Colour> line) {
        for (DcHandle dc : {memoryDc, windowDc}) {
            static_cast<void>(gdi.SelectObject(dc, gdi.GetStockObject(StockObject::NullBrush)));
            static_cast<void>(gdi.SelectObject(dc, gdi.GetStockObject(StockObject::NullPen)));
        }
        static_cast<void>(gdi.DeleteObject(brush));
        static_cast<void>(gdi.DeleteObject(pen));
        brush = fill ? gdi.CreateSolidBrush(*fill) : BrushHandle{};
        pen = line ? gdi.CreatePen(PS_SOLID, 1, *line) : PenHandle{};
        for (DcHandle dc : {memoryDc, windowDc}) {
            if (fill) {
                static_cast<void>(gdi.SelectObject(dc, brush));
            }
            if (line) {
                static_cast<void>(gdi.SelectObject(dc, pen));
            }
        }
    }
    // A frame's background: a Rectangle over the whole bitmap, white ring, blue inside.
    void Cover() {
        UseTools(Blue, White);
        Rectangle(0, 0, width, height);
    }
    void Rectangle(int left, int top, int right, int bottom) {
        for (DcHandle dc : {memoryDc, windowDc}) {
            static_cast<void>(gdi.Rectangle(dc, left, top, right, bottom));
        }
    }
    void Polygon(const std::vector<Point>& points) {
        for (DcHandle dc : {memoryDc, windowDc}) {
            static_cast<void>(gdi.Polygon(dc, points.data(), static_cast<int>(points.size())));
        }
    }
    // A block moved within each context's own pixels.
    void CopyWithin(int x, int y, int w, int h, int sx, int sy) {
        for (DcHandle dc : {memoryDc, windowDc}) {
            static_cast<void>(gdi.BitBlt(dc, x, y, w, h, dc, sx, sy, SRCCOPY));
        }
    }

    // The two contexts copied out, part or whole, into pictures of their own.
    ::testing::AssertionResult SameWhenCopied(int x, int y, int w, int h, int sx, int sy) {
        static_cast<void>(gdi.BitBlt(fromBitmapDc, x, y, w, h, memoryDc, sx, sy, SRCCOPY));
        static_cast<void>(gdi.BitBlt(fromWindowDc, x, y, w, h, windowDc, sx, sy, SRCCOPY));
        return SameImage(shownFromBitmap, shownFromWindow, "copied");
    }
    ::testing::AssertionResult SameRow(int y) {
        const std::uint32_t* row = gdi.BitmapRow(bitmap, y);
        for (int x = 0; x < width; ++x) {
            if (row[x] != direct.At(x, y)) {
                return ::testing::AssertionFailure() << "row " << y << " differs at x " << x;
            }
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult SameWhenRead() {
        ImageTarget read(width, height);
        for (int y = 0; y < height; ++y) {
            std::copy_n(gdi.BitmapRow(bitmap, y), width, read.Row(y));
        }
        return SameImage(read, direct, "read");
    }

private:
    Gdi gdi;
    int width;
    int height;
    ImageTarget direct;
    ImageTarget shownFromBitmap;
    ImageTarget shownFromWindow;
    WindowHandle directWindow;
    WindowHandle fromBitmapWindow;
    WindowHandle fromWindowWindow;
    DcHandle windowDc;
    DcHandle memoryDc;
    BitmapHandle bitmap;
    DcHandle fromBitmapDc;
    DcHandle fromWindowDc;
    BrushHandle brush;
    PenHandle pen;
};

struct SizeCase {
    const char* name;
    int width;
    int height;
    std::uint32_t seed;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class DeferredBitmap : public ::testing::TestWithParam<SizeCase> {};

// Seeded sequences of whole-bitmap Rectangles (with and without a brush or a pen, corners
// in any order), smaller Rectangles, polygons near and across the edges, blocks moved
// within the bitmap, partial copies out and reads of single rows, each checked as it
// comes, and the whole bitmap read at the end.
TEST_P(DeferredBitmap, ShowsWhatPaintingAtOnceShows) {
    const SizeCase& c = GetParam();
    Pick pick(c.seed);
    const auto colour = [&]() -> std::optional<Colour> {
        const int k = pick(0, 5);
        return k == 5 ? std::nullopt : std::optional<Colour>(Colours[k]);
    };
    const int w = c.width;
    const int h = c.height;
    for (int sequence = 0; sequence < 40; ++sequence) {
        Twins twins(w, h);
        for (int step = 0; step < 12; ++step) {
            switch (pick(0, 7)) {
            case 0:
            case 1: {
                twins.UseTools(pick(0, 4) > 0 ? Colours[pick(0, 4)] : colour(),
                               pick(0, 4) > 0 ? Colours[pick(0, 4)] : colour());
                const bool flipX = pick(0, 1) == 1;
                const bool flipY = pick(0, 1) == 1;
                twins.Rectangle(flipX ? w : 0, flipY ? h : 0, flipX ? 0 : w, flipY ? 0 : h);
                break;
            }
            case 2:
                twins.UseTools(colour(), colour());
                twins.Rectangle(pick(-2, w + 2), pick(-2, h + 2), pick(-2, w + 2), pick(-2, h + 2));
                break;
            case 3:
            case 4: {
                twins.UseTools(colour(), colour());
                std::vector<Point> points(static_cast<std::size_t>(pick(2, 7)));
                for (Point& p : points) {
                    p = {pick(-3, w + 3), pick(-3, h + 3)};
                }
                twins.Polygon(points);
                break;
            }
            case 5:
                twins.CopyWithin(pick(-2, w), pick(-2, h), pick(0, w), pick(0, h), pick(-2, w),
                                 pick(-2, h));
                break;
            case 6: {
                if (pick(0, 1) == 0) {
                    ASSERT_TRUE(twins.SameRow(pick(0, h - 1))) << "sequence " << sequence;
                }
                break;
            }
            case 7: {
                // A face as a frame draws it: one colour, a triangle on the bitmap.
                const Colour one = Colours[pick(0, 4)];
                twins.UseTools(one, one);
                twins.Polygon({{pick(0, w - 1), pick(0, h - 1)},
                               {pick(0, w - 1), pick(0, h - 1)},
                               {pick(0, w - 1), pick(0, h - 1)}});
                break;
            }
            }
            ASSERT_TRUE(twins.SameWhenCopied(pick(-2, w), pick(-2, h), pick(0, w + 2),
                                             pick(0, h + 2), pick(-2, w), pick(-2, h)))
                << "sequence " << sequence << ", step " << step;
        }
        ASSERT_TRUE(twins.SameWhenCopied(0, 0, w, h, 0, 0)) << "sequence " << sequence;
        ASSERT_TRUE(twins.SameWhenRead()) << "sequence " << sequence;
    }
}

// More faces than a bitmap keeps room for: the first ones are written out when the room is
// full, and the later ones kept over them. The first face is the only one on the left.
TEST(DeferredBitmap, KeepsFacesBeyondItsRoom) {
    constexpr int w = 9;
    constexpr int h = 3;
    Twins twins(w, h);
    twins.Cover();
    twins.UseTools(Green, Green);
    twins.Polygon({{0, 0}, {3, 1}, {1, 2}});
    for (int face = 0; face < 400; ++face) {
        const Colour one = Colours[face % 5];
        twins.UseTools(one, one);
        twins.Polygon({{5 + face % 2, 0}, {8, 1 + face % 2}, {6, h - 1}});
    }
    EXPECT_TRUE(twins.SameWhenCopied(0, 0, w, h, 0, 0));
    EXPECT_TRUE(twins.SameWhenRead());
}

// Faces over faces, copied whole after each one as a frame's copy does: where a face lies
// within what the faces in front of it cover, the copy passes it over, and the background
// goes only where no face reaches. Small faces are drawn inside large ones, behind and in
// front of them, and rows come to hold more faces than the copy looks through.
TEST(DeferredBitmap, ShowsTheFrontFaceOfEachPixel) {
    constexpr int w = 40;
    constexpr int h = 24;
    Pick pick(41);
    for (int sequence = 0; sequence < 60; ++sequence) {
        Twins twins(w, h);
        twins.Cover();
        const int faces = pick(1, 20);
        for (int face = 0; face < faces; ++face) {
            const Colour one = Colours[pick(0, 4)];
            twins.UseTools(one, one);
            // A box to draw in: the whole bitmap, or a small one somewhere on it.
            const int size = pick(0, 1) == 0 ? w : pick(2, 12);
            const int left = pick(0, w - std::min(size, w));
            const int top = pick(0, h - std::min(size, h));
            const auto x = [&] { return left + pick(0, std::min(size, w) - 1); };
            const auto y = [&] { return top + pick(0, std::min(size, h) - 1); };
            twins.Polygon({{x(), y()}, {x(), y()}, {x(), y()}});
            ASSERT_TRUE(twins.SameWhenCopied(0, 0, w, h, 0, 0))
                << "sequence " << sequence << ", face " << face;
        }
        ASSERT_TRUE(twins.SameWhenRead()) << "sequence " << sequence;
    }
}

// Many faces of one colour over each row, copied whole or in blocks cut on any side, a
// third and two thirds of the way and at the end: the copy lays them face by face, and for
// the sequences of fewer faces first passes over the spans that later faces cover. Among
// them are faces that go down one side and up the other without being convex, whose second
// and later pieces leave some rows without a run.
TEST(DeferredBitmap, LaysManyFacesOfAnyShapeFaceByFace) {
    constexpr int w = 30;
    constexpr int h = 8;
    Pick pick(43);
    for (int sequence = 0; sequence < 40; ++sequence) {
        Twins twins(w, h);
        twins.Cover();
        const int faces = pick(10, 40);
        for (int face = 0; face < faces; ++face) {
            const Colour one = Colours[pick(0, 4)];
            twins.UseTools(one, one);
            std::vector<Point> points;
            if (pick(0, 1) == 0) {
                for (int k = 0; k < 3; ++k) {
                    points.push_back({pick(0, w - 1), pick(0, h - 1)});
                }
            } else {
                // Down one side and up the other, the sides free to cross.
                const int top = pick(0, h - 3);
                const int bottom = pick(top + 2, h - 1);
                for (int y = top; y <= bottom; y += pick(1, 2)) {
                    points.push_back({pick(0, w - 1), y});
                }
                for (int y = bottom; y > top; y -= pick(1, 2)) {
                    points.push_back({pick(0, w - 1), y});
                }
            }
            twins.Polygon(points);
            if (face == faces / 3) {
                ASSERT_TRUE(twins.SameWhenCopied(0, 0, w, h, 0, 0))
                    << "sequence " << sequence << ", face " << face;
            }
            if (face == 2 * faces / 3) {
                // A block clipped by the window or cut from the bitmap, on any side.
                ASSERT_TRUE(twins.SameWhenCopied(pick(-4, 4), pick(-2, 2), pick(1, w + 4),
                                                 pick(1, h + 2), pick(0, 4), pick(0, 2)))
                    << "sequence " << sequence << ", face " << face;
            }
        }
        ASSERT_TRUE(twins.SameWhenCopied(0, 0, w, h, 0, 0)) << "sequence " << sequence;
        // The bitmap's right and bottom cut off, as a window smaller than the bitmap cuts
        // them.
        ASSERT_TRUE(twins.SameWhenCopied(pick(1, 4), pick(1, 2), w, h, 0, 0))
            << "sequence " << sequence;
        ASSERT_TRUE(twins.SameWhenRead()) << "sequence " << sequence;
    }
}

// A face of two pieces on some rows and one on others, listed over a convex face, laid
// over a window's rows, whole and cropped, and written into a bitmap's pixels: the rows
// where its second piece has no run keep what lies beneath there.
TEST(SpanList, LaysAFaceOfUnevenPiecesOverAWindowAndIntoPixels) {
    constexpr int w = 12;
    constexpr int h = 5;
    const std::uint32_t under = PixelOf(Blue);
    const std::uint32_t convex = PixelOf(Green);
    const std::uint32_t pieces = PixelOf(Red);
    ImageTarget expected(w, h, under);
    for (int y = 0; y <= 3; ++y) {
        for (int x = 0; x <= 5; ++x) {
            expected.Set(x, y, convex);
        }
    }
    detail::FaceRuns face(1, 3);
    const int runs[][3] = {{1, 2, 4}, {1, 7, 9}, {2, 3, 8}, {3, 1, 2}, {3, 5, 6}, {3, 8, 11}};
    for (const auto& run : runs) {
        face.Span(run[0], run[1], run[2]);
        for (int x = run[1]; x < run[2]; ++x) {
            expected.Set(x, run[0], pieces);
        }
    }
    face.Finish();
    const auto listed = [&] {
        detail::PendingFaces kept(w, h);
        const Point square[] = {{0, 0}, {5, 0}, {5, 3}, {0, 3}};
        detail::ConvexRows rows(kept.Room());
        EXPECT_TRUE(rows.Trace(w, h, square, 4));
        kept.List(rows.Top(), rows.Bottom(), convex);
        EXPECT_TRUE(kept.List(face, pieces));
        return kept;
    };
    ImageTarget faceByFace(w, h, under);
    listed().Lay(0, h, 0, w, [&](int y) { return faceByFace.Row(y); },
                        [](int, int, int, std::uint32_t*) {});
    EXPECT_TRUE(SameImage(faceByFace, expected, "face by face"));
    // Rows 1..3 and columns 3..8 only, laid at the top left of a smaller window.
    ImageTarget cropped(6, 3, under);
    ImageTarget croppedExpected(6, 3, under);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            croppedExpected.Set(x, y, expected.At(x + 3, y + 1));
        }
    }
    listed().Lay(1, 4, 3, 9, [&](int y) { return cropped.Row(y - 1); },
                        [](int, int, int, std::uint32_t*) {});
    EXPECT_TRUE(SameImage(cropped, croppedExpected, "face by face, cropped"));
    ImageTarget written(w, h, under);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), under);
    detail::PendingFaces kept = listed();
    kept.WriteInto(pixels.data(), [](int, int) {});
    EXPECT_TRUE(kept.Empty());
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels.data() + y * w, w, written.Row(y));
    }
    EXPECT_TRUE(SameImage(written, expected, "written"));
}

// 1 x 1 and the single rows and columns are the sizes where the whole-bitmap Rectangle is
// not a ring around an inside.
const SizeCase SizeCases[] = {
    {"OnePixel", 1, 1, 31}, {"TwoByTwo", 2, 2, 32},    {"OneColumn", 1, 7, 33},
    {"OneRow", 7, 1, 34},   {"ThreeByFive", 3, 5, 35}, {"Wide", 64, 48, 36},
};

INSTANTIATE_TEST_SUITE_P(Sizes, DeferredBitmap, ::testing::ValuesIn(SizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kyrolane::testing

// Frames of the renderer: the background ring, the faces in draw order, the conversion of
// vertices to pixels, the objects it makes and what a failing face leaves behind.

#include "image_check.h"
#include "raster_examples.h"

#include "base/error.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "render/frame.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

namespace kyrolane::testing {
namespace {

constexpr Colour Inside{127, 127, 255};
constexpr Colour Border{255, 255, 255};
constexpr std::uint32_t Sentinel = PixelOf({1, 2, 3});

// The background by its rule: a one-pixel white ring around (127, 127, 255).
ImageTarget Background() {
    ImageTarget frame(FrameWidth, FrameHeight);
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const bool ring = x == 0 || x == FrameWidth - 1 || y == 0 || y == FrameHeight - 1;
            frame.Set(x, y, PixelOf(ring ? Border : Inside));
        }
    }
    return frame;
}

class Frame : public ::testing::Test {
protected:
    explicit Frame(int width = FrameWidth, int height = FrameHeight)
        : picture(width, height, Sentinel), window(gdi.CreateWindowTarget(picture)) {
        CreateSurface(gdi, surface, window);
        order.ViewScale = 1.0;
    }
    ~Frame() override {
        ReleaseSurface(gdi, surface);
        gdi.DestroyWindowTarget(window);
    }

    int AddVertex(double x, double y, double z = 0.0) {
        const int v = ++store.VertexCount;
        store.Vertices[v] = Vertex{x, y, z};
        return v;
    }
    // A face through new vertices at the given model points, next in draw order.
    int AddFace(int colour, std::initializer_list<Vertex> corners) {
        const int f = ++store.FaceCount;
        Face& face = store.Faces[f];
        face.Colour = colour;
        for (const Vertex& v : corners) {
            face.Index[++face.Count] = static_cast<std::int16_t>(AddVertex(v.x, v.y, v.z));
        }
        order.DrawOrder[f] = static_cast<std::int16_t>(f);
        return f;
    }
    // A square face with the pixel corners (left, top) and (right, bottom) at scale 1.
    int AddSquare(int colour, int left, int top, int right, int bottom) {
        const double l = left - 300.0;
        const double t = top - 200.0;
        const double r = right - 300.0;
        const double b = bottom - 200.0;
        return AddFace(colour, {{l, t, 0}, {r, t, 0}, {r, b, 0}, {l, b, 0}});
    }
    void Draw() { DrawFrame(gdi, surface, store, order); }

    Gdi gdi;
    ImageTarget picture;
    WindowHandle window;
    DrawingSurface surface;
    ModelStore store;
    FaceOrder order;
};

TEST_F(Frame, WithNoFacesShowsOnlyTheBackgroundRing) {
    Draw();
    EXPECT_TRUE(SameImage(picture, Background()));
    EXPECT_EQ(picture.Changes(), 1);
    Draw();
    EXPECT_TRUE(SameImage(picture, Background(), "second"));
    EXPECT_EQ(picture.Changes(), 2);
}

TEST_F(Frame, AFaceIsOneAreaThatIncludesItsEdgePixels) {
    AddSquare(12, 290, 190, 310, 210);
    Draw();
    ImageTarget expected = Background();
    FillInclusive(expected, 290, 190, 310, 210, {255, 0, 0});
    EXPECT_TRUE(SameImage(picture, expected));
}

TEST_F(Frame, ColoursSixSevenAndEight) {
    AddSquare(6, 100, 100, 140, 140);
    AddSquare(7, 200, 100, 240, 140);
    AddSquare(8, 300, 100, 340, 140);
    Draw();
    ImageTarget expected = Background();
    FillInclusive(expected, 100, 100, 140, 140, {128, 128, 0});
    FillInclusive(expected, 200, 100, 240, 140, {192, 192, 192});
    FillInclusive(expected, 300, 100, 340, 140, {128, 128, 128});
    EXPECT_TRUE(SameImage(picture, expected));
}

// By draw position, not by face number: face 1 is painted last and shows.
TEST_F(Frame, TheLaterFaceInDrawOrderCoversTheEarlier) {
    AddSquare(12, 100, 100, 200, 200);
    AddSquare(9, 150, 150, 250, 250);
    order.DrawOrder[1] = 2;
    order.DrawOrder[2] = 1;
    Draw();
    ImageTarget expected = Background();
    FillInclusive(expected, 150, 150, 250, 250, {0, 0, 255});
    FillInclusive(expected, 100, 100, 200, 200, {255, 0, 0});
    EXPECT_TRUE(SameImage(picture, expected));
}

// Twenty points round a square, the last one its top-left corner: the face is drawn whole
// only if that point closes it.
TEST_F(Frame, ATwentyPointFaceIsDrawnWhole) {
    AddFace(10, {{-30, -50, 0}, {-10, -50, 0}, {10, -50, 0},  {30, -50, 0},  {50, -50, 0},
                 {50, -30, 0},  {50, -10, 0},  {50, 10, 0},   {50, 30, 0},   {50, 50, 0},
                 {30, 50, 0},   {10, 50, 0},   {-10, 50, 0},  {-30, 50, 0},  {-50, 50, 0},
                 {-50, 30, 0},  {-50, 10, 0},  {-50, -10, 0}, {-50, -30, 0}, {-50, -50, 0}});
    ASSERT_EQ(store.Faces[1].Count, 20);
    Draw();
    ImageTarget expected = Background();
    FillInclusive(expected, 250, 150, 350, 250, {0, 255, 0});
    EXPECT_TRUE(SameImage(picture, expected));
    EXPECT_EQ(surface.FacePoints[19], (Point{250, 150}));
}

TEST_F(Frame, AStarFaceShowsItsTipsAndLeavesItsCentreUnfilled) {
    AddFace(14, {{20, 2, 0}, {28, 27, 0}, {7, 12, 0}, {33, 12, 0}, {12, 27, 0}});
    Draw();
    // The face panel of the measured star grid, columns 80 on, drawn here at (300, 200).
    const ImageTarget star = Crop(GridImage(StarGrid, {{'#', Border}, {'o', {255, 255, 0}}}), 80, 0,
                                  35, static_cast<int>(StarGrid.size()));
    ImageTarget expected = Background();
    Overlay(expected, star, 300, 200);
    EXPECT_TRUE(SameImage(picture, expected));
}

TEST_F(Frame, AFacePastTheEdgeIsCutOffThere) {
    AddSquare(12, -20, 190, 20, 210);
    AddSquare(9, 580, 380, 640, 440);
    Draw();
    ImageTarget expected = Background();
    FillInclusive(expected, 0, 190, 20, 210, {255, 0, 0});
    FillInclusive(expected, 580, 380, 599, 399, {0, 0, 255});
    EXPECT_TRUE(SameImage(picture, expected));
}

// The page's layer lays colours red and blue changed places: the same frame, background,
// convex and star faces and a face cut at the edge, is the desktop's frame with each
// pixel's red and blue bytes swapped, everywhere.
TEST_F(Frame, InTheCanvasOrderIsTheFrameWithRedAndBlueSwapped) {
    AddSquare(12, 100, 100, 200, 200);
    AddSquare(9, 150, 150, 250, 250);
    AddFace(14, {{20, 2, 0}, {28, 27, 0}, {7, 12, 0}, {33, 12, 0}, {12, 27, 0}});
    AddSquare(6, 580, 380, 640, 440);
    Draw();
    ImageTarget expected = picture;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const Colour c = ColourOf(picture.Row(y)[x]);
            expected.Set(x, y, PixelOf({c.B, c.G, c.R}));
        }
    }

    Gdi canvasGdi(Gdi::PixelOrder::Xbgr);
    ImageTarget canvas(FrameWidth, FrameHeight, Sentinel);
    const WindowHandle canvasWindow = canvasGdi.CreateWindowTarget(canvas);
    DrawingSurface canvasSurface;
    CreateSurface(canvasGdi, canvasSurface, canvasWindow);
    DrawFrame(canvasGdi, canvasSurface, store, order);
    ReleaseSurface(canvasGdi, canvasSurface);
    EXPECT_TRUE(SameImage(canvas, expected));
}

TEST_F(Frame, MakesOneBrushAndOnePenAtATimeAndKeepsNone) {
    AddSquare(1, 10, 10, 50, 50);
    AddSquare(2, 20, 20, 60, 60);
    AddSquare(3, 30, 30, 70, 70);
    gdi.ResetPeaks();
    Draw();
    EXPECT_EQ(gdi.PeakLiveObjects(ObjectKind::Brush), 1);
    EXPECT_EQ(gdi.PeakLiveObjects(ObjectKind::Pen), 1);
    EXPECT_EQ(gdi.LiveObjects(ObjectKind::Brush), 0);
    EXPECT_EQ(gdi.LiveObjects(ObjectKind::Pen), 0);
    EXPECT_EQ(gdi.LiveObjects(ObjectKind::Bitmap), 1);
    EXPECT_EQ(gdi.LiveDCs(), 2);

    ReleaseSurface(gdi, surface);
    for (ObjectKind kind : {ObjectKind::Bitmap, ObjectKind::Brush, ObjectKind::Pen}) {
        EXPECT_EQ(gdi.LiveObjects(kind), 0);
    }
    EXPECT_EQ(gdi.LiveDCs(), 0);
}

class SmallPicture : public Frame {
protected:
    SmallPicture() : Frame(581, 397) {}
};

// The picture box is smaller than the frame: the copy lands at its top-left corner and the
// ring's right and bottom lines fall outside.
TEST_F(SmallPicture, ShowsTheFramesTopLeftCorner) {
    AddSquare(12, 560, 380, 590, 420);
    Draw();
    ImageTarget frame = Background();
    FillInclusive(frame, 560, 380, 590, 420, {255, 0, 0});
    EXPECT_TRUE(SameImage(picture, Crop(frame, 0, 0, 581, 397)));
    EXPECT_EQ(picture.Changes(), 1);
}

struct PointCase {
    const char* name;
    double scale;
    Vertex vertex;
    Point pixel;
};

void PrintTo(const PointCase& c, std::ostream* out) {
    *out << c.name;
}

class VertexPixel : public Frame, public ::testing::WithParamInterface<PointCase> {};

TEST_P(VertexPixel, IsRoundedHalfToEvenAndMovedToTheCentre) {
    const PointCase& c = GetParam();
    order.ViewScale = c.scale;
    AddFace(0, {c.vertex});
    Draw();
    EXPECT_EQ(surface.FacePoints[0], c.pixel);
}

const PointCase PointCases[] = {
    {"OriginWhateverItsDepth", 1.0, {0.0, 0.0, 7.5}, {300, 200}},
    {"XTwoAndAHalf", 1.0, {2.5, 0.0, 0.0}, {302, 200}},
    {"XThreeAndAHalf", 1.0, {3.5, 0.0, 0.0}, {304, 200}},
    {"XMinusTwoAndAHalf", 1.0, {-2.5, 0.0, 0.0}, {298, 200}},
    {"YAHalf", 1.0, {0.0, 0.5, 0.0}, {300, 200}},
    {"YOneAndAHalf", 1.0, {0.0, 1.5, 0.0}, {300, 202}},
    {"LargerYIsLower", 1.0, {0.0, 40.0, 0.0}, {300, 240}},
    {"SmallerYIsHigher", 1.0, {0.0, -40.0, 0.0}, {300, 160}},
    {"ScaledBeforeRounding", 150.0, {0.01, -0.03, 0.0}, {302, 196}},
    {"FarButIn32Bits", 1.0, {2147483347.0, -2147483848.0, 0.0}, {2147483647, -2147483648}},
};

INSTANTIATE_TEST_SUITE_P(Cases, VertexPixel, ::testing::ValuesIn(PointCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    std::function<void(ModelStore&, FaceOrder&, int face)> spoil;
    ErrorKind kind;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingFace : public Frame, public ::testing::WithParamInterface<FailureCase> {};

// A good frame first; then a face that fails: its error comes out, its brush and pen are
// gone, and the picture keeps the good frame.
TEST_P(FailingFace, LeavesNoObjectAndThePictureAsItWas) {
    const FailureCase& c = GetParam();
    AddSquare(12, 100, 100, 200, 200);
    Draw();
    const ImageTarget shown = picture;
    const int face = AddSquare(9, 150, 150, 250, 250);
    c.spoil(store, order, face);
    try {
        Draw();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), c.kind) << error.what();
    }
    EXPECT_EQ(gdi.LiveObjects(ObjectKind::Brush), 0);
    EXPECT_EQ(gdi.LiveObjects(ObjectKind::Pen), 0);
    EXPECT_TRUE(SameImage(picture, shown));
    EXPECT_EQ(picture.Changes(), 1);
}

const FailureCase FailureCases[] = {
    {"VertexNumberPastTheTable",
     [](ModelStore& s, FaceOrder&, int f) { s.Faces[f].Index[3] = 201; },
     ErrorKind::SubscriptOutOfRange},
    {"NegativeVertexNumber", [](ModelStore& s, FaceOrder&, int f) { s.Faces[f].Index[1] = -1; },
     ErrorKind::SubscriptOutOfRange},
    {"MoreThanTwentyCorners", [](ModelStore& s, FaceOrder&, int f) { s.Faces[f].Count = 21; },
     ErrorKind::SubscriptOutOfRange},
    {"DrawOrderEntryPastTheTable", [](ModelStore&, FaceOrder& o, int f) { o.DrawOrder[f] = 201; },
     ErrorKind::SubscriptOutOfRange},
    {"ProductNotFinite",
     [](ModelStore& s, FaceOrder& o, int f) {
         o.ViewScale = 1e300;
         s.Vertices[s.Faces[f].Index[2]].x = 1e300;
     },
     ErrorKind::Overflow},
    {"PixelPast32Bits",
     [](ModelStore& s, FaceOrder&, int f) { s.Vertices[s.Faces[f].Index[2]].y = 3e9; },
     ErrorKind::Overflow},
    {"ColourNotChecked", [](ModelStore& s, FaceOrder&, int f) { s.Faces[f].Colour = 16; },
     ErrorKind::InvalidColour},
};

INSTANTIATE_TEST_SUITE_P(Cases, FailingFace, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture of the store and order drawn by a surface of its own, on its first frame.
ImageTarget FirstFrame(const ModelStore& store, const FaceOrder& order) {
    Gdi gdi;
    ImageTarget picture(FrameWidth, FrameHeight, Sentinel);
    const WindowHandle window = gdi.CreateWindowTarget(picture);
    DrawingSurface surface;
    CreateSurface(gdi, surface, window);
    DrawFrame(gdi, surface, store, order);
    ReleaseSurface(gdi, surface);
    gdi.DestroyWindowTarget(window);
    return picture;
}

// A vertex's pixel is found once a frame for all the faces that share it, and found again
// on the next frame, also when the count of frames comes round to where it began.
TEST_F(Frame, FindsASharedVertexAgainOnEachFrame) {
    AddSquare(12, 100, 100, 200, 200);
    const int second = ++store.FaceCount;
    store.Faces[second].Colour = 9;
    store.Faces[second].Count = 3;
    store.Faces[second].Index[1] = store.Faces[1].Index[2];
    store.Faces[second].Index[2] = store.Faces[1].Index[3];
    store.Faces[second].Index[3] = static_cast<std::int16_t>(AddVertex(-30.0, 60.0));
    order.DrawOrder[second] = static_cast<std::int16_t>(second);
    const int shared = store.Faces[1].Index[3];
    Draw();
    EXPECT_TRUE(SameImage(picture, FirstFrame(store, order), "first"));
    store.Vertices[shared].x += 40.0;
    Draw();
    EXPECT_TRUE(SameImage(picture, FirstFrame(store, order), "moved"));
    order.ViewScale = 0.5;
    surface.Frame = std::numeric_limits<std::uint32_t>::max();
    Draw();
    EXPECT_TRUE(SameImage(picture, FirstFrame(store, order), "scaled"));
    surface.Frame = std::numeric_limits<std::uint32_t>::max();
    store.Vertices[shared].y -= 25.0;
    Draw();
    EXPECT_TRUE(SameImage(picture, FirstFrame(store, order), "counted round"));
}

TEST_F(Frame, AFailingVertexNamesItsFaceAndCorner) {
    AddSquare(12, 100, 100, 200, 200);
    store.Faces[1].Index[3] = 999;
    try {
        Draw();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.What(), Item::VertexNumber(1, 3));
    }
}

} // namespace
} // namespace kyrolane::testing

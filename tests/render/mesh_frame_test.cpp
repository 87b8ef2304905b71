// The frame of a mesh against the model file's frame: with faces whose order every method
// agrees on, both paint the same pixels, make and free the same objects, and the mesh's
// frame allocates nothing.

#include "image_check.h"

#include "base/error.h"
#include "model/face_order.h"
#include "model/mesh.h"
#include "model/paint_order.h"
#include "model/rotate_model.h"
#include "render/gdi_layer.h"
#include "render/image_target.h"
#include "render/mesh_frame.h"
#include "tests/support/counting_new.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace kyrolane::testing {
namespace {

constexpr std::uint32_t Sentinel = PixelOf({1, 2, 3});

// One window with its drawing surface.
struct Picture {
    Picture() : image(FrameWidth, FrameHeight, Sentinel), window(gdi.CreateWindowTarget(image)) {
        CreateSurface(gdi, surface, window);
    }
    ~Picture() {
        ReleaseSurface(gdi, surface);
        gdi.DestroyWindowTarget(window);
    }

    Gdi gdi;
    ImageTarget image;
    WindowHandle window;
    DrawingSurface surface;
};

void AddFace(ModelStore& store, int colour, std::initializer_list<Vertex> corners) {
    Face& face = store.Faces[++store.FaceCount];
    face.Colour = colour;
    for (const Vertex& v : corners) {
        store.Vertices[++store.VertexCount] = v;
        face.Index[++face.Count] = store.VertexCount;
    }
}

// Faces stacked in depth, each overlapping the ones below it, a pentagon on its own and a
// face that reaches past the picture's edge: any order from far to near
// paints them alike, so the model file's frame is the mesh frame's reference.
ModelStore StackedFaces() {
    ModelStore store;
    AddFace(store, 4, {{-100, -90, -30}, {40, -90, -30}, {40, 50, -30}, {-100, 50, -30}});
    AddFace(store, 10, {{-60, -40, 0}, {90, -60, 0}, {70, 80, 0}, {-50, 60, 0}});
    AddFace(store, 14, {{-20, -110, 40}, {30, 20, 40}, {-80, 10, 40}});
    AddFace(store, 1, {{150, -20, 5}, {210, 10, 5}, {190, 60, 5}, {130, 60, 5}, {120, 10, 5}});
    AddFace(store, 7, {{-200, 100, 20}, {-150, 100, 20}, {-150, 250, 20}});
    return store;
}

TEST(MeshFrame, PaintsWhatTheModelFilesFramePaints) {
    const ModelStore store = StackedFaces();
    FaceOrder faceOrder;
    PrepareView(store, faceOrder);
    Picture expected;
    DrawFrame(expected.gdi, expected.surface, store, faceOrder);

    Mesh mesh = MeshOf(store);
    const PaintOrder order = PaintOrder::Build(mesh);
    MeshFrame frame;
    frame.Prepare(order, mesh.Vertices.size());
    Picture actual;
    // Twice: the second frame finds its vertices' pixels afresh as the first did.
    for (int n = 0; n < 2; ++n) {
        DrawMeshFrame(actual.gdi, actual.surface, frame, mesh.Vertices, order,
                      faceOrder.ViewScale);
        EXPECT_TRUE(SameImage(actual.image, expected.image));
    }
    EXPECT_EQ(actual.image.Changes(), 2);
}

// A picture that frames are copied into one after another keeps no trace of an earlier
// one: each turned frame is what a fresh picture, which the whole frame is copied into,
// shows. The faces turn out past the picture's edges and back.
TEST(MeshFrame, EachFrameOfATurningMeshIsWhatAFreshPictureShows) {
    Mesh mesh = MeshOf(StackedFaces());
    const PaintOrder order = PaintOrder::Build(mesh);
    MeshFrame frame;
    frame.Prepare(order, mesh.Vertices.size());
    Picture turning;
    for (int n = 0; n < 12; ++n) {
        DrawMeshFrame(turning.gdi, turning.surface, frame, mesh.Vertices, order, 1.4);
        Picture fresh;
        MeshFrame freshFrame;
        freshFrame.Prepare(order, mesh.Vertices.size());
        DrawMeshFrame(fresh.gdi, fresh.surface, freshFrame, mesh.Vertices, order, 1.4);
        ASSERT_TRUE(SameImage(turning.image, fresh.image, "frame" + std::to_string(n)));
        RotateVertices(mesh.Vertices, 0.3, 0.45);
    }
}

TEST(MeshFrame, AllocatesNothingAndLeavesNoObjectBehind) {
    const ModelStore store = StackedFaces();
    Mesh mesh = MeshOf(store);
    const PaintOrder order = PaintOrder::Build(mesh);
    MeshFrame frame;
    frame.Prepare(order, mesh.Vertices.size());
    Picture picture;
    DrawMeshFrame(picture.gdi, picture.surface, frame, mesh.Vertices, order, 1.0);
    picture.gdi.ResetPeaks();
    const long before = HeapAllocations();
    DrawMeshFrame(picture.gdi, picture.surface, frame, mesh.Vertices, order, 1.0);
    EXPECT_EQ(HeapAllocations(), before);
    for (const ObjectKind kind : {ObjectKind::Brush, ObjectKind::Pen}) {
        EXPECT_EQ(picture.gdi.LiveObjects(kind), 0);
        EXPECT_EQ(picture.gdi.PeakLiveObjects(kind), 1);
    }
}

TEST(MeshFrame, AColourOutsideThePaletteFailsAndFreesItsObjects) {
    ModelStore store = StackedFaces();
    store.Faces[2].Colour = 16;
    Mesh mesh = MeshOf(store);
    const PaintOrder order = PaintOrder::Build(mesh);
    MeshFrame frame;
    frame.Prepare(order, mesh.Vertices.size());
    Picture picture;
    EXPECT_THROW(DrawMeshFrame(picture.gdi, picture.surface, frame, mesh.Vertices, order, 1.0),
                 Error);
    EXPECT_EQ(picture.gdi.LiveObjects(ObjectKind::Brush), 0);
    EXPECT_EQ(picture.gdi.LiveObjects(ObjectKind::Pen), 0);
    // Unfinished, so never copied: the picture keeps what it had.
    EXPECT_EQ(picture.image.Changes(), 0);
}

} // namespace
} // namespace kyrolane::testing

#pragma once

// The viewer's state and steps apart from any toolkit: the window holds one Viewer and
// calls it from its handlers; the command-line tool drives the very same steps.

#include "app/face_colours.h"
#include "app/model_lookup.h"
#include "model/model_reader.h"
#include "model/face_order.h"
#include "model/mesh.h"
#include "model/model_places.h"
#include "model/model_store.h"
#include "model/off_reader.h"
#include "model/paint_order.h"
#include "render/frame.h"
#include "render/mesh_frame.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kyrolane {

class Gdi;

inline constexpr double StartTilt = 3.14159 / 4;       // 0.7853975, a little under a quarter turn
inline constexpr double StartRateStep = 3.14159 / 200; // 0.01570795 rad a key press

// The arrow keys by their key codes; every other key is Other and does nothing.
enum class ArrowKey : std::int16_t { Other = 0, Left = 37, Up = 38, Right = 39, Down = 40 };

// What "Старт" prepares and a tick turns and paints: one of two kinds of scene.
//
// The solid of a model file (.txt), in the fixed tables, its whole faces in the
// painter's order by depth keys (FaceOrder), scaled by the nearest depth at the start.
struct ModelFileScene {
    ModelStore Store;
    FaceOrder Order;
    ModelPlaces Places; // where the file held each item, for errors after the reading
};

// Any other polyhedron (an OFF file, a generated model): a mesh of any size, fitted to
// its bounding sphere, its faces cut where they must be so that the pieces can be
// painted back to front from every side (PaintOrder).
struct MeshScene {
    Mesh Solid; // fitted and turned; the vertices that cutting made come after the file's
    PaintOrder Order;
    MeshFrame Frame;
    double ViewScale = 0.0; // pixels per model unit: FittedRadius spans ViewFitPixels
    // The model as read, for what is said about it later: its file's numbers and places,
    // the colours it gave and how many faces lost corners. Its own Solid is empty: the
    // mesh moved into the scene's.
    OffModel Source;
    ColourChoice Colours;
};

using Scene = std::variant<ModelFileScene, MeshScene>;

// The name that errors give standard input.
inline constexpr const char* StandardInputName = "<stdin>";

class Viewer {
public:
    // The list's Click: ModelPath := the entry's text followed by ".txt".
    void Choose(std::string_view entryText);
    // A model file named directly (the command-line tool, the window's open action): its
    // own format, or OFF where the name ends in .off in any case (app/model_files.h).
    void SetModelPath(std::string path) {
        modelPath = std::move(path);
        standardInput = false;
        listEntry = false;
    }
    // The model is read from standard input at the next Start (the command-line tool).
    void ReadStandardInput() {
        modelPath = StandardInputName;
        standardInput = true;
        listEntry = false;
    }
    // Where a bare file name is looked for (model_lookup.h); by default only in the
    // current folder.
    void SetSolidsFolders(SolidsFolders folders) { solidsFolders = std::move(folders); }
    // What an OFF file's own colours become at the next Start (face_colours.h).
    void SetFileColours(FileColours colours) { fileColours = colours; }
    FileColours FileColoursTaken() const { return fileColours; }

    // "Старт" steps 1 to 6: load, tilt, rates, prepare the view and check the colours.
    // All or nothing: the steps run on a scratch copy of the scene that is taken only
    // when every step succeeded; on failure Error is thrown and nothing has changed.
    // The model file is the first of its places (model_files.h) that exists; when none
    // does, the error lists every place tried. An error names the model file where the
    // step that failed could not, and the item's place in it when it is about an item;
    // a list entry's file found in the current folder is named by its full path (a file
    // named directly keeps the name it was given).
    void Start();

    // One animation tick without the toolkit's part (the list): turn, re-sort, paint.
    // A tick that would paint exactly the frame the surface shows (a solid that does not
    // turn, a model file's or a mesh's) paints nothing and does not copy it to the picture
    // again.
    // An error names the file of the scene on show where the step could not.
    void Tick(Gdi& gdi, DrawingSurface& surface);
    // A tick whose frame nobody looks at: the turn and the re-sort, and whatever would
    // stop the frame (CheckFrame) without its painting; for the checks that spin a copy.
    void TickUnpainted(DrawingSurface& surface);

    // One arrow key press.
    void KeyDown(ArrowKey key);

    const std::string& ModelPath() const { return modelPath; }
    const Scene& Shown() const { return live; }
    // The scene on show where it is a model file's (std::get: throws where it is not).
    const ModelFileScene& ShownModelFile() const { return std::get<ModelFileScene>(live); }
    // The file the scene on show was loaded from, as found (ModelPath may have changed
    // since).
    const std::string& ShownModelPath() const { return shownModelPath; }
    double RateX() const { return rateX; }
    double RateY() const { return rateY; }
    double RateStep() const { return rateStep; }

private:
    ModelFormat LoadScratch();
    void StartTable(ModelFileScene& scene);
    void StartMesh(MeshScene& scene, OffModel&& read);
    void TickScene(ModelFileScene& scene, Gdi& gdi, DrawingSurface& surface);
    void TickScene(MeshScene& scene, Gdi& gdi, DrawingSurface& surface);
    bool DrawsAsLastFrame(const DrawingSurface& surface) const;
    bool DrawsAsLastFrame(const MeshScene& scene, const DrawingSurface& surface) const;

    // What the last frame was drawn from, and on which surface.
    struct DrawnFrame {
        const DrawingSurface* Surface = nullptr;
        BitmapHandle Bitmap;
        std::uint32_t Frame = 0;
        decltype(ModelStore::Vertices) Vertices;
        FaceOrder Order;
    };

    std::string modelPath;
    bool standardInput = false;
    bool listEntry = false; // modelPath is a list entry's file (Choose)
    SolidsFolders solidsFolders;
    FileColours fileColours = FileColours::Readable;
    std::string place; // the place of the model file being tried
    std::string shownModelPath;
    bool shownFromList = false;
    Scene live;
    Scene scratch;
    OffModel read; // an OFF model as read, before it becomes the scratch scene
    DrawnFrame drawn; // of a model file's scene
    // The same for a mesh: its faces, colours and painting order are the scene's own, so
    // its turned vertices are what a frame is drawn from. Room for them is taken at Start.
    struct DrawnMeshFrame {
        const DrawingSurface* Surface = nullptr;
        BitmapHandle Bitmap;
        std::uint32_t Frame = 0;
        std::vector<Vertex> Vertices;
    };
    DrawnMeshFrame drawnMesh;
    double rateX = 0.0;
    double rateY = 0.0;
    double rateStep = 0.0;
};

} // namespace kyrolane

#include "viewer.h"

#include "model_files.h"

#include "model/fit_model.h"
#include "model/load_model.h"
#include "model/rotate_model.h"
#include "model/view.h"
#include "render/gdi_layer.h"
#include "render/palette.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace kyrolane {

void Viewer::Choose(std::string_view entryText) {
    modelPath.assign(entryText);
    modelPath += ".txt";
    listEntry = true;
}

namespace {

// Errors of the file reader name their place; the others happened to the solid of
// `file`, at the place of the item they are about when it is one of the file's.
void NameFile(Error& error, const std::string& file, const ModelFileScene& scene) {
    if (!error.Place().Known()) {
        error.At(PlaceOf(scene.Places, error.What(), file));
    }
}

void NameFile(Error& error, const std::string& file, const MeshScene& scene) {
    if (!error.Place().Known()) {
        error.At(scene.Source.PlaceOf(error.What(), file));
    }
}

void NameFile(Error& error, const std::string& file, const Scene& scene) {
    std::visit([&](const auto& kind) { NameFile(error, file, kind); }, scene);
}

std::string Absolute(const std::string& place) {
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::absolute(
        std::filesystem::path(std::u8string(place.begin(), place.end())), failed);
    if (failed) {
        return place;
    }
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A list entry's file found in the current folder is named by its full path, since the
// user named no folder and the entry may have come from the installed one as well. The
// absolute path is made only here, on the failure path: Start does not allocate.
void NameFolder(Error& error, const std::string& foundAt) {
    if (error.Place().File != foundAt || foundAt.find('/') != std::string::npos) {
        return;
    }
    FilePlace where = error.Place();
    where.File = Absolute(foundAt);
    error.At(std::move(where));
}

} // namespace

void Viewer::Start() {
    // A model file's scratch scene starts as a copy of the one on show, so that entries
    // the new file does not reach keep their values exactly as a load in place would
    // leave them.
    if (const auto* shown = std::get_if<ModelFileScene>(&live)) {
        scratch = *shown;
    } else {
        scratch = ModelFileScene{};
    }
    try {
        if (LoadScratch() == ModelFormat::Text) {
            StartTable(std::get<ModelFileScene>(scratch));
        } else {
            StartMesh(scratch.emplace<MeshScene>(), std::move(read));
        }
    } catch (Error& error) {
        NameFile(error, place, scratch);
        if (listEntry) {
            NameFolder(error, place);
        }
        throw;
    }
    // Every step succeeded: take the new scene and the rates.
    live = std::move(scratch);
    drawn.Surface = nullptr;
    drawnMesh.Surface = nullptr;
    rateX = 0.0;
    rateY = 0.0;
    rateStep = StartRateStep;
    shownModelPath = place;
    shownFromList = listEntry;
}

ModelFormat Viewer::LoadScratch() {
    ModelFileScene& table = std::get<ModelFileScene>(scratch);
    if (standardInput) {
        place = modelPath;
        return kyrolane::ReadStandardInput(modelPath, table.Store, &table.Places, read);
    }
    const int count = ModelFilePlaceCount(modelPath, solidsFolders);
    for (int n = 0;; ++n) {
        ModelFilePlace(modelPath, solidsFolders, n, place);
        try {
            return ReadModelFile(place, table.Store, &table.Places, read);
        } catch (Error& error) {
            // Only a file that is not there sends the search on; one that is there but
            // cannot be read is the one meant.
            if (error.Reason() != OpenFailure::NoSuchFile || count == 1) {
                throw;
            }
            if (n + 1 == count) {
                std::vector<std::string> tried;
                for (const std::string& each : ModelFilePlaces(modelPath, solidsFolders)) {
                    tried.push_back(Absolute(each));
                }
                error.At({modelPath}).Trying(std::move(tried));
                throw;
            }
        }
    }
}

// "Старт" steps 2 to 6 for a model file: tilt, prepare the view, check the colours.
void Viewer::StartTable(ModelFileScene& scene) {
    RotateModel(scene.Store, StartTilt, StartTilt);
    PrepareView(scene.Store, scene.Order);
    CheckFaceColours(scene.Store);
}

// The same for a mesh: colour and fit it, cut it for its painting order, tilt it and fix
// the scale by its bounding sphere, so that the solid keeps one size at every pose and
// never leaves the picture.
void Viewer::StartMesh(MeshScene& scene, OffModel&& model) {
    scene.Colours = PrepareOffModel(model, Fit::ToSolids, fileColours);
    scene.Solid = std::exchange(model.Solid, Mesh{});
    scene.Source = std::move(model);
    if (scene.Solid.Faces.empty()) {
        throw Error(ErrorKind::InvalidNumber,
                    std::to_string(scene.Source.FileFaceCount) +
                        " faces, none of which covers anything once vertices within 1e-5 of "
                        "the model's size are one and corners on a line are gone",
                    {Subject::FaceCount});
    }
    scene.Order = PaintOrder::Build(scene.Solid);
    RotateVertices(scene.Solid.Vertices, StartTilt, StartTilt);
    scene.ViewScale = ViewFitPixels / FittedRadius;
    scene.Frame.Prepare(scene.Order, scene.Solid.Vertices.size());
    // Kept from the last frame, so that a tick copies into room it has.
    drawnMesh.Vertices.reserve(scene.Solid.Vertices.size());
}

void Viewer::Tick(Gdi& gdi, DrawingSurface& surface) {
    try {
        std::visit([&](auto& scene) { TickScene(scene, gdi, surface); }, live);
    } catch (Error& error) {
        NameFile(error, shownModelPath, live);
        if (shownFromList) {
            NameFolder(error, shownModelPath);
        }
        throw;
    }
}

// A tick of each kind of scene: turn, order, paint.
void Viewer::TickScene(ModelFileScene& scene, Gdi& gdi, DrawingSurface& surface) {
    RotateModel(scene.Store, rateX, rateY);
    ReorderFaces(scene.Store, scene.Order);
    if (DrawsAsLastFrame(surface)) {
        return;
    }
    DrawFrame(gdi, surface, scene.Store, scene.Order);
    drawn = {&surface, surface.BufferBitmap, surface.Frame, scene.Store.Vertices, scene.Order};
}

void Viewer::TickScene(MeshScene& scene, Gdi& gdi, DrawingSurface& surface) {
    RotateVertices(scene.Solid.Vertices, rateX, rateY);
    if (DrawsAsLastFrame(scene, surface)) {
        return;
    }
    DrawMeshFrame(gdi, surface, scene.Frame, scene.Solid.Vertices, scene.Order, scene.ViewScale);
    drawnMesh.Surface = &surface;
    drawnMesh.Bitmap = surface.BufferBitmap;
    drawnMesh.Frame = surface.Frame;
    drawnMesh.Vertices.assign(scene.Solid.Vertices.begin(), scene.Solid.Vertices.end());
}

void Viewer::TickUnpainted(DrawingSurface& surface) {
    try {
        if (auto* table = std::get_if<ModelFileScene>(&live)) {
            RotateModel(table->Store, rateX, rateY);
            ReorderFaces(table->Store, table->Order);
            CheckFrame(surface, table->Store, table->Order);
        } else {
            // A fitted mesh's frame cannot fail: its vertices stay within the picture.
            RotateVertices(std::get<MeshScene>(live).Solid.Vertices, rateX, rateY);
        }
    } catch (Error& error) {
        NameFile(error, shownModelPath, live);
        throw;
    }
}

// A still solid's tick turns it by nothing: the same vertices and order as the frame the
// back buffer and the picture already hold, on the same surface with no frame drawn on
// it since. Drawing it again would paint the same pixels, so the tick leaves them be.
bool Viewer::DrawsAsLastFrame(const DrawingSurface& surface) const {
    const ModelFileScene& scene = std::get<ModelFileScene>(live);
    return drawn.Surface == &surface && drawn.Bitmap == surface.BufferBitmap &&
           drawn.Frame == surface.Frame &&
           drawn.Vertices == scene.Store.Vertices && drawn.Order == scene.Order;
}

// A mesh's pieces are ordered from its turned vertices alone, so the same vertices on the
// same surface, with no model file's frame drawn on it since, paint the same pixels.
bool Viewer::DrawsAsLastFrame(const MeshScene& scene, const DrawingSurface& surface) const {
    return drawnMesh.Surface == &surface && drawnMesh.Bitmap == surface.BufferBitmap &&
           drawnMesh.Frame == surface.Frame && drawnMesh.Vertices == scene.Solid.Vertices;
}

void Viewer::KeyDown(ArrowKey key) {
    switch (key) {
    case ArrowKey::Left:
        rateY -= rateStep;
        break;
    case ArrowKey::Up:
        rateX += rateStep;
        break;
    case ArrowKey::Right:
        rateY += rateStep;
        break;
    case ArrowKey::Down:
        rateX -= rateStep;
        break;
    case ArrowKey::Other:
        break;
    }
}

} // namespace kyrolane

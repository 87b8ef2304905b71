#include "viewer.h"

#include "model_files.h"

#include "model/rotate_model.h"
#include "render/gdi_layer.h"
#include "render/palette.h"

namespace kyrolane {

void Viewer::Choose(std::string_view entryText) {
    modelPath.assign(entryText);
    modelPath += ".txt";
}

namespace {

// Errors of the file reader name their place; the others happened to the solid of `file`.
void NameFile(Error& error, const std::string& file) {
    if (!error.Place().Known()) {
        error.At({file});
    }
}

} // namespace

void Viewer::Start() {
    try {
        StartSteps();
    } catch (Error& error) {
        NameFile(error, modelPath);
        throw;
    }
}

void Viewer::StartSteps() {
    // The scratch scene starts as a copy of the one on show, so that entries the new file
    // does not reach keep their values exactly as a load in place would leave them.
    scratch = live;
    OpenModel(scratch.Store, modelPath);
    double x = StartTilt;
    double y = StartTilt;
    RotateModel(scratch.Store, x, y);
    x = 0.0;
    y = 0.0;
    const double step = StartRateStep;
    PrepareView(scratch.Store, scratch.Order);
    CheckFaceColours(scratch.Store);
    // Every step succeeded: take the new scene and the rates.
    live = scratch;
    shownModelPath = modelPath;
    rateX = x;
    rateY = y;
    rateStep = step;
}

void Viewer::Tick(Gdi& gdi, DrawingSurface& surface) {
    try {
        RotateModel(live.Store, rateX, rateY);
        ReorderFaces(live.Store, live.Order);
        DrawFrame(gdi, surface, live.Store, live.Order);
    } catch (Error& error) {
        NameFile(error, shownModelPath);
        throw;
    }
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

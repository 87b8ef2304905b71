// A libFuzzer target for the OFF reader and what "Старт" runs after it on an OFF file
// (palette colours, the adjacency colouring, the fit, tilt, prepare the view, check the
// colours), then one tick with a frame drawn, and the OFF writer on what was read. Any
// input must end in a result or in kyrolane::Error: never a crash, a hang or undefined
// behaviour.

#include "fuzz_input.h"
#include "app/model_files.h"
#include "base/error.h"
#include "model/model_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kyrolane;
    static fuzzing::Screen screen;
    static fuzzing::MemoryFile input(".off");
    const std::string& path = input.Hold(data, size);
    // Every failure is an Error that names its kind; that is all this target asks of it.
    (void)fuzzing::StartAndTick(screen, path);
    auto store = std::make_unique<ModelStore>();
    try {
        OpenModel(*store, path, Fit::AsWritten);
    } catch (const Error&) {
        return 0;
    }
    try {
        (void)OffText(*store);
    } catch (const Error&) {
        std::abort(); // the writer refused what the reader took
    }
    return 0;
}

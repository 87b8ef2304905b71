// A libFuzzer target for the model file reader and what "Старт" runs after it (tilt,
// prepare the view, check the colours), then one tick with a frame drawn. Any input
// must end in a result or in kyrolane::Error: never a crash, a hang or undefined
// behaviour. An error's report, and the input itself escaped, must be one line free of
// control bytes, whatever bytes the file held.

#include "fuzz_input.h"
#include "base/escape.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// No byte a terminal or a message box would take as a control.
bool Shows(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kyrolane;
    static fuzzing::Screen screen;
    static fuzzing::MemoryFile input(".txt");
    // Every failure is an Error that names its kind, in one line.
    const std::optional<std::string> report = fuzzing::StartAndTick(screen, input.Hold(data, size));
    if (report && !Shows(*report)) {
        std::abort();
    }
    if (!Shows(EscapedText(std::string_view(reinterpret_cast<const char*>(data), size)))) {
        std::abort();
    }
    return 0;
}

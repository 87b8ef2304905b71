// The span writers against the plain loop they stand for: every length from nothing to well
// past the widest fixed block, at every alignment of a 64-byte line, written between
// sentinels, so that a pixel short, a pixel over or a store past the run shows.

#include "render/detail/canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kyrolane::testing {
namespace {

using Writer = void (*)(std::uint32_t*, int, std::uint32_t);

struct WriterCase {
    const char* Name;
    Writer Write;
    bool (*Here)();
};

void PrintTo(const WriterCase& writer, std::ostream* out) {
    *out << writer.Name;
}

class StorePixelsTest : public ::testing::TestWithParam<WriterCase> {};

bool Always() {
    return true;
}

TEST_P(StorePixelsTest, WritesExactlyTheRun) {
    const WriterCase& writer = GetParam();
    if (!writer.Here()) {
        GTEST_SKIP() << writer.Name << " is not available on this machine";
    }
    constexpr std::uint32_t Sentinel = 0xFF010203u;
    constexpr std::uint32_t Pixel = 0xFFA0B0C0u;
    constexpr int Margin = 80;
    for (int offset = 0; offset < 16; ++offset) {
        for (int count = 0; count <= 200; ++count) {
            // The run ends either well inside the block or at its very last pixel, where a
            // store that reached past it would leave the allocation.
            for (const int after : {Margin, 0}) {
                std::vector<std::uint32_t> row(static_cast<std::size_t>(offset + count + after),
                                               Sentinel);
                writer.Write(row.data() + offset, count, Pixel);
                for (int x = 0; x < static_cast<int>(row.size()); ++x) {
                    const bool inside = x >= offset && x < offset + count;
                    ASSERT_EQ(row[static_cast<std::size_t>(x)], inside ? Pixel : Sentinel)
                        << writer.Name << "(row + " << offset << ", " << count << ", pixel) with "
                        << after << " pixels after the run, at x = " << x;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, StorePixelsTest,
    ::testing::Values(WriterCase{"StorePixels", detail::StorePixels, Always},
                      WriterCase{"StorePixelsMasked", detail::StorePixelsMasked,
                                 detail::MaskedStoresHere}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kyrolane::testing

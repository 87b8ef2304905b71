#pragma once

#include "error.h"

#include <array>
#include <cstddef>
#include <string>

namespace kyrolane {

[[noreturn]] void FailSubscript(long long index, int low, int high);

// A table with the fixed index range Low..High. Every access is checked: an index
// outside the range is a subscript-out-of-range error, never a stray read or write.
// The table never grows; copying it copies every entry (a plain value).
template <typename T, int Low, int High> class FixedTable {
    static_assert(Low <= High);

public:
    static constexpr int First = Low;
    static constexpr int Last = High;
    static constexpr std::size_t Size = static_cast<std::size_t>(High - Low + 1);

    T& operator[](long long index) { return entries[Offset(index)]; }
    const T& operator[](long long index) const { return entries[Offset(index)]; }

    static constexpr bool Contains(long long index) { return index >= Low && index <= High; }

    friend bool operator==(const FixedTable&, const FixedTable&) = default;

private:
    static std::size_t Offset(long long index) {
        if (!Contains(index)) {
            FailSubscript(index, Low, High);
        }
        return static_cast<std::size_t>(index - Low);
    }

    std::array<T, Size> entries{};
};

} // namespace kyrolane

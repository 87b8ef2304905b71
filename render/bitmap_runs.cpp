// A deferred bitmap's rows as runs of one pixel: the pattern's runs, with each listed
// face's spans laid over them in the order drawn (the painter's algorithm on runs rather
// than pixels), so that a row costs its spans, not its width.

#include "detail/deferred_bitmap.h"

#include <algorithm>
#include <cassert>

namespace kyrolane::detail {

namespace {

// Columns left..end-1 of a row's runs made `pixel`: the runs that end within are dropped,
// the two that it cuts keep their parts outside it. The new row is made in `scratch`,
// and the two swap their room.
void LaySpan(std::vector<PixelRun>& row, std::vector<PixelRun>& scratch, int left, int end,
             std::uint32_t pixel) {
    scratch.clear();
    std::size_t k = 0;
    while (k < row.size() && row[k].End <= left) {
        scratch.push_back(row[k++]);
    }
    const int start = scratch.empty() ? 0 : scratch.back().End;
    if (k < row.size() && start < left) {
        scratch.push_back({row[k].Pixel, left});
    }
    scratch.push_back({pixel, end});
    while (k < row.size() && row[k].End <= end) {
        ++k;
    }
    scratch.insert(scratch.end(), row.begin() + static_cast<std::ptrdiff_t>(k), row.end());
    row.swap(scratch);
}

} // namespace

// A listed face's span is what it paints on its row; the pattern is the ring's colour on
// the first and last rows and columns, the inside's elsewhere.
bool DeferredBitmap::Runs(std::vector<std::vector<PixelRun>>& rows) {
    if (!onlyListed || !background.Active()) {
        return false;
    }
    assert(width >= 2 && height >= 2);
    rows.resize(static_cast<std::size_t>(height));
    const std::uint32_t ring = background.Ring();
    for (int y = 0; y < height; ++y) {
        std::vector<PixelRun>& row = rows[static_cast<std::size_t>(y)];
        row.clear();
        if (y == 0 || y == height - 1) {
            row.push_back({ring, width});
            continue;
        }
        row.push_back({ring, 1});
        if (width > 2) {
            row.push_back({background.Inside(), width - 1});
        }
        row.push_back({ring, width});
    }
    faces.EachFace([&](int top, const ColumnSpan* spans, int count, std::uint32_t pixel) {
        for (int k = 0; k < count; ++k) {
            const int left = std::max<int>(spans[k].Left, 0);
            const int end = std::min<int>(spans[k].End, width);
            if (left < end) {
                LaySpan(rows[static_cast<std::size_t>(top + k)], scratch, left, end, pixel);
            }
        }
    });
    return true;
}

} // namespace kyrolane::detail

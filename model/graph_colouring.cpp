#include "graph_colouring.h"

#include "base/error.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace kyrolane {

namespace {

constexpr long SearchLimit = 1'000'000;
constexpr int Open = -1;

class Colourer {
public:
    Colourer(const std::vector<std::vector<int>>& neighbours,
             const std::vector<std::vector<int>>& choices)
        : neighbours(neighbours), choices(choices), colours(neighbours.size(), Open) {}

    std::optional<std::vector<int>> Solve() {
        if (Step(colours.size())) {
            return colours;
        }
        return std::nullopt;
    }

private:
    bool Free(std::size_t node, int colour) const {
        return std::none_of(neighbours[node].begin(), neighbours[node].end(),
                            [&](int m) { return colours[static_cast<std::size_t>(m)] == colour; });
    }

    long Left(std::size_t node) const {
        return std::count_if(choices[node].begin(), choices[node].end(),
                             [&](int c) { return Free(node, c); });
    }

    long StillOpen(std::size_t node) const {
        return std::count_if(neighbours[node].begin(), neighbours[node].end(),
                             [&](int m) { return colours[static_cast<std::size_t>(m)] == Open; });
    }

    std::size_t MostConstrained() const {
        std::size_t best = colours.size();
        for (std::size_t n = 0; n < colours.size(); ++n) {
            if (colours[n] != Open) {
                continue;
            }
            if (best == colours.size() || Left(n) < Left(best) ||
                (Left(n) == Left(best) && StillOpen(n) > StillOpen(best))) {
                best = n;
            }
        }
        return best;
    }

    bool Step(std::size_t remaining) {
        if (remaining == 0) {
            return true;
        }
        if (++steps > SearchLimit) {
            throw Error(ErrorKind::InvalidNumber, "no colouring found within the search limit");
        }
        const std::size_t node = MostConstrained();
        for (int colour : choices[node]) {
            if (Free(node, colour)) {
                colours[node] = colour;
                if (Step(remaining - 1)) {
                    return true;
                }
            }
        }
        colours[node] = Open;
        return false;
    }

    const std::vector<std::vector<int>>& neighbours;
    const std::vector<std::vector<int>>& choices;
    std::vector<int> colours;
    long steps = 0;
};

} // namespace

std::optional<std::vector<int>> ColourGraph(const std::vector<std::vector<int>>& neighbours,
                                            const std::vector<std::vector<int>>& choices) {
    return Colourer(neighbours, choices).Solve();
}

} // namespace kyrolane

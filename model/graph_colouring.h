#pragma once

#include <optional>
#include <vector>

namespace kyrolane {

// A proper colouring: node n takes one of `choices[n]` and no two nodes joined in
// `neighbours` share a colour. Backtracking, the most constrained node first (fewest
// colours left, then most neighbours still open, then the lowest number), each trying
// its choices in the order given, so the first choices win where they can and the
// result is the same on every run. Nothing when no colouring exists; fails with Error
// when the search outgrows its limit, which the adjacency of a polyhedron does not reach.
std::optional<std::vector<int>> ColourGraph(const std::vector<std::vector<int>>& neighbours,
                                            const std::vector<std::vector<int>>& choices);

} // namespace kyrolane

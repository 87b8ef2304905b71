#include "fixed_table.h"

namespace kyrolane {

void FailSubscript(long long index, int low, int high) {
    throw Error(ErrorKind::SubscriptOutOfRange, "index " + std::to_string(index) + " outside " +
                                                    std::to_string(low) + ".." +
                                                    std::to_string(high));
}

} // namespace kyrolane

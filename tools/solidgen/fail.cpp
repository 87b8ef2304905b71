#include "fail.h"

#include "base/error.h"

namespace kyrolane::solidgen {

void FailConstruction(const std::string& detail) {
    throw Error(ErrorKind::InvalidNumber, detail);
}

} // namespace kyrolane::solidgen

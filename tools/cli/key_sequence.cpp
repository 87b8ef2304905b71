#include "key_sequence.h"

namespace kyrolane::cli {

ArrowKey KeyOfLetter(char letter) {
    switch (letter) {
    case 'U':
        return ArrowKey::Up;
    case 'D':
        return ArrowKey::Down;
    case 'L':
        return ArrowKey::Left;
    case 'R':
        return ArrowKey::Right;
    default:
        return ArrowKey::Other;
    }
}

char FirstBadKey(std::string_view keys) {
    for (char key : keys) {
        if (KeyOfLetter(key) == ArrowKey::Other) {
            return key == 0 ? '?' : key;
        }
    }
    return 0;
}

} // namespace kyrolane::cli

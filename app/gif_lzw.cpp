#include "app/gif_lzw.h"

#include <algorithm>
#include <cassert>

namespace kyrolane {

GifLzw::GifLzw()
    : next(static_cast<std::size_t>(MaxCodes) * Symbols), runLength(MaxCodes),
      runCode(static_cast<std::size_t>(Symbols) * MaxCodes), longestRun(Symbols) {
    used.reserve(MaxCodes);
}

void GifLzw::Begin(std::vector<std::uint8_t>& bytes, int size) {
    assert(size >= 2 && size <= MaxCodeSize);
    out = &bytes;
    codeSize = size;
    clearCode = 1 << size;
    bits = 0;
    bitCount = 0;
    current = NoCode;
    Reset();
    Emit(clearCode);
}

void GifLzw::Reset() {
    for (const std::uint32_t slot : used) {
        next[slot] = 0;
    }
    used.clear();
    std::fill(runLength.begin() + clearCode, runLength.end(), std::uint16_t{0});
    for (int symbol = 0; symbol < clearCode; ++symbol) {
        runLength[static_cast<std::size_t>(symbol)] = 1;
        runCode[static_cast<std::size_t>(symbol) * MaxCodes + 1] = static_cast<std::uint16_t>(symbol);
        longestRun[static_cast<std::size_t>(symbol)] = 1;
    }
    width = codeSize + 1;
    freeCode = clearCode + 2;
}

// Codes are packed least significant bit first, and go out four whole bytes at a time
// (a code is at most 12 bits, so the bits held stay under 44). A code that the next free
// code no longer fits beside widens the codes after it, as the decoder widens its reads
// once it has added the entry that this code lets it make.
void GifLzw::Emit(int code) {
    bits |= static_cast<std::uint64_t>(code) << bitCount;
    bitCount += width;
    if (bitCount >= 32) {
        const std::uint8_t word[4] = {
            static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
        out->insert(out->end(), word, word + 4);
        bits >>= 32;
        bitCount -= 32;
    }
    if (freeCode >= (1 << width) && width < 12) {
        ++width;
    }
}

// The plain loop this is:
//   for s in indices: if (current, s) in table: current = table[current, s]
//                     else: emit current; add (current, s); current = s
// with a clear code and a fresh table when the 12-bit codes run out.
void GifLzw::Put(std::span<const std::uint8_t> indices) {
    std::size_t k = 0;
    if (current == NoCode && !indices.empty()) {
        current = indices[0];
        k = 1;
    }
    std::uint16_t* table = next.data();
    int code = current;
    for (; k < indices.size(); ++k) {
        const int symbol = indices[k];
        assert(symbol < clearCode);
        const std::uint32_t slot = static_cast<std::uint32_t>(code) * Symbols + static_cast<std::uint32_t>(symbol);
        const int found = table[slot];
        if (found != 0) {
            code = found;
            continue;
        }
        current = code;
        Miss(slot, symbol);
        code = current;
    }
    current = code;
}

void GifLzw::Miss(std::uint32_t slot, int symbol) {
    Emit(current);
    if (freeCode >= MaxCodes - 1) {
        Emit(clearCode);
        Reset();
    } else {
        const auto made = static_cast<std::uint16_t>(freeCode++);
        next[slot] = made;
        used.push_back(slot);
        // A miss from symbol^k can only be at the longest run of symbol.
        const std::size_t k = runLength[static_cast<std::size_t>(current)];
        if (k != 0 && k == longestRun[static_cast<std::size_t>(symbol)] &&
            current == runCode[static_cast<std::size_t>(symbol) * MaxCodes + k]) {
            runLength[made] = static_cast<std::uint16_t>(k + 1);
            runCode[static_cast<std::size_t>(symbol) * MaxCodes + k + 1] = made;
            longestRun[static_cast<std::size_t>(symbol)] = static_cast<std::uint16_t>(k + 1);
        }
    }
    current = symbol;
}

void GifLzw::PutRun(std::uint8_t index, int count) {
    assert(index < clearCode && count >= 0);
    const int symbol = index;
    const std::uint16_t* run = runCode.data() + static_cast<std::size_t>(symbol) * MaxCodes;
    if (current == NoCode && count > 0) {
        current = symbol;
        --count;
    }
    while (count > 0) {
        const int k = runLength[static_cast<std::size_t>(current)];
        const int longest = longestRun[static_cast<std::size_t>(symbol)];
        if (k != 0 && current == run[k] && k < longest) {
            const int steps = std::min(count, longest - k);
            current = run[k + steps];
            count -= steps;
            continue;
        }
        const std::uint32_t slot =
            static_cast<std::uint32_t>(current) * Symbols + static_cast<std::uint32_t>(symbol);
        const int found = next[slot];
        if (found != 0) {
            current = found;
        } else {
            Miss(slot, symbol);
        }
        --count;
    }
}

void GifLzw::End() {
    assert(out != nullptr);
    if (current != NoCode) {
        Emit(current);
    }
    Emit(clearCode + 1);
    for (; bitCount > 0; bitCount -= 8) {
        out->push_back(static_cast<std::uint8_t>(bits));
        bits >>= 8;
    }
    bits = 0;
    bitCount = 0;
    out = nullptr;
}

} // namespace kyrolane

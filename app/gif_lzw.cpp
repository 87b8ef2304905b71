#include "app/gif_lzw.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace kyrolane {

namespace {

// Four bytes, least significant first, as the codes are packed.
[[gnu::always_inline]] inline void StoreWord(std::uint8_t* at, std::uint32_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &word, sizeof word);
    } else {
        for (int k = 0; k < 4; ++k) {
            at[k] = static_cast<std::uint8_t>(word >> (8 * k));
        }
    }
}

} // namespace

GifLzw::GifLzw()
    : next(static_cast<std::size_t>(MaxCodes) * Symbols), slotOf(MaxCodes), runLength(MaxCodes),
      runCode(static_cast<std::size_t>(Symbols) * MaxCodes), longestRun(Symbols) {}

void GifLzw::Begin(std::vector<std::uint8_t>& bytes, int size) {
    assert(size >= 2 && size <= MaxCodeSize);
    out = &bytes;
    codeSize = size;
    clearCode = 1 << size;
    bits = 0;
    bitCount = 0;
    pending = 0;
    current = NoCode;
    Reset();
    Emit(clearCode);
}

// Only the entries that codes were made in are emptied: the codes past the first free one
// are all unmade.
void GifLzw::Reset() {
    for (int code = firstMade; code < freeCode; ++code) {
        next[slotOf[static_cast<std::size_t>(code)]] = 0;
        runLength[static_cast<std::size_t>(code)] = 0;
    }
    // An image before may have had more symbols: its clear and end codes' strings are none.
    runLength[static_cast<std::size_t>(clearCode)] = 0;
    runLength[static_cast<std::size_t>(clearCode) + 1] = 0;
    for (int symbol = 0; symbol < clearCode; ++symbol) {
        runLength[static_cast<std::size_t>(symbol)] = 1;
        runCode[static_cast<std::size_t>(symbol) * MaxCodes + 1] = static_cast<std::uint16_t>(symbol);
        longestRun[static_cast<std::size_t>(symbol)] = 1;
    }
    width = codeSize + 1;
    freeCode = clearCode + 2;
    firstMade = freeCode;
}

// Codes are packed least significant bit first, and go out four whole bytes at a time
// (a code is at most 12 bits, so the bits held stay under 44). A code that the next free
// code no longer fits beside widens the codes after it, as the decoder widens its reads
// once it has added the entry that this code lets it make.
void GifLzw::Emit(int code) {
    bits |= static_cast<std::uint64_t>(code) << bitCount;
    bitCount += width;
    if (bitCount >= 32) {
        for (int k = 0; k < 4; ++k) {
            chunk[pending + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(bits >> (8 * k));
        }
        pending += 4;
        if (pending == ChunkSize) {
            Flush();
        }
        bits >>= 32;
        bitCount -= 32;
    }
    if (freeCode >= (1 << width) && width < 12) {
        ++width;
    }
}

void GifLzw::Flush() {
    out->insert(out->end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(pending));
    pending = 0;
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
        slotOf[made] = slot;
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
    const std::pair<std::uint8_t, std::int32_t> run{index, count};
    PutRuns(std::span(&run, 1));
}

// A string of copies of the run's symbol steps along the run's strings at once; any other
// walks entry by entry, and becomes such a string again only after a miss (the walk
// goes on from the symbol alone), so the step at once is tried there. The coder's state
// is held in locals through the runs, and written back only where the table starts again
// or a chunk of bytes goes out.
void GifLzw::PutRuns(std::span<const std::pair<std::uint8_t, std::int32_t>> runs) {
    std::uint16_t* const table = next.data();
    std::uint16_t* const lengths = runLength.data();
    std::uint16_t* const longestRuns = longestRun.data();
    std::uint32_t* const slots = slotOf.data();
    int code = current;
    std::uint64_t held = bits;
    int heldCount = bitCount;
    int codeWidth = width;
    int free = freeCode;
    // The low four bytes held are stored at every code, and kept (pending moves on) only
    // once 32 bits are there: whether they are is the data's, so no branch decides it.
    const auto emit = [&](int value) {
        held |= static_cast<std::uint64_t>(value) << heldCount;
        heldCount += codeWidth;
        StoreWord(chunk.data() + pending, static_cast<std::uint32_t>(held));
        const int whole = heldCount >> 5; // 1 with 32 bits or more held (at most 43)
        pending += static_cast<std::size_t>(4 * whole);
        held >>= 32 * whole;
        heldCount -= 32 * whole;
        if (pending == ChunkSize) {
            Flush();
        }
        if (free >= (1 << codeWidth) && codeWidth < 12) {
            ++codeWidth;
        }
    };
    for (const auto& [index, length] : runs) {
        assert(index < clearCode && length >= 0);
        const int symbol = index;
        int count = length;
        std::uint16_t* const run = runCode.data() + static_cast<std::size_t>(symbol) * MaxCodes;
        const std::uint16_t* const after = table + symbol;
        if (code == NoCode && count > 0) {
            code = symbol;
            --count;
        }
        while (count > 0) {
            const int k = lengths[code];
            const int longest = longestRuns[symbol];
            if (k != 0 && k < longest && code == run[k]) {
                const int steps = std::min(count, longest - k);
                code = run[k + steps];
                count -= steps;
                if (count == 0) {
                    break;
                }
            }
            int found = after[static_cast<std::size_t>(code) * Symbols];
            while (found != 0) {
                code = found;
                if (--count == 0) {
                    break;
                }
                found = after[static_cast<std::size_t>(code) * Symbols];
            }
            if (count == 0) {
                break;
            }
            // A miss: the code goes out, and its string and the symbol become an entry.
            emit(code);
            if (free >= MaxCodes - 1) {
                emit(clearCode);
                freeCode = free;
                Reset();
                free = freeCode;
                codeWidth = width;
            } else {
                const auto made = static_cast<std::uint16_t>(free++);
                const std::uint32_t slot = static_cast<std::uint32_t>(code) * Symbols + static_cast<std::uint32_t>(symbol);
                table[slot] = made;
                slots[made] = slot;
                // A miss from symbol^k can only be at the longest run of symbol.
                const int had = lengths[code];
                if (had != 0 && had == longestRuns[symbol] && code == run[had]) {
                    lengths[made] = static_cast<std::uint16_t>(had + 1);
                    run[had + 1] = made;
                    longestRuns[symbol] = static_cast<std::uint16_t>(had + 1);
                }
            }
            code = symbol;
            --count;
        }
    }
    current = code;
    bits = held;
    bitCount = heldCount;
    width = codeWidth;
    freeCode = free;
}

void GifLzw::End() {
    assert(out != nullptr);
    if (current != NoCode) {
        Emit(current);
    }
    Emit(clearCode + 1);
    Flush();
    for (; bitCount > 0; bitCount -= 8) {
        out->push_back(static_cast<std::uint8_t>(bits));
        bits >>= 8;
    }
    bits = 0;
    bitCount = 0;
    out = nullptr;
}

} // namespace kyrolane

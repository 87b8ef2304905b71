#include "app/gif_lzw.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace kyrolane {

namespace {

// Eight bytes, least significant first, as the codes are packed.
[[gnu::always_inline]] inline void StoreBytes(std::uint8_t* at, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &word, sizeof word);
    } else {
        for (int k = 0; k < 8; ++k) {
            at[k] = static_cast<std::uint8_t>(word >> (8 * k));
        }
    }
}

// The free code past which codes are one bit wider than `width`: at 12 bits, the full table.
constexpr int WidenAt(int width, int fullAt) { return width < 12 ? 1 << width : fullAt; }

} // namespace

GifLzw::GifLzw() : tables(std::make_unique<Tables>()) {
    for (int symbol = 0; symbol < Symbols; ++symbol) {
        tables->runCode[static_cast<std::size_t>(symbol) * MaxCodes + 1] = static_cast<std::uint16_t>(symbol);
    }
}

void GifLzw::Begin(std::vector<std::uint8_t>& bytes, int size) {
    assert(size >= 2 && size <= MaxCodeSize);
    out = &bytes;
    codeSize = size;
    clearCode = 1 << size;
    bits = 0;
    bitCount = 0;
    pending = 0;
    current = NoCode;
    base = NoCode;
    tailSymbol = NoSymbol;
    tail = 0;
    Reset();
    Emit(clearCode);
}

// A fresh table is a new generation of chains' ends, and the strings of one symbol are
// emptied by their rows' lengths alone; the entries of `next` are read only along chains
// that exist, so they are left as they are.
[[gnu::noinline]] void GifLzw::Reset() {
    if (++generation == 256) {
        tables->chainEnd.fill(0);
        generation = 1;
    }
    for (int symbol = 0; symbol < Symbols; ++symbol) {
        tables->runCode[static_cast<std::size_t>(symbol) * MaxCodes] = 1;
    }
    width = codeSize + 1;
    widenAt = WidenAt(width, FullAt);
    freeCode = clearCode + 2;
}

// Codes are packed least significant bit first; every code stores eight bytes and keeps
// the whole ones (a code is at most 12 bits and fewer than 8 are held before it). A code
// that the next free code no longer fits beside widens the codes after it, as the
// decoder widens its reads once it has added the entry that this code lets it make.
void GifLzw::Emit(int code) {
    bits |= static_cast<std::uint64_t>(code) << bitCount;
    bitCount += width;
    StoreBytes(chunk.data() + pending, bits);
    pending += static_cast<std::size_t>(bitCount >> 3);
    bits >>= bitCount & ~7;
    bitCount &= 7;
    if (pending >= ChunkSize) {
        Flush(pending);
    }
    if (freeCode >= widenAt && freeCode < FullAt) {
        ++width;
        widenAt = WidenAt(width, FullAt);
    }
}

// Out of line, as is Reset: both are rare, and inside the runs' loop they would take the
// registers its state is held in.
[[gnu::noinline]] void GifLzw::Flush(std::size_t bytes) {
    out->insert(out->end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(bytes));
    pending = 0;
}

// The plain loop the runs stand for:
//   for s in indices: if (current, s) in table: current = table[current, s]
//                     else: emit current; add (current, s); current = s
// with a clear code and a fresh table when the 12-bit codes run out.
void GifLzw::Put(std::span<const std::uint8_t> indices) {
    std::array<std::pair<std::uint8_t, std::int32_t>, 256> runs;
    std::size_t count = 0;
    for (std::size_t k = 0; k < indices.size();) {
        std::size_t end = k + 1;
        while (end < indices.size() && indices[end] == indices[k]) {
            ++end;
        }
        runs[count++] = {indices[k], static_cast<std::int32_t>(end - k)};
        if (count == runs.size()) {
            PutRuns(std::span(runs.data(), count));
            count = 0;
        }
        k = end;
    }
    PutRuns(std::span(runs.data(), count));
}

void GifLzw::PutRun(std::uint8_t index, int count) {
    const std::pair<std::uint8_t, std::int32_t> run{index, count};
    PutRuns(std::span(&run, 1));
}

// The coder's state is held in locals through the runs, and written back at the end.
// A run of s from the string b goes on from its chain's end, or stops within the chain:
//   (m, end) = chainEnd[b, s]
//   if (r <= m) { current = b s^r; return }
//   emit end; make end s, the chain's new end; r -= m
// and then from s alone, whose chain is the row of s (where the miss is certain):
//   m = row[0]
//   while (r > m) { emit s^m; make s^(m+1); r -= m; ++m }
//   current = s^r
// A run that continues the last one's symbol continues its tail.
void GifLzw::PutRuns(std::span<const std::pair<std::uint8_t, std::int32_t>> runs) {
    Tables& t = *tables;
    std::uint8_t* const chunkStart = chunk.data();
    std::uint8_t* const chunkFull = chunkStart + ChunkSize;
    int code = current;
    int from = base;
    int symbol = tailSymbol;
    int length = tail;
    std::uint32_t stamp = generation << 24;
    std::uint64_t held = bits;
    int heldCount = bitCount;
    int codeWidth = width;
    int widen = widenAt;
    int free = freeCode;
    std::uint8_t* at = chunkStart + pending;
    const auto emit = [&](int value) {
        held |= static_cast<std::uint64_t>(value) << heldCount;
        heldCount += codeWidth;
        StoreBytes(at, held);
        at += heldCount >> 3;
        held >>= heldCount & ~7;
        heldCount &= 7;
        if (at >= chunkFull) [[unlikely]] {
            Flush(static_cast<std::size_t>(at - chunkStart));
            at = chunkStart;
        }
    };
    // After a code given at a miss: false when the table was full and starts again, so
    // that the miss makes no entry.
    const auto grow = [&]() -> bool {
        if (free < widen) [[likely]] {
            return true;
        }
        if (free < FullAt) {
            ++codeWidth;
            widen = WidenAt(codeWidth, FullAt);
            return true;
        }
        emit(clearCode);
        Reset();
        stamp = generation << 24;
        codeWidth = width;
        widen = widenAt;
        free = freeCode;
        return false;
    };
    // Before the first index there is no string to go on from; after it, an empty run
    // needs no exception: it walks no step and leaves the string as it was.
    const auto* run = runs.data();
    const auto* const end = run + runs.size();
    if (code == NoCode) {
        while (run != end && run->second == 0) {
            ++run;
        }
    }
    for (; run != end; ++run) {
        const auto [index, count] = *run;
        assert(index < clearCode && count >= 0);
        if (index != symbol) {
            from = code;
            symbol = index;
            length = 0;
        }
        length += count;
        if (from != NoCode) {
            const auto head = static_cast<std::size_t>(from) * Symbols + static_cast<std::size_t>(symbol);
            const std::uint32_t chain = t.chainEnd[head] - stamp;
            // An end of another generation is none (worked out: which it is, is the data's).
            const std::uint32_t ours = 0u - static_cast<std::uint32_t>(chain < (1u << 24));
            const int longest = static_cast<int>((chain >> 12) & ours);
            if (length <= longest) {
                // Within the chain, a step an entry (the run is short, or a string of it was
                // made a step at a time, as a row at a time down a face).
                code = from;
                for (int k = 0; k < length; ++k) {
                    code = t.next[static_cast<std::size_t>(code) * Symbols + static_cast<std::size_t>(symbol)];
                }
                continue;
            }
            const int last = longest == 0 ? from : static_cast<int>(chain & 0xFFF);
            emit(last);
            if (grow()) {
                t.next[static_cast<std::size_t>(last) * Symbols + static_cast<std::size_t>(symbol)] =
                    static_cast<std::uint16_t>(free);
                t.chainEnd[head] = stamp | static_cast<std::uint32_t>(longest + 1) << 12 | static_cast<std::uint32_t>(free);
                ++free;
            }
            length -= longest;
            from = NoCode;
        }
        std::uint16_t* const row = t.runCode.data() + static_cast<std::size_t>(symbol) * MaxCodes;
        int m = row[0];
        while (length > m) {
            length -= m;
            emit(row[m]);
            if (grow()) {
                row[++m] = static_cast<std::uint16_t>(free++);
            } else {
                m = 1;
            }
        }
        row[0] = static_cast<std::uint16_t>(m);
        code = row[length];
    }
    current = code;
    base = from;
    tailSymbol = symbol;
    tail = length;
    bits = held;
    bitCount = heldCount;
    width = codeWidth;
    widenAt = widen;
    freeCode = free;
    pending = static_cast<std::size_t>(at - chunkStart);
}

void GifLzw::End() {
    assert(out != nullptr);
    if (current != NoCode) {
        Emit(current);
    }
    Emit(clearCode + 1);
    Flush(pending);
    if (bitCount > 0) {
        out->push_back(static_cast<std::uint8_t>(bits));
    }
    bits = 0;
    bitCount = 0;
    out = nullptr;
}

} // namespace kyrolane

#include "app/gif_lzw.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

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

// The width of a code given while `free` is the next free code. The decoder widens its
// reads once it has made the entry that needs the wider code, one code after the coder
// made it; so a code is as wide as the free code before it needs, from codeSize + 1 bits
// to 12:
//   width = codeSize + 1; for each code: emit at width; if (free >= 1 << width) ++width
constexpr int WidthAt(int free, int codeSize) {
    return std::min(
        12,
        std::max(codeSize + 1, static_cast<int>(std::bit_width(static_cast<unsigned>(free - 1)))));
}

// The last free code a code of `width` bits is given at.
constexpr int LastFreeOf(int width) {
    return width < 12 ? 1 << width : 1 << 12;
}

// The first `count` codes of a table, the first given at its first free code, a stretch
// of one width at a time: each(from, to, width) for codes from..to-1.
template <typename Each> void ByWidth(int count, int codeSize, Each&& each) {
    int free = (1 << codeSize) + 2;
    for (int k = 0; k < count;) {
        const int width = WidthAt(free, codeSize);
        const int end = std::min(count, k + LastFreeOf(width) - free + 1);
        each(k, end, width);
        free += end - k;
        k = end;
    }
}

// The bit writer's state between codes: fewer than 8 bits not yet in whole bytes.
struct Bits {
    std::uint8_t* at;
    std::uint64_t held;
    int count;
};

// One code at a time (the plain packing; the end of a stretch of one width).
void PackEach(const std::uint16_t* codes, int count, int width, Bits& bits) {
    for (int k = 0; k < count; ++k) {
        bits.held |= static_cast<std::uint64_t>(codes[k]) << bits.count;
        bits.count += width;
        StoreBytes(bits.at, bits.held);
        bits.at += bits.count >> 3;
        bits.held >>= bits.count & ~7;
        bits.count &= 7;
    }
}

// Eight codes of Width bits are Width whole bytes, so the bits held before them stay as
// many after: the eight are put together with shifts fixed at compile time, in two
// words, moved up past the bits held in one shift, and stored whole. The same bytes as
// PackEach.
template <int Width> void PackEights(const std::uint16_t* codes, int count, Bits& bits) {
    static_assert(Width >= 3 && Width <= 12);
    const int n = bits.count;
    std::uint8_t* at = bits.at;
    std::uint64_t held = bits.held;
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            const auto put = [&]<int Bit>(std::uint64_t code) {
                if constexpr (Bit < 64) {
                    low |= code << Bit;
                    if constexpr (Bit + Width > 64) {
                        high |= code >> (64 - Bit);
                    }
                } else {
                    high |= code << (Bit - 64);
                }
            };
            (put.template operator()<static_cast<int>(I) * Width>(codes[k + static_cast<int>(I)]),
             ...);
        }
        (std::make_index_sequence<8>{});
        // Up by the n bits held (0 to 7): the top of `low` goes into `high`, in two shifts
        // so that n = 0 shifts by no more than 63.
        high = (high << n) | ((low >> 1) >> (63 - n));
        low = (low << n) | held;
        StoreBytes(at, low);
        StoreBytes(at + 8, high);
        at += Width;
        // The n bits past the Width bytes: all that the two words hold beyond them.
        if constexpr (Width < 8) {
            held = (low >> (8 * Width)) | (high << (64 - 8 * Width));
        } else if constexpr (Width == 8) {
            held = high;
        } else {
            held = high >> (8 * Width - 64);
        }
    }
    bits.at = at;
    bits.held = held;
    PackEach(codes + k, count - k, Width, bits);
}

template <std::size_t... W>
void PackWidth(const std::uint16_t* codes, int count, int width, Bits& bits,
               std::index_sequence<W...>) {
    ((width == static_cast<int>(W) + 3 ? PackEights<static_cast<int>(W) + 3>(codes, count, bits)
                                       : void()),
     ...);
}

} // namespace

GifLzw::GifLzw() : tables(std::make_unique<Tables>()) {
    for (int symbol = 0; symbol < Symbols; ++symbol) {
        tables->runCode[static_cast<std::size_t>(symbol) * MaxCodes + 1] =
            static_cast<std::uint16_t>(symbol);
    }
}

void GifLzw::Begin(std::vector<std::uint8_t>& bytes, int size, Clear when) {
    assert(size >= 2 && size <= MaxCodeSize);
    clear = when;
    pixels = 0;
    tableStart = 0;
    out = &bytes;
    started = bytes.size();
    codeSize = size;
    clearCode = 1 << size;
    bits = 0;
    bitCount = 0;
    kept = 0;
    current = NoCode;
    base = NoCode;
    tailSymbol = NoSymbol;
    tail = 0;
    Reset();
    Emit(clearCode, codeSize + 1);
}

// A fresh table is a new generation of chains' ends, and the strings of one symbol are
// emptied by their rows' lengths alone; the entries of `prefix` are read only along chains
// that exist, so they are left as they are.
[[gnu::noinline]] void GifLzw::Reset() {
    if (++generation == 256) {
        tables->chainEnd.fill(0);
        generation = 1;
    }
    for (int symbol = 0; symbol < Symbols; ++symbol) {
        tables->runCode[static_cast<std::size_t>(symbol) * MaxCodes] = 1;
    }
    freeCode = clearCode + 2;
    full = false;
}

// Codes are packed least significant bit first; every code stores eight bytes and keeps
// the whole ones (a code is at most 12 bits and fewer than 8 are held before it).
void GifLzw::Emit(int code, int codeWidth) {
    const std::size_t size = out->size();
    out->resize(size + 8);
    bits |= static_cast<std::uint64_t>(code) << bitCount;
    bitCount += codeWidth;
    StoreBytes(out->data() + size, bits);
    out->resize(size + static_cast<std::size_t>(bitCount >> 3));
    bits >>= bitCount & ~7;
    bitCount &= 7;
}

// The kept codes a width at a time: the codes between two widenings have one width.
[[gnu::noinline]] void GifLzw::Pack(int count) {
    const std::size_t size = out->size();
    // Room for 12 bits a code, and the eight or sixteen bytes the last store writes.
    out->resize(size + static_cast<std::size_t>(count) * 12 / 8 + 24);
    Bits packed{out->data() + size, bits, bitCount};
    if (full) {
        PackEights<12>(codes.data(), count, packed);
    } else {
        ByWidth(count, codeSize, [&](int from, int to, int width) {
            PackWidth(codes.data() + from, to - from, width, packed,
                      std::make_index_sequence<10>{});
        });
    }
    bits = packed.held;
    bitCount = packed.count;
    out->resize(static_cast<std::size_t>(packed.at - out->data()));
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
    // The state in unsigned locals, which index the tables as they are; None is NoCode
    // and NoSymbol.
    constexpr std::uint32_t None = 0xFFFFFFFFu;
    static_assert(static_cast<std::uint32_t>(NoCode) == None &&
                  static_cast<std::uint32_t>(NoSymbol) == None);
    Tables& t = *tables;
    std::uint16_t* const given = codes.data();
    std::uint16_t* emitted = given + kept;
    auto code = static_cast<std::uint32_t>(current);
    auto from = static_cast<std::uint32_t>(base);
    auto symbol = static_cast<std::uint32_t>(tailSymbol);
    auto length = static_cast<std::uint32_t>(tail);
    std::uint32_t stamp = generation << 24;
    auto free = static_cast<std::uint32_t>(freeCode);
    // Pixels put, to the end of the run being walked.
    auto at = pixels;
    // After a code given at a miss, `left` pixels short of the runs put: false when the
    // table is full, so that the miss makes no entry (and it may start again). The slow
    // path reloads the table's state whether it started again or not: a branch there costs
    // the walk its registers.
    const auto grow = [&](std::uint32_t left) -> bool {
        if (free < FullAt) [[likely]] {
            return true;
        }
        kept = static_cast<int>(emitted - given);
        WhenFull(at - left);
        stamp = generation << 24;
        free = static_cast<std::uint32_t>(freeCode);
        emitted = given + kept;
        return false;
    };
    // From `symbol` alone, `length` copies of it: along its row, where past the longest
    // string the miss is certain.
    const auto alone = [&] {
        std::uint16_t* const row = t.runCode.data() + symbol * MaxCodes;
        std::uint32_t m = row[0];
        if (length > m) {
            do {
                length -= m;
                *emitted++ = row[m];
                if (free < FullAt) [[likely]] {
                    row[++m] = static_cast<std::uint16_t>(free++);
                } else {
                    // A fresh table empties the rows; a full one keeps its strings.
                    row[0] = static_cast<std::uint16_t>(m);
                    grow(length);
                    m = row[0];
                }
            } while (length > m);
            row[0] = static_cast<std::uint16_t>(m);
        }
        code = row[length];
        from = None;
    };
    // Before the first index there is no string to go on from; after it, an empty run
    // needs no exception: it walks no step and leaves the string as it was.
    const auto* run = runs.data();
    const auto* const end = run + runs.size();
    if (code == None) {
        while (run != end && run->second == 0) {
            ++run;
        }
        if (run == end) {
            return;
        }
        symbol = run->first;
        length = static_cast<std::uint32_t>(run->second);
        at += length;
        alone();
        ++run;
    }
    for (; run != end; ++run) {
        const std::uint32_t index = run->first;
        const auto count = static_cast<std::uint32_t>(run->second);
        assert(static_cast<int>(index) < clearCode && run->second >= 0);
        at += count;
        if (index != symbol) [[likely]] {
            from = code;
            symbol = index;
            length = count;
        } else {
            // The same symbol again: the same string goes on.
            length += count;
            if (from == None) {
                alone();
                continue;
            }
        }
        const std::uint32_t head = from * Symbols + symbol;
        const std::uint32_t chain = t.chainEnd[head] - stamp;
        // An end of another generation is none (worked out: which it is, is the data's).
        const std::uint32_t ours = 0u - static_cast<std::uint32_t>(chain < (1u << 24));
        const std::uint32_t longest = (chain >> 12) & ours;
        if (length <= longest) {
            // Within the chain, back from its end a step a string (the run is short, or a
            // string of it was made a step at a time, as a row at a time down a face).
            code = chain & 0xFFF;
            for (std::uint32_t k = length; k < longest; ++k) {
                code = t.prefix[code];
            }
            continue;
        }
        const std::uint32_t last = longest == 0 ? from : chain & 0xFFF;
        *emitted++ = static_cast<std::uint16_t>(last);
        if (grow(length - longest)) {
            t.prefix[free] = static_cast<std::uint16_t>(last);
            // The chain one longer, ending at the new code.
            t.chainEnd[head] = ((chain & ours & ~0xFFFu) + (1u << 12)) + (stamp + free);
            ++free;
        }
        length -= longest;
        alone();
    }
    current = static_cast<int>(code);
    base = static_cast<int>(from);
    tailSymbol = static_cast<int>(symbol);
    tail = static_cast<int>(length);
    freeCode = static_cast<int>(free);
    kept = static_cast<int>(emitted - given);
    pixels = at;
}

// Past a full table the codes are all 12 bits, and a fresh one would cost about what this
// one did till it filled: its bits over its pixels. A window of codes at a time is
// weighed against that, and the table clears at the first window that costs more.
void GifLzw::WhenFull(std::uint64_t at) {
    // The walk holds the free code; a full table keeps it where it is.
    freeCode = FullAt;
    if (clear == Clear::WhenFull || (full && ClearNow(at))) {
        Pack(kept);
        kept = 0;
        Emit(clearCode, 12);
        Reset();
        tableStart = at;
        return;
    }
    if (!full) {
        tableBits = CodeBits(kept);
        tablePixels = at - tableStart;
        Pack(kept);
        kept = 0;
        full = true;
        windowStart = at;
        windowCodes = 0;
    } else if (kept >= MaxCodes) {
        Pack(kept);
        kept = 0;
    }
}

bool GifLzw::ClearNow(std::uint64_t at) {
    if (++windowCodes < Window) {
        return false;
    }
    const bool dearer = std::uint64_t{12} * static_cast<std::uint64_t>(windowCodes) * tablePixels >
                        (at - windowStart) * tableBits;
    windowStart = at;
    windowCodes = 0;
    return dearer;
}

// The bits of the first `count` codes of a table, the first given at its first free code.
std::uint64_t GifLzw::CodeBits(int count) const {
    std::uint64_t total = 0;
    ByWidth(count, codeSize, [&](int from, int to, int width) {
        total += static_cast<std::uint64_t>(to - from) * static_cast<std::uint64_t>(width);
    });
    return total;
}

std::size_t GifLzw::Size() const {
    assert(out != nullptr);
    const std::uint64_t codeBits =
        full ? std::uint64_t{12} * static_cast<std::uint64_t>(kept) : CodeBits(kept);
    auto total = static_cast<std::size_t>(bitCount) + static_cast<std::size_t>(codeBits);
    if (current != NoCode) {
        total += static_cast<std::size_t>(WidthAt(freeCode, codeSize));
    }
    total +=
        static_cast<std::size_t>(WidthAt(current != NoCode ? freeCode + 1 : freeCode, codeSize));
    return out->size() - started + (total + 7) / 8;
}

void GifLzw::End() {
    assert(out != nullptr);
    Pack(kept);
    kept = 0;
    // The last code is given at the free code as any other, and the end code after it
    // as if that had made an entry.
    if (current != NoCode) {
        Emit(current, WidthAt(freeCode, codeSize));
    }
    Emit(clearCode + 1, WidthAt(current != NoCode ? freeCode + 1 : freeCode, codeSize));
    if (bitCount > 0) {
        out->push_back(static_cast<std::uint8_t>(bits));
    }
    bits = 0;
    bitCount = 0;
    out = nullptr;
}

} // namespace kyrolane

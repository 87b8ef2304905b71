#pragma once

// The LZW compression of a GIF image's colour indices (the variable-length-code LZW of
// Welch, 1984, as the GIF89a format adapts it), with the dictionary held in dense
// tables keyed by (code, symbol), no hashing, since the table's colours are few. Until the
// table is full its codes are those giflib's own encoder makes from the same indices: the
// same code widths. There giflib clears the table at once; by default this coder goes on
// with the full table, since its strings are what the picture is made of, and clears it
// only when its codes cost more bits a pixel than the table did while it filled (a fresh
// one should cost about as much again). Tested by tests/app/gif_lzw_test.cpp against
// giflib's encoder (clearing when full) and its decoder (the deferred clear).
//
// The indices come as runs, since a frame is spans of one colour, and the walk takes a
// run at once wherever it can. Every string is some string b (or none) followed by k
// copies of one symbol s, and from b the strings b s^1 .. b s^m that exist are made in
// that order, each at a miss at the one before; so the table keeps, beside each entry
// (b, s), the last of them and m (the chain's end). A run of r copies of s after b goes
// to b s^(k+r) at once if that exists, and otherwise to b s^m, gives its code, makes
// b s^(m+1), and goes on from s alone: a string of copies of one symbol, whose chain
// from nothing is s^1 .. s^m' and held apart, by symbol and length, so that each code it
// gives past there costs no look-up at all. The codes are those of the plain walk.
//
// The walk keeps its codes as they are given; they are packed into bytes, eight at a
// time, when the table fills or starts again or the image ends, since a code's width
// follows from the free code it was given at (and past a full table is 12 bits).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kyrolane {

class GifLzw {
public:
    // The widest indices: the 32 colours of the writer's table.
    static constexpr int MaxCodeSize = 5;

    // When the table is full: giflib's encoder clears it at once (WhenFull); Deferred
    // goes on with the full table at 12-bit codes, making no entries, and clears it only
    // once the codes given since cost more bits a pixel than the table's own did.
    enum class Clear { WhenFull, Deferred };

    GifLzw();

    // Starts an image whose indices are all below 2^codeSize (2 to MaxCodeSize, the
    // image's minimum code size): the bytes of its codes go to `out` (appended), as one
    // stream; the caller splits them into the file's sub-blocks. `clear` says what the
    // coder does when the table is full.
    void Begin(std::vector<std::uint8_t>& out, int codeSize, Clear clear = Clear::Deferred);
    void Put(std::span<const std::uint8_t> indices);
    // `count` copies of `index`: the same codes as Put of those indices.
    void PutRun(std::uint8_t index, int count);
    // Each run's `second` copies of its index `first`, in order: the same codes as PutRun
    // of each.
    void PutRuns(std::span<const std::pair<std::uint8_t, std::int32_t>> runs);
    // The last code, the end-of-information code and the last partial byte.
    void End();
    // The bytes of the image's codes, from Begin on, that End would leave in `out`, worked
    // out without packing the codes kept: cheaper than End, for a caller that compresses
    // two forms of an image and keeps the smaller. A form it drops needs no End: the
    // next Begin starts afresh.
    [[nodiscard]] std::size_t Size() const;

private:
    // The table's rows have room for the widest indices whatever the image's own.
    static constexpr int Symbols = 1 << MaxCodeSize;
    static constexpr int MaxCodes = 4096; // 12-bit codes
    // The code the table is full at: giflib clears it there rather than make code 4095.
    static constexpr int FullAt = MaxCodes - 1;
    static constexpr int NoCode = -1;
    static constexpr int NoSymbol = -1;
    // The codes of a table's generation are kept as they are given, and packed into
    // bytes when the table starts again or the image ends: a code's width follows from
    // the free code it was given at alone, so the walk keeps no bits. A generation gives
    // at most one code a free code, and a little room is left past that.
    static constexpr std::size_t CodeRoom = MaxCodes + 16;
    // The codes a full table's cost is weighed over: a quarter of a table's, so that one
    // face's luck decides nothing (over the solids' turns, windows from 512 codes up give
    // the same files, shorter ones clear too soon).
    static constexpr int Window = 1024;

    // One code of `codeWidth` bits, straight into the bytes.
    void Emit(int code, int codeWidth);
    // The first `count` codes kept into the bytes: the generation's, the first given at
    // its first free code and each one after at the next.
    // With the table full, all the kept codes are 12 bits wide.
    void Pack(int count);
    void Reset();
    // At a miss with the table full, `at` pixels into the image: clears the table or goes
    // on with it (freeCode tells which); the codes kept since the last packing are `kept`.
    void WhenFull(std::uint64_t at);
    // Whether the window of codes that ends at `at` pixels costs more than the table did.
    bool ClearNow(std::uint64_t at);
    [[nodiscard]] std::uint64_t CodeBits(int count) const;

    // The dictionary, as a few tables of fixed size in one block (so that one register
    // reaches them all). Rows of entries are Symbols wide whatever the image's symbols.
    struct Tables {
        // The strings of copies of one symbol, a row of MaxCodes a symbol: row[k] is the
        // code of symbol^k for k from 1 to m, and row[0] is m. (First in the block: a
        // row's address is the block's plus the symbol's offset.)
        std::array<std::uint16_t, Symbols * MaxCodes> runCode;
        // chainEnd[b * Symbols + s]: generation << 24 | m << 12 | the code of b s^m, the
        // longest of b's chain along s; an entry of another generation stands for m = 0.
        std::array<std::uint32_t, MaxCodes * Symbols> chainEnd;
        // prefix[code]: the code of the string less its last symbol, for the codes of the
        // chains (a chain's strings are walked back from its end).
        std::array<std::uint16_t, MaxCodes> prefix;
    };
    std::unique_ptr<Tables> tables;
    // The table's generation, 1 to 255: a fresh table is the next one, and only when they
    // run out are the chains' ends emptied.
    std::uint32_t generation = 0;
    std::vector<std::uint8_t>* out = nullptr;
    // The size of `out` at Begin.
    std::size_t started = 0;
    // Bits of codes not yet stored in whole bytes (fewer than 8 between codes).
    std::uint64_t bits = 0;
    int bitCount = 0;
    int codeSize = MaxCodeSize;
    int clearCode = 1 << MaxCodeSize;
    int freeCode = clearCode + 2;
    // The current string, and what it is made of: the string `base` (NoCode for none)
    // followed by `tail` copies of `tailSymbol`.
    int current = NoCode;
    int base = NoCode;
    int tailSymbol = NoSymbol;
    int tail = 0;
    Clear clear = Clear::Deferred;
    // The table is full and goes on without entries (Deferred only).
    bool full = false;
    // Pixels put since Begin (to the end of the last run).
    std::uint64_t pixels = 0;
    // The deferred clear's measure: where the table started, the bits and pixels of its
    // codes till it filled, and the window of codes since, from `windowStart` pixels.
    std::uint64_t tableStart = 0;
    std::uint64_t tableBits = 0;
    std::uint64_t tablePixels = 0;
    std::uint64_t windowStart = 0;
    int windowCodes = 0;
    // The codes of this generation not yet packed.
    std::array<std::uint16_t, CodeRoom> codes{};
    int kept = 0;
};

} // namespace kyrolane

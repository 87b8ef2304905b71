#pragma once

// The LZW compression of a GIF image's colour indices (the variable-length-code LZW of
// Welch, 1984, as the GIF89a format adapts it), with the dictionary held as a
// dense table: the next code of (code, symbol) is one look-up, no hashing, since the
// table's colours are few. The codes it makes are those giflib's own encoder makes from
// the same indices: the same code widths, the same clear when the table is full.
//
// The indices come as runs, since a frame is spans of one colour. Within a run of s the
// only strings the walk can reach from a string of k copies of s are more copies of s,
// and those that exist are s^1 .. s^m for one m, made in that order; so a run of r
// steps the walk from s^k to s^(k+r) at once while k + r <= m, and only past m does it
// give a code, as the plain walk would at the same place.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kyrolane {

class GifLzw {
public:
    // The widest indices: the 32 colours of the writer's table.
    static constexpr int MaxCodeSize = 5;

    GifLzw();

    // Starts an image whose indices are all below 2^codeSize (2 to MaxCodeSize, the
    // image's minimum code size): the bytes of its codes go to `out` (appended), as one
    // stream; the caller splits them into the file's sub-blocks.
    void Begin(std::vector<std::uint8_t>& out, int codeSize);
    void Put(std::span<const std::uint8_t> indices);
    // `count` copies of `index`: the same codes as Put of those indices.
    void PutRun(std::uint8_t index, int count);
    // Each run's `second` copies of its index `first`, in order: the same codes as PutRun
    // of each.
    void PutRuns(std::span<const std::pair<std::uint8_t, std::int32_t>> runs);
    // The last code, the end-of-information code and the last partial byte.
    void End();

private:
    // The table's rows have room for the widest indices whatever the image's own.
    static constexpr int Symbols = 1 << MaxCodeSize;
    static constexpr int MaxCodes = 4096; // 12-bit codes
    static constexpr int NoCode = -1;

    void Emit(int code);
    void Flush();
    void Reset();
    // A code for `code`'s string followed by `symbol`, which the table lacks; `code` is
    // given out and the walk goes on from `symbol`.
    void Miss(std::uint32_t slot, int symbol);

    // next[code * Symbols + symbol]: the code of code's string followed by symbol, or 0.
    std::vector<std::uint16_t> next;
    // slotOf[code]: the slot of `next` that holds `code`, for codes firstMade up to
    // freeCode, to empty them when the table starts again.
    std::vector<std::uint32_t> slotOf;
    // A run's strings: runLength[code] is k where code's string is k copies of one
    // symbol, else 0; runCode[symbol * MaxCodes + k] is the code of symbol^k, for k up to
    // longestRun[symbol].
    std::vector<std::uint16_t> runLength;
    std::vector<std::uint16_t> runCode;
    std::vector<std::uint16_t> longestRun;
    std::vector<std::uint8_t>* out = nullptr;
    std::uint64_t bits = 0;
    int bitCount = 0;
    int codeSize = MaxCodeSize;
    int clearCode = 1 << MaxCodeSize;
    int width = MaxCodeSize + 1;
    int freeCode = clearCode + 2;
    int firstMade = freeCode;
    int current = NoCode;
    // Whole bytes of codes not yet appended to `out`, appended a chunk at a time (whole
    // words of four, so that a word always has room).
    static constexpr std::size_t ChunkSize = 256;
    std::array<std::uint8_t, ChunkSize> chunk{};
    std::size_t pending = 0;
};

} // namespace kyrolane

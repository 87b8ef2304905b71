// The writer's LZW coder against giflib: clearing a full table at once, as giflib's own
// encoder does, the same indices give the same image bytes, whether they come one by one
// or as runs, through widening codes and tables that fill up and start again; with the
// deferred clear (the writer's), whose codes differ from giflib's encoder's once a table
// fills, giflib's decoder reads the indices back.
#include "app/gif_lzw.h"

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace kyrolane {
namespace {

int Append(GifFileType* file, const GifByteType* data, int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(file->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// Split: each run cut at seeded places into pieces, empty ones among them, given a few
// at a time, so that runs of one index follow each other, within a call and across calls.
enum class Coder { Giflib, OneByOne, Runs, Split };

using Run = std::pair<std::uint8_t, std::int32_t>;

std::vector<Run> RunsOf(const std::vector<std::uint8_t>& indices) {
    std::vector<Run> runs;
    for (std::size_t k = 0; k < indices.size();) {
        std::size_t end = k;
        while (end < indices.size() && indices[end] == indices[k]) {
            ++end;
        }
        runs.emplace_back(indices[k], static_cast<std::int32_t>(end - k));
        k = end;
    }
    return runs;
}

void PutSplit(GifLzw& lzw, const std::vector<std::uint8_t>& indices) {
    std::mt19937 random(7);
    std::vector<Run> pieces;
    for (const auto& [index, length] : RunsOf(indices)) {
        for (std::int32_t left = length; left > 0;) {
            const auto piece =
                std::min<std::int32_t>(left, static_cast<std::int32_t>(random() % 5));
            pieces.emplace_back(index, piece);
            left -= piece;
        }
    }
    for (std::size_t k = 0; k < pieces.size(); k += 3) {
        lzw.PutRuns(std::span(pieces).subspan(k, std::min<std::size_t>(3, pieces.size() - k)));
    }
}

// A one-image GIF of `indices` as `width` columns, with a table of 2^codeSize colours,
// compressed by `coder` (whose coder has compressed `before` first, at `beforeSize`).
std::vector<std::uint8_t> Gif(const std::vector<std::uint8_t>& indices, int width, int codeSize,
                              Coder coder, const std::vector<std::uint8_t>& before = {},
                              int beforeSize = 0, GifLzw::Clear clear = GifLzw::Clear::WhenFull) {
    const int Colours = 1 << codeSize;
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* file = EGifOpen(&bytes, Append, &error);
    std::vector<GifColorType> table(Colours);
    ColorMapObject* map = GifMakeMapObject(Colours, table.data());
    const int height = static_cast<int>(indices.size()) / width;
    EXPECT_EQ(EGifPutScreenDesc(file, width, height, 8, 0, map), GIF_OK);
    GifFreeMapObject(map);
    EXPECT_EQ(EGifPutImageDesc(file, 0, 0, width, height, false, nullptr), GIF_OK);
    if (coder == Coder::Giflib) {
        std::vector<GifPixelType> line(indices.begin(), indices.end());
        for (int y = 0; y < height; ++y) {
            EXPECT_EQ(EGifPutLine(file, line.data() + static_cast<std::size_t>(y) * width, width),
                      GIF_OK);
        }
    } else {
        std::vector<std::uint8_t> codes;
        GifLzw lzw;
        if (!before.empty()) {
            lzw.Begin(codes, beforeSize, clear);
            lzw.Put(before);
            lzw.End();
            codes.clear();
        }
        lzw.Begin(codes, codeSize, clear);
        if (coder == Coder::OneByOne) {
            lzw.Put(indices);
        } else if (coder == Coder::Runs) {
            for (const auto& [index, length] : RunsOf(indices)) {
                lzw.PutRun(index, length);
            }
        } else {
            PutSplit(lzw, indices);
        }
        const std::size_t size = lzw.Size();
        lzw.End();
        EXPECT_EQ(codes.size(), size) << "the size told before End";
        GifByteType block[256];
        for (std::size_t at = 0; at < codes.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, codes.size() - at);
            block[0] = static_cast<GifByteType>(length);
            std::copy_n(codes.data() + at, length, block + 1);
            EXPECT_EQ(EGifPutCodeNext(file, block), GIF_OK);
        }
        EXPECT_EQ(EGifPutCodeNext(file, nullptr), GIF_OK);
    }
    EXPECT_EQ(EGifCloseFile(file, &error), GIF_OK);
    return bytes;
}

// Runs of random colours and lengths: short runs fill the table and make it start
// again many times over; long ones grow strings of one colour far down a run.
std::vector<std::uint8_t> Runs(std::uint32_t seed, int size, int longestRun, int colours) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> indices;
    while (static_cast<int>(indices.size()) < size) {
        const auto colour = static_cast<std::uint8_t>(random() % colours);
        const int length = 1 + static_cast<int>(random() % longestRun);
        indices.insert(indices.end(), static_cast<std::size_t>(length), colour);
    }
    indices.resize(static_cast<std::size_t>(size));
    return indices;
}

// Rows of a few faces whose edges move a little from row to row: the same colours meet
// again and again, so strings of one colour after another colour's grow long.
std::vector<std::uint8_t> Faces(int width, int height) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        const int first = 40 + y % 9;
        const int second = std::min(width - first, 120 + y / 3);
        indices.insert(indices.end(), static_cast<std::size_t>(first), std::uint8_t{0});
        indices.insert(indices.end(), static_cast<std::size_t>(second), std::uint8_t{5});
        indices.insert(indices.end(), static_cast<std::size_t>(width - first - second),
                       static_cast<std::uint8_t>(y % 2 == 0 ? 3 : 0));
    }
    return indices;
}

// An image of the tables below: its indices, width and minimum code size.
struct ImageCase {
    const char* name;
    std::vector<std::uint8_t> indices;
    int width;
    int codeSize;
};

TEST(GifLzw, GivesGiflibsOwnCodesOneByOneAndAsRuns) {
    const ImageCase cases[] = {
        {"one pixel", {7}, 1, 5},
        {"one colour, a frame's size", std::vector<std::uint8_t>(600 * 400, 16), 600, 5},
        {"noise: the table fills and clears", Runs(1, 200 * 300, 1, 32), 200, 5},
        {"short runs of few colours", Runs(2, 300 * 300, 6, 3), 300, 2},
        {"long runs, a frame's spans", Runs(3, 600 * 400, 400, 18), 600, 5},
        {"eight colours", Runs(4, 300 * 200, 30, 8), 300, 3},
        {"noise of four colours", Runs(5, 150 * 100, 1, 4), 150, 2},
        {"mixed", Runs(6, 97 * 89, 40, 16), 97, 4},
        {"faces: runs after other colours", Faces(300, 400), 300, 3},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> expected =
            Gif(c.indices, c.width, c.codeSize, Coder::Giflib);
        EXPECT_EQ(Gif(c.indices, c.width, c.codeSize, Coder::OneByOne), expected);
        EXPECT_EQ(Gif(c.indices, c.width, c.codeSize, Coder::Runs), expected);
        EXPECT_EQ(Gif(c.indices, c.width, c.codeSize, Coder::Split), expected);
    }
}

// The coder is kept from image to image: what an image before made, with fewer or more
// symbols and a table that filled, leaves nothing behind.
TEST(GifLzw, AnImageAfterAnotherGivesItsOwnCodes) {
    for (const int beforeSize : {2, 5}) {
        const std::vector<std::uint8_t> before = Runs(8, 200 * 100, 3, 1 << beforeSize);
        for (const int codeSize : {2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << "code size " << beforeSize << ", then " << codeSize);
            const std::vector<std::uint8_t> indices = Runs(9, 300 * 100, 20, 1 << codeSize);
            EXPECT_EQ(Gif(indices, 300, codeSize, Coder::Runs, before, beforeSize),
                      Gif(indices, 300, codeSize, Coder::Giflib));
        }
    }
}

// The codes of the one image in a GIF that Gif() made: after the header, the screen, its
// table, the image's descriptor and its minimum code size, in sub-blocks.
std::vector<std::uint8_t> CodesIn(const std::vector<std::uint8_t>& gif, int codeSize) {
    std::vector<std::uint8_t> codes;
    for (std::size_t at = 13 + 3 * (std::size_t{1} << codeSize) + 10 + 1; gif[at] != 0;
         at += gif[at] + 1) {
        codes.insert(codes.end(), gif.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                     gif.begin() + static_cast<std::ptrdiff_t>(at) + 1 + gif[at]);
    }
    return codes;
}

// Hundreds of images through one coder, as a recording's frames go: each gives giflib's
// codes however many tables came before it, and Size() tells their bytes before End. A large image
// of many colours comes back after hundreds of small ones of few, so that what the first one made
// and nothing since overwrote is met again.
TEST(GifLzw, ManyImagesThroughOneCoderEachGiveTheirOwnCodes) {
    GifLzw lzw;
    const std::vector<std::uint8_t> large = Runs(10, 120 * 40, 4, 32);
    for (int image = 0; image < 600; ++image) {
        const bool isLarge = image % 300 == 0;
        const int codeSize = isLarge ? 5 : 2;
        // Small ones of every length up to 200 end at every free code up to 200, the
        // widenings among them.
        const int width = isLarge ? 120 : 1 + image % 200;
        const std::vector<std::uint8_t> indices =
            isLarge ? large
                    : Runs(static_cast<std::uint32_t>(100 + image), width, 1 + image % 3, 4);
        std::vector<std::uint8_t> codes;
        lzw.Begin(codes, codeSize, GifLzw::Clear::WhenFull);
        for (const auto& [index, length] : RunsOf(indices)) {
            lzw.PutRun(index, length);
        }
        const std::size_t size = lzw.Size();
        lzw.End();
        ASSERT_EQ(codes.size(), size) << "image " << image;
        ASSERT_EQ(codes, CodesIn(Gif(indices, width, codeSize, Coder::Giflib), codeSize))
            << "image " << image;
    }
}

int Read(GifFileType* file, GifByteType* data, int length) {
    auto* bytes = static_cast<std::span<const std::uint8_t>*>(file->UserData);
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(length), bytes->size());
    std::copy_n(bytes->data(), count, data);
    *bytes = bytes->subspan(count);
    return static_cast<int>(count);
}

// The indices of the one image in `gif`, as giflib's decoder reads them.
std::vector<std::uint8_t> Decoded(const std::vector<std::uint8_t>& gif) {
    std::span<const std::uint8_t> left(gif);
    int error = 0;
    GifFileType* file = DGifOpen(&left, Read, &error);
    EXPECT_NE(file, nullptr) << GifErrorString(error);
    if (file == nullptr) {
        return {};
    }
    EXPECT_EQ(DGifSlurp(file), GIF_OK) << GifErrorString(file->Error);
    std::vector<std::uint8_t> indices;
    if (file->ImageCount == 1) {
        const SavedImage& image = file->SavedImages[0];
        indices.assign(image.RasterBits,
                       image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
    }
    EXPECT_EQ(DGifCloseFile(file, &error), GIF_OK);
    return indices;
}

// Noise of a few colours, then of many: the strings the full table holds fit the first
// part alone, and on the second a fresh table pays.
std::vector<std::uint8_t> FewThenMany(int size) {
    std::vector<std::uint8_t> indices = Runs(11, size / 2, 2, 2);
    const std::vector<std::uint8_t> many = Runs(12, size - size / 2, 1, 32);
    indices.insert(indices.end(), many.begin(), many.end());
    return indices;
}

// The deferred clear, each image coded after the one before it (what that left behind
// must not change the next): giflib's decoder reads the same indices back whether they
// came one by one, as runs or in pieces (the three give the same bytes), Size() told
// them, and the file is no larger than with the table cleared at once.
TEST(GifLzw, TheDeferredClearDecodesToTheSameIndices) {
    const ImageCase cases[] = {
        {"one pixel", {7}, 1, 5},
        {"noise: the table fills many times", Runs(1, 600 * 400, 1, 32), 600, 5},
        {"few colours, then many: a clear pays", FewThenMany(600 * 400), 600, 5},
        {"short runs of few colours", Runs(2, 600 * 400, 6, 3), 600, 2},
        {"long runs, a frame's spans", Runs(3, 600 * 400, 400, 18), 600, 5},
        {"the table just full", Runs(13, 80 * 50, 1, 8), 80, 3},
        {"faces: runs after other colours", Faces(600, 400), 600, 3},
        {"noise of four colours", Runs(5, 300 * 200, 1, 4), 300, 2},
    };
    const ImageCase* before = &cases[std::size(cases) - 1];
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> gif;
        for (const Coder coder : {Coder::OneByOne, Coder::Runs, Coder::Split}) {
            const std::vector<std::uint8_t> bytes =
                Gif(c.indices, c.width, c.codeSize, coder, before->indices, before->codeSize,
                    GifLzw::Clear::Deferred);
            if (gif.empty()) {
                gif = bytes;
            } else {
                EXPECT_EQ(bytes, gif) << "coder " << static_cast<int>(coder);
            }
        }
        EXPECT_EQ(Decoded(gif), c.indices);
        EXPECT_LE(gif.size(), Gif(c.indices, c.width, c.codeSize, Coder::Runs).size());
        before = &c;
    }
}

} // namespace
} // namespace kyrolane

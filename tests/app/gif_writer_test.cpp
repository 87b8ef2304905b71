// The GIF writer, judged by giflib's decoder: every frame decodes to the pixels it was
// given, the colour table is the palette's, and later frames keep to their changes.
#include "app/gif_writer.h"
#include "base/error.h"
#include "render/palette.h"
#include "tests/support/gif_decoder.h"

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <string>
#include <vector>

namespace kyrolane {
namespace {

using testing::DecodeGif;
using testing::DecodedGif;

constexpr int W = 7;
constexpr int H = 5;

using Picture = std::vector<std::uint32_t>;

std::uint32_t Palette(int n) {
    return PixelOf(PaletteColour(static_cast<std::int16_t>(n)));
}
const std::uint32_t Background = PixelOf({127, 127, 255});

std::vector<std::uint8_t> Encode(const std::vector<Picture>& pictures, int w = W, int h = H) {
    GifWriter writer(w, h);
    for (const Picture& picture : pictures) {
        std::vector<const std::uint32_t*> rows;
        for (int y = 0; y < h; ++y) {
            rows.push_back(picture.data() + static_cast<std::size_t>(y) * w);
        }
        writer.AddFrame(rows);
    }
    EXPECT_EQ(writer.Frames(), static_cast<int>(pictures.size()));
    return writer.Finish();
}

// A first frame that uses every colour of the table: the background and each of the 16.
Picture EveryColour() {
    Picture picture(W * H, Background);
    for (int n = 0; n < 16; ++n) {
        picture[static_cast<std::size_t>(n * 2)] = Palette(n);
    }
    return picture;
}

Picture With(Picture picture, int x, int y, std::uint32_t pixel) {
    picture[static_cast<std::size_t>(y) * W + x] = pixel;
    return picture;
}

struct Rect {
    int Left, Top, Width, Height;
};

struct Case {
    const char* name;
    Picture second;
    Rect stored; // the rectangle the second frame keeps
};

TEST(GifWriter, LaterFramesKeepOnlyTheirChangesAndDecodeToTheirPixels) {
    const Picture first = EveryColour();
    const Case cases[] = {
        {"unchanged", first, {0, 0, 1, 1}},
        {"top-left corner", With(first, 0, 0, Palette(9)), {0, 0, 1, 1}},
        {"bottom-right corner", With(first, W - 1, H - 1, Palette(4)), {W - 1, H - 1, 1, 1}},
        {"two far pixels", With(With(first, 1, 3, Palette(2)), 5, 1, Background), {1, 1, 5, 3}},
        {"every pixel", Picture(W * H, Palette(14)), {0, 0, W, H}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A third frame back to the first, so that transparency over a change is seen too.
        const std::vector<Picture> pictures = {first, c.second, first};
        const DecodedGif gif = DecodeGif(Encode(pictures));
        ASSERT_EQ(gif.Error, "");
        ASSERT_EQ(gif.Frames.size(), 3u);
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            EXPECT_EQ(gif.Frames[k].Picture, pictures[k]) << "frame " << k + 1;
            EXPECT_EQ(gif.Frames[k].Delay, 5);
            EXPECT_EQ(gif.Frames[k].Disposal, DISPOSE_DO_NOT);
        }
        const testing::GifFrame& whole = gif.Frames[0];
        EXPECT_EQ((std::vector{whole.Left, whole.Top, whole.Width, whole.Height}),
                  (std::vector{0, 0, W, H}));
        EXPECT_EQ(whole.Transparent, -1);
        const testing::GifFrame& second = gif.Frames[1];
        EXPECT_EQ((std::vector{second.Left, second.Top, second.Width, second.Height}),
                  (std::vector{c.stored.Left, c.stored.Top, c.stored.Width, c.stored.Height}));
        // Transparent, where the rectangle is stored so, takes the index of a colour that
        // the rectangle leaves out (it cannot hold all 17 and unchanged pixels too), so
        // that its codes are no wider than the colours'.
        EXPECT_LT(second.Transparent, 17);
    }
}

// The table holds the background at 0 and the other colours in the order they first
// appear, reading the frames row by row.
TEST(GifWriter, OneTableOfTheColoursAsTheyAppearLoopingForEver) {
    const DecodedGif gif = DecodeGif(Encode({EveryColour()}, W, H));
    ASSERT_EQ(gif.Error, "");
    EXPECT_EQ(gif.Version, "GIF89a");
    EXPECT_EQ(gif.Width, W);
    EXPECT_EQ(gif.Height, H);
    EXPECT_EQ(gif.Loops, 0);
    ASSERT_EQ(gif.GlobalColours.size(), 32u);
    EXPECT_EQ(gif.GlobalColours[0], Background);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(gif.GlobalColours[static_cast<std::size_t>(1 + n)], Palette(n)) << n;
    }
    EXPECT_EQ(gif.BackgroundIndex, 0);
}

// Each image's minimum code size, the byte after its descriptor, read from the file's
// blocks as the format lays them out.
std::vector<int> CodeSizes(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 13;
    if ((bytes[10] & 0x80) != 0) {
        at += 3u << ((bytes[10] & 7) + 1);
    }
    const auto skipBlocks = [&] {
        while (bytes.at(at) != 0) {
            at += bytes[at] + 1u;
        }
        ++at;
    };
    std::vector<int> sizes;
    while (bytes.at(at) != 0x3B) {
        if (bytes[at] == 0x21) {
            at += 2;
            skipBlocks();
        } else {
            EXPECT_EQ(bytes[at], 0x2C);
            EXPECT_EQ(bytes.at(at + 9) & 0x80, 0); // no table of its own
            at += 10;
            sizes.push_back(bytes.at(at++));
            skipBlocks();
        }
    }
    return sizes;
}

// Which form a rectangle is stored in, where one is far the smaller: stripes of every
// colour, one pixel wide, unchanged but for the four corners, are stored transparent
// (the rows between are one run then); one colour over them all is stored opaque, its
// few unchanged pixels (the stripes of that colour) lying within its one run.
TEST(GifWriter, TransparencyWhereItPaysAndOnlyThere) {
    constexpr int Wide = 160;
    constexpr int High = 60;
    Picture stripes(Wide * High);
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        stripes[i] = i % 17 == 16 ? Background : Palette(static_cast<int>(i % 17));
    }
    Picture corners = stripes;
    for (const std::size_t at : {std::size_t{0}, std::size_t{Wide - 1}, std::size_t{Wide * (High - 1)},
                                 std::size_t{Wide * High - 1}}) {
        corners[at] = corners[at] == Background ? Palette(0) : Background;
    }
    const Picture flat(Wide * High, Palette(7));
    const std::vector<Picture> pictures = {stripes, corners, flat};
    const DecodedGif gif = DecodeGif(Encode(pictures, Wide, High));
    ASSERT_EQ(gif.Error, "");
    ASSERT_EQ(gif.Frames.size(), 3u);
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        EXPECT_EQ(gif.Frames[k].Picture, pictures[k]) << "frame " << k + 1;
    }
    EXPECT_GE(gif.Frames[1].Transparent, 0);
    EXPECT_EQ(gif.Frames[2].Transparent, -1);
}

// A later rectangle's codes start one bit wider than the largest index it holds, the
// transparent one included, not than the largest in the table: here the first frame
// takes all 17 colours (5 bits), the second changes two pixels to the background and
// the first colour after it (indices 0 and 1: the format's smallest size, 2), and the
// third puts back palette colour 5 (index 6: 3 bits).
TEST(GifWriter, ARectangleOfFewColoursHasShortCodes) {
    const Picture first = EveryColour();
    const Picture second = With(With(first, 3, 1, Background), 4, 1, Palette(0));
    const std::vector<std::uint8_t> bytes = Encode({first, second, first});
    EXPECT_EQ(CodeSizes(bytes), (std::vector{5, 2, 3}));
    const DecodedGif gif = DecodeGif(bytes);
    ASSERT_EQ(gif.Error, "");
    EXPECT_EQ(gif.Frames[1].Picture, second);
}

// The first frame gives its first entries to the colours within the box it is told of,
// where later frames change: a colour that only stands outside it, first in the rows
// (a border), comes after them.
TEST(GifWriter, TheColoursWithinTheFirstBoxComeFirst) {
    Picture first(W * H, Background);
    first[0] = Palette(15); // outside the box, first in row order
    first[2 * W + 3] = Palette(4);
    first[3 * W + 4] = Palette(9);
    GifWriter writer(W, H);
    std::vector<const std::uint32_t*> rows;
    for (int y = 0; y < H; ++y) {
        rows.push_back(first.data() + static_cast<std::size_t>(y) * W);
    }
    writer.AddFrame(rows, PixelBox{2, 2, 6, 5});
    const DecodedGif gif = DecodeGif(writer.Finish());
    ASSERT_EQ(gif.Error, "");
    ASSERT_EQ(gif.Frames.size(), 1u);
    EXPECT_EQ(gif.Frames[0].Picture, first);
    ASSERT_GE(gif.GlobalColours.size(), 4u);
    EXPECT_EQ((std::vector(gif.GlobalColours.begin(), gif.GlobalColours.begin() + 4)),
              (std::vector{Background, Palette(4), Palette(9), Palette(15)}));
}

TEST(GifWriter, TheSameFramesGiveTheSameBytes) {
    const std::vector<Picture> pictures = {EveryColour(), With(EveryColour(), 3, 2, Palette(5))};
    EXPECT_EQ(Encode(pictures), Encode(pictures));
}

TEST(GifWriter, APixelOutsideTheTableIsAnInvalidColour) {
    GifWriter writer(W, H);
    const Picture odd = With(EveryColour(), 4, 3, PixelOf({1, 2, 3}));
    std::vector<const std::uint32_t*> rows;
    for (int y = 0; y < H; ++y) {
        rows.push_back(odd.data() + y * W);
    }
    try {
        writer.AddFrame(rows);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::InvalidColour);
        EXPECT_NE(error.Detail().find("(4, 3)"), std::string::npos) << error.Detail();
        EXPECT_NE(error.Detail().find("#010203"), std::string::npos) << error.Detail();
    }
}

} // namespace
} // namespace kyrolane

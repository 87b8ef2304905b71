// The reader fed from generated streams that no disk at hand holds: positions past 2^31
// and 2^32 bytes on a line and past 2^31 and 2^32 lines, read in one pass without a
// heap allocation; and the byte-order mark, which must be seen however the reads split.
#include "model/detail/byte_source.h"
#include "model/model.h"
#include "tests/support/counting_new.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <ostream>
#include <string>
#include <string_view>

namespace kyrolane {
namespace {

// `head`, then `count` copies of `filler`, then `tail`, handed out at most `chunk` bytes
// a read; or a read error once `failAfter` bytes have gone.
class Generated final : public detail::ByteSource {
public:
    Generated(std::string_view head, std::uint64_t count, char filler, std::string_view tail,
              std::size_t chunk = 1 << 20)
        : head(head), count(count), filler(filler), tail(tail), chunk(chunk) {}

    std::uint64_t failAfter = UINT64_MAX;
    std::uint64_t Sent() const { return sent; }

    ssize_t Read(char* into, std::size_t capacity) override {
        if (sent >= failAfter) {
            return -EIO;
        }
        capacity = std::min(capacity, chunk);
        std::size_t n = 0;
        while (n < capacity && sent < Size()) {
            if (sent < head.size()) {
                n += Copy(into + n, capacity - n, head, sent);
            } else if (sent < head.size() + count) {
                const std::uint64_t left = head.size() + count - sent;
                const auto k =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left, capacity - n));
                std::memset(into + n, filler, k);
                n += k;
                sent += k;
            } else {
                n += Copy(into + n, capacity - n, tail, sent - head.size() - count);
            }
        }
        return static_cast<ssize_t>(n);
    }

private:
    std::uint64_t Size() const { return head.size() + count + tail.size(); }
    std::size_t Copy(char* into, std::size_t room, std::string_view text, std::uint64_t from) {
        const std::size_t k = std::min<std::size_t>(room, text.size() - from);
        std::memcpy(into, text.data() + from, k);
        sent += k;
        return k;
    }

    std::string_view head;
    std::uint64_t count;
    char filler;
    std::string_view tail;
    std::size_t chunk;
    std::uint64_t sent = 0;
};

const std::string Name = "stream.txt";
constexpr std::uint64_t Two31 = std::uint64_t{1} << 31;
constexpr std::uint64_t Two32 = std::uint64_t{1} << 32;

struct FarCase {
    const char* name;
    std::uint64_t count;
    char filler;
    std::int64_t line, column; // of the bad item after the filler
};

// Named in test listings by its name, not as a dump of its bytes.
void PrintTo(const FarCase& c, std::ostream* out) {
    *out << c.name;
}

class FarPlace : public ::testing::TestWithParam<FarCase> {};

// "1 0 0" then the filler between the vertex's x and y, then a bad y.
TEST_P(FarPlace, IsCountedInSixtyFourBits) {
    const FarCase& c = GetParam();
    Generated stream("1 0 0 5", c.count, c.filler, "x 0");
    ModelStore store;
    try {
        detail::LoadModelFrom(store, Name, stream);
        FAIL() << "loaded";
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::InvalidNumber) << e.what();
        EXPECT_EQ(e.What(), Item::Coordinate(1, 1)) << e.what();
        EXPECT_EQ(e.Place().Line, c.line) << e.what();
        EXPECT_EQ(e.Place().Column, c.column) << e.what();
        EXPECT_EQ(store.Vertices[1].x, 5.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, FarPlace,
    ::testing::Values(
        // 7 bytes before the filler: the bad item starts at column 8 + count.
        FarCase{"BlanksPast2To31", Two31 + 3, ' ', 1, std::int64_t(Two31) + 11},
        FarCase{"BlanksPast2To32", Two32 + 3, ' ', 1, std::int64_t(Two32) + 11},
        FarCase{"LinesPast2To31", Two31 + 3, '\n', std::int64_t(Two31) + 4, 1},
        FarCase{"LinesPast2To32", Two32 + 3, '\n', std::int64_t(Two32) + 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadModelFrom, EndPastTwoGigabytesIsNamedAtItsPlace) {
    // The case of a file of blanks: the end is found where the blanks stop.
    Generated stream("", Two31 + 100, ' ', "");
    ModelStore store;
    try {
        detail::LoadModelFrom(store, Name, stream);
        FAIL() << "loaded";
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::PastEndOfFile);
        EXPECT_EQ(e.Place().Line, 1);
        EXPECT_EQ(e.Place().Column, std::int64_t(Two31) + 101);
        EXPECT_STREQ(e.what(), "stream.txt:1:2147483749: input past end of file (vertex count): "
                               "the file ends before this item");
    }
}

TEST(LoadModelFrom, LongRunsOfBlanksAllocateNothing) {
    // A triangle with 64 MiB of blanks and of line ends inside it: one pass, no heap.
    Generated blanks("3 3 1 1 2 3 -4.5 0.25 6 7 -8 ", std::uint64_t{1} << 26, ' ', "9 4 3 1 2 3");
    Generated lines("3 3 1 1 2 3 -4.5 0.25 6 7 -8 ", std::uint64_t{1} << 26, '\n', "9 4 3 1 2 3");
    for (Generated* stream : {&blanks, &lines}) {
        ModelStore store;
        const long before = testing::HeapAllocations();
        detail::LoadModelFrom(store, Name, *stream);
        EXPECT_EQ(testing::HeapAllocations(), before);
        EXPECT_EQ(store.Vertices[3], (Vertex{7, -8, 9}));
        EXPECT_EQ(store.Faces[1].Index[3], 3);
    }
}

// Seeded random mixes of blanks, tabs, CRs and line ends between items, read in chunks
// of random size, against the place counted naively in the text.
TEST(LoadModelFrom, PlacesAgreeWithANaiveCountOverRandomBlanks) {
    std::mt19937 random(20261221);
    const char blanks[] = {' ', '\t', '\r', '\n'};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const auto gap = [&] {
            const int n = std::uniform_int_distribution(1, 40)(random);
            for (int i = 0; i < n; ++i) {
                text += blanks[std::uniform_int_distribution(0, 3)(random)];
            }
        };
        text += "9";
        for (int item = 0; item < 5; ++item) {
            gap();
            text += "0";
        }
        gap();
        const std::size_t bad = text.size();
        text += "x";
        const std::size_t lastEnd = text.rfind('\n', bad);
        const std::int64_t line = 1 + std::count(text.begin(), text.begin() + bad, '\n');
        const std::int64_t column =
            lastEnd == std::string::npos ? bad + 1 : static_cast<std::int64_t>(bad - lastEnd);
        const auto chunk = static_cast<std::size_t>(std::uniform_int_distribution(1, 17)(random));
        Generated stream(text, 0, ' ', "", chunk);
        ModelStore store;
        try {
            detail::LoadModelFrom(store, Name, stream);
            FAIL() << "loaded";
        } catch (const Error& e) {
            ASSERT_EQ(e.Place().Line, line) << round << ": " << e.what();
            ASSERT_EQ(e.Place().Column, column) << round << ": " << e.what();
        }
    }
}

TEST(LoadModelFrom, ByteOrderMarkIsSkippedHoweverTheReadsSplitIt) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
        Generated stream("\xEF\xBB\xBF"
                         "0 0 1",
                         0, ' ', " x", chunk);
        ModelStore store;
        try {
            detail::LoadModelFrom(store, Name, stream);
            FAIL() << "loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.What(), Item::FaceColour(1)) << chunk << ": " << e.what();
            // The mark is no part of the text: the columns count from the byte after it.
            EXPECT_EQ(e.Place().Column, 7) << chunk;
        }
    }
}

TEST(LoadModelFrom, AFailedReadIsAnErrorAtItsPlace) {
    Generated stream("1 0 0 5", 1 << 20, ' ', "1 2", 4096);
    stream.failAfter = 1 << 16;
    ModelStore store;
    try {
        detail::LoadModelFrom(store, Name, stream);
        FAIL() << "loaded";
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::CannotRead) << e.what();
        EXPECT_EQ(e.Detail(), std::strerror(EIO));
        EXPECT_EQ(e.What(), Item::Coordinate(1, 1));
        // Every byte handed out was a blank of this line: the read failed just after.
        EXPECT_EQ(e.Place().Line, 1);
        EXPECT_EQ(e.Place().Column, std::int64_t(stream.Sent()) + 1);
    }
}

} // namespace
} // namespace kyrolane

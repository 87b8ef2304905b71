#include "gif_writer.h"

#include "app/detail/gif_scan.h"
#include "base/error.h"
#include "render/palette.h"

#include <gif_lib.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdio>
#include <limits>

#include <new>

namespace kyrolane {

namespace {

std::array<Colour, 17> MakeColours() {
    std::array<Colour, 17> colours{};
    for (std::int16_t n = 0; n < 16; ++n) {
        colours[static_cast<std::size_t>(n)] = PaletteColour(n);
    }
    colours[16] = BackgroundFill;
    return colours;
}

// giflib's output: appended to the writer's bytes. Nothing may be thrown through the C
// library, so running out of memory is a failed write that the library reports.
int Append(GifFileType* file, const GifByteType* data, int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(file->UserData);
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return length;
}

// The library's calls fail only when a write failed, and every write goes to memory.
void Check(int result) {
    if (result != GIF_OK) {
        throw std::bad_alloc();
    }
}

void PutLoopForever(GifFileType* file) {
    static constexpr char Application[] = "NETSCAPE2.0";
    // Sub-block 1: the loop count, 0 for ever, as a little-endian word.
    static constexpr GifByteType Loop[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(file, sizeof Application - 1, Application));
    Check(EGifPutExtensionBlock(file, sizeof Loop, Loop));
    Check(EGifPutExtensionTrailer(file));
}

} // namespace

const std::array<Colour, 17>& GifColours() {
    static const std::array<Colour, 17> colours = MakeColours();
    return colours;
}

void GifWriter::Closer::operator()(GifFileType* file) const {
    int error = 0;
    EGifCloseFile(file, &error);
}

GifWriter::GifWriter(int width, int height)
    : width(width), height(height), previous(static_cast<std::size_t>(width) * height),
      rowChanges(static_cast<std::size_t>(height)),
      stretches(static_cast<std::size_t>(width)), starts(static_cast<std::size_t>(width) + detail::StartsSlack),
      stretchScan(detail::FastestStretchScan()) {
    assert(width > 0 && height > 0 && width <= 65535 && height <= 65535);
    int error = 0;
    file.reset(EGifOpen(&bytes, Append, &error));
    if (!file) {
        throw std::bad_alloc();
    }
    // The delays and the loop are GIF89 extensions.
    EGifSetGifVersion(file.get(), true);
    // The table is written black and filled in at the end, once every colour has its
    // entry: it stands right after the six bytes of the version and the seven of the
    // screen.
    std::array<GifColorType, GifColourCount> black{};
    ColorMapObject* map = GifMakeMapObject(GifColourCount, black.data());
    if (map == nullptr) {
        throw std::bad_alloc();
    }
    const int result = EGifPutScreenDesc(file.get(), width, height, 8, GifBackgroundIndex, map);
    GifFreeMapObject(map);
    Check(result);
    tableAt = 13;
    assert(bytes.size() == tableAt + 3 * GifColourCount);
    PutLoopForever(file.get());
    table[GifBackgroundIndex] = PixelOf(BackgroundFill);
    lastPixel = table[GifBackgroundIndex];
    lastIndex = GifBackgroundIndex;
    // The background stands in every slot that no colour has taken: a pixel found there
    // is the background, whichever slot it hashes to.
    knownPixels.fill(table[GifBackgroundIndex]);
    knownIndices.fill(GifBackgroundIndex);
}

GifWriter::~GifWriter() = default;

std::uint8_t GifWriter::IndexOf(std::uint32_t pixel, int x, int y) {
    for (int i = 0; i < used; ++i) {
        if (table[static_cast<std::size_t>(i)] == pixel) {
            return static_cast<std::uint8_t>(i);
        }
    }
    const auto& colours = GifColours();
    if (std::none_of(colours.begin(), colours.end(),
                     [pixel](Colour c) { return PixelOf(c) == pixel; })) {
        char detail[96];
        std::snprintf(detail, sizeof detail,
                      "pixel (%d, %d) is #%06X, a colour the GIF does not have", x, y,
                      static_cast<unsigned>(pixel & 0xFFFFFFu));
        throw Error(ErrorKind::InvalidColour, detail);
    }
    // At most the 17 colours and a transparent index: the table has room.
    assert(used < GifColourCount - 1);
    table[static_cast<std::size_t>(used)] = pixel;
    return static_cast<std::uint8_t>(used++);
}

// A colour's index, remembered by a slot that the pixel hashes to; IndexOf only for a
// pixel not in its slot.
inline std::uint8_t GifWriter::Find(std::uint32_t pixel, int x, int y) {
    const std::size_t slot = (pixel * 0x9E3779B1u) >> (32 - KnownBits);
    if (knownPixels[slot] == pixel) {
        return knownIndices[slot];
    }
    const std::uint8_t index = IndexOf(pixel, x, y);
    knownPixels[slot] = pixel;
    knownIndices[slot] = index;
    return index;
}

// Later frames differ from the first only within the box they are told of, so its colours
// take the first entries, and a later rectangle's codes start as short as its colours
// allow: a colour only outside it (a border that never changes) does not widen them.
void GifWriter::TakeColours(std::span<const std::uint32_t* const> rows, const PixelBox& box) {
    for (int y = box.Top; y < box.Bottom; ++y) {
        const std::uint32_t* row = rows[static_cast<std::size_t>(y)];
        for (int x = box.Left; x < box.Right; ++x) {
            if (row[x] != lastPixel) {
                lastIndex = Find(row[x], x, y);
                lastPixel = row[x];
            }
        }
    }
}

// The smallest rectangle that holds every pixel that differs from the frame before
// (half-open: Left + Width is the first column past it), looked for within `within`,
// outside which none differs. Its rows are cut into stretches on the way (boxStarts),
// across the whole of `within`, so that FindRuns takes them from there: a stretch is
// changed throughout or not at all, so the rectangle's sides are stretches' ends. A frame
// equal to the one before still needs an image to hold its delay, so it stores its
// top-left pixel, unchanged.
GifWriter::Rect GifWriter::ScanChanges(std::span<const std::uint32_t* const> rows,
                                       const PixelBox& within) {
    int left = width;
    int right = 0;
    int top = height;
    int bottom = 0;
    const int boxWidth = within.Right - within.Left;
    const auto room = static_cast<std::size_t>(boxWidth + 1) * static_cast<std::size_t>(within.Bottom - within.Top) +
                      detail::StartsSlack;
    if (boxStarts.size() < room) {
        boxStarts.resize(room);
    }
    int* list = boxStarts.data();
    for (int y = within.Top; y < within.Bottom; ++y) {
        const std::uint32_t* now = rows[static_cast<std::size_t>(y)] + within.Left;
        const std::uint32_t* before = previous.data() + static_cast<std::size_t>(y) * width + within.Left;
        const detail::RowScan scan = stretchScan(now, before, boxWidth, list);
        list[scan.Count] = boxWidth;
        const int first = scan.FirstChanged;
        const int past = scan.PastChanged;
        rowChanges[static_cast<std::size_t>(y)] = {within.Left + first, within.Left + past};
        if (first < past) {
            left = std::min(left, within.Left + first);
            right = std::max(right, within.Left + past);
            top = std::min(top, y);
            bottom = y + 1;
        }
        list += scan.Count + 1;
    }
    if (top == height) {
        return {0, 0, 1, 1};
    }
    return {left, top, right - left, bottom - top};
}

namespace {

using Run = std::pair<std::uint8_t, std::int32_t>;

// The largest index of a set of them, bit k for index k (0 for none).
int LargestIn(std::uint32_t indices) {
    return indices == 0 ? 0 : 31 - std::countl_zero(indices);
}

// Run `index` x `count` after runs[0] .. runs[size - 1], joined to the last one when that
// has the same index. runs[-1] is a run of no index, so the first run is no exception;
// and whether a run joins the last is the pixels' to say, so it is worked out, not
// branched on. The room holds a run a pixel, so no capacity is looked at.
constexpr std::uint8_t NoIndex = 0xFE;
[[gnu::always_inline]] inline void AddRun(Run* runs, std::size_t& size, std::uint8_t index,
                                          std::int32_t count) {
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(size) - 1;
    const bool joins = runs[last].first == index;
    const std::ptrdiff_t at = joins ? last : last + 1;
    runs[at].second = (joins ? runs[at].second : 0) + count;
    runs[at].first = index;
    size = static_cast<std::size_t>(at + 1);
}

// A row's stretch starts across the box (`list`, ending in the box's width), cut to the
// `length` columns from `shift`, into `begins`; `list` moves on to the next row's.
int CutStarts(const int*& list, int shift, int length, int boxWidth, int* begins) {
    std::size_t k = 0;
    while (list[k + 1] <= shift) {
        ++k;
    }
    int count = 0;
    begins[count++] = 0;
    for (++k; list[k] < shift + length; ++k) {
        begins[count++] = list[k] - shift;
    }
    while (list[k] != boxWidth) {
        ++k;
    }
    list += k + 1;
    return count;
}

// The smallest code size that holds `largestIndex`.
int CodeSizeFor(int largestIndex) {
    int codeSize = 2; // the format's smallest
    while ((1 << codeSize) <= largestIndex) {
        ++codeSize;
    }
    return codeSize;
}

// The runs shorter than four pixels, which cost a code each however the table stands.
std::int64_t ShortRuns(std::span<const Run> runs) {
    std::int64_t count = 0;
    for (const Run& run : runs) {
        count += run.second < 4 ? 1 : 0;
    }
    return count;
}

} // namespace

// How many bytes the transparent form's codes are expected to take beyond the opaque
// form's (negative where they are expected to take fewer), in hundredths of a byte: a
// least-squares fit, over the frames of the 25 solids' full turns, of the difference
// the coder made, to counts that the runs give at once. Each run costs about a code and
// each short one less; a transparent run of n pixels saves about the codes that n
// pixels of faces' colours need beyond their runs; one more bit of code size costs
// about twelve bytes. On those turns it is within EstimateMargin of a tie on a third of
// the frames, which are compressed both ways, and picks the larger form on one in 25 of
// the rest, at 40 bytes a file (none more than 205).
std::int64_t GifWriter::TransparentExtra(std::span<const Run> opaque, std::span<const Run> clear,
                                         int clearCodeSize, const Rect& rect) const {
    std::int64_t transparentRuns = 0;
    std::int64_t transparentPixels = 0;
    for (const Run& run : clear) {
        const bool transparent = run.first == Transparent;
        transparentRuns += transparent ? 1 : 0;
        transparentPixels += transparent ? run.second : 0;
    }
    const auto runs = static_cast<std::int64_t>(clear.size()) - static_cast<std::int64_t>(opaque.size());
    const std::int64_t shortRuns = ShortRuns(clear) - ShortRuns(opaque);
    const int wider = clearCodeSize - CodeSizeFor(LargestIn(opaqueColours));
    const std::int64_t area = std::int64_t{rect.Width} * rect.Height;
    return 116 * runs - 45 * shortRuns + 39 * transparentRuns - transparentPixels * 18 / 100 +
           1200 * wider + area * 36 / 1000;
}

// Faces are spans of one colour, so the table is searched only where the colour changes:
// a row is cut in one pass into stretches at the places where a pixel differs from its
// left neighbour or from the pixel under it (detail/gif_scan.h), and each stretch is one
// colour, changed or unchanged throughout. The runs go into room taken for a run a
// pixel, through locals, which the runs' stores cannot be taken to overwrite.
void GifWriter::FindRuns(std::span<const std::uint32_t* const> rows, const Rect& rect, bool first,
                         const PixelBox* box) {
    const auto room = static_cast<std::size_t>(rect.Width) * static_cast<std::size_t>(rect.Height);
    if (opaqueRuns.size() < room + 1) {
        opaqueRuns.resize(room + 1, {NoIndex, 0});
        clearRuns.resize(room + 1, {NoIndex, 0});
    }
    Run* const opaque = opaqueRuns.data() + 1;
    Run* const clear = clearRuns.data() + 1;
    std::size_t opaqueSize = 0;
    std::size_t clearSize = 0;
    Stretch* const row = stretches.data();
    int* const begins = starts.data();
    std::uint32_t colours = 0;
    // The form with transparency, a stretch at a time. A stretch of unchanged pixels,
    // between changed ones or a row's ends, is stored transparent when that makes no
    // more runs than its colours do, counting the runs it starts and the one the next
    // changed pixel starts (on a tie transparent, which later frames' stretches tend to
    // continue); otherwise as its colours, so that the face's runs go on through it. The
    // row's unchanged stretches from `group` on wait for the stretch after them.
    std::uint32_t clearKept = 0;
    constexpr std::size_t NoGroup = std::numeric_limits<std::size_t>::max();
    std::size_t group = NoGroup;
    int groupChanges = 0;
    std::int32_t groupLength = 0;
    const auto endGroup = [&](std::size_t from, std::size_t end, std::uint8_t after) {
        const std::uint8_t before = clearSize == 0 ? Transparent : clear[clearSize - 1].first;
        const bool more = after != Transparent;
        const int asColours = (row[from].Index != before ? 1 : 0) + groupChanges +
                              (more && row[end - 1].Index != after ? 1 : 0);
        const int asTransparent = (before != Transparent ? 1 : 0) + (more ? 1 : 0);
        if (asTransparent <= asColours) {
            AddRun(clear, clearSize, Transparent, groupLength);
            return;
        }
        for (std::size_t j = from; j < end; ++j) {
            AddRun(clear, clearSize, row[j].Index, row[j].Count);
            clearKept |= 1u << row[j].Index;
        }
    };
    // The stretches of the box's rows from ScanChanges, the rectangle's top row first.
    const int* list = boxStarts.data();
    if (box != nullptr) {
        for (int y = box->Top; y < rect.Top; ++y) {
            while (*list != box->Right - box->Left) {
                ++list;
            }
            ++list;
        }
    }
    for (int y = rect.Top; y < rect.Top + rect.Height; ++y) {
        const std::uint32_t* now = rows[static_cast<std::size_t>(y)] + rect.Left;
        std::uint32_t* before = previous.data() + static_cast<std::size_t>(y) * width + rect.Left;
        int starting = 0;
        if (box == nullptr) {
            starting = stretchScan(now, before, rect.Width, begins).Count;
        } else {
            starting = CutStarts(list, rect.Left - box->Left, rect.Width, box->Right - box->Left,
                                 begins);
        }
        begins[starting] = rect.Width;
        const auto count = static_cast<std::size_t>(starting);
        for (std::size_t k = 0; k < count; ++k) {
            const int x = begins[k];
            const std::uint32_t pixel = now[x];
            // Looked up at every stretch: whether the colour is the last stretch's is as
            // hard to foresee as the look-up is cheap.
            const std::uint8_t index = Find(pixel, rect.Left + x, y);
            const auto length = static_cast<std::int32_t>(begins[k + 1] - x);
            AddRun(opaque, opaqueSize, index, length);
            colours |= 1u << index;
            const bool changed = pixel != before[x];
            row[k] = {index, length, changed};
            if (first) {
                continue;
            }
            if (changed) {
                if (group != NoGroup) {
                    endGroup(group, k, index);
                    group = NoGroup;
                }
                AddRun(clear, clearSize, index, length);
                clearKept |= 1u << index;
            } else if (group == NoGroup) {
                group = k;
                groupChanges = 0;
                groupLength = length;
            } else {
                groupChanges += row[k - 1].Index != index ? 1 : 0;
                groupLength += length;
            }
        }
        if (group != NoGroup) {
            endGroup(group, count, Transparent);
            group = NoGroup;
        }
        if (box == nullptr) {
            std::copy_n(now, rect.Width, before);
        } else {
            // Only the row's changed columns differ from what the frame before left.
            const auto [from, past] = rowChanges[static_cast<std::size_t>(y)];
            if (from < past) {
                std::copy(now + (from - rect.Left), now + (past - rect.Left), before + (from - rect.Left));
            }
        }
    }
    opaqueCount = opaqueSize;
    clearCount = clearSize;
    opaqueColours = colours;
    clearColours = clearKept;
}

// `out` is left with the code size and the codes' bytes so far: the image's whole size is
// 1 + lzw.Size() until lzw.End() writes the rest.
void GifWriter::BeginImage(std::span<const std::pair<std::uint8_t, std::int32_t>> runs,
                           int largestIndex, std::vector<std::uint8_t>& out) {
    const int codeSize = CodeSizeFor(largestIndex);
    out.clear();
    out.push_back(static_cast<std::uint8_t>(codeSize));
    lzw.Begin(out, codeSize);
    lzw.PutRuns(runs);
}

// The graphics control block goes through giflib; the image descriptor and the
// compressed indices straight into the file's bytes, giflib's output, since giflib's own
// image calls take the code size from the colour table, not from the image's indices.
void GifWriter::PutImage(const Rect& rect, int transparent, const std::vector<std::uint8_t>& image) {
    // Each frame stays for one tick and is then left in place, so that the next frame's
    // rectangle is drawn over it and its transparent pixels show it.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = GifFrameDelay;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(file.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                           extension));
    const auto word = [this](int value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    bytes.push_back(0x2C); // an image separator
    word(rect.Left);
    word(rect.Top);
    word(rect.Width);
    word(rect.Height);
    bytes.push_back(0);        // no table of its own, not interlaced
    bytes.push_back(image[0]); // the code size
    const std::size_t codes = image.size() - 1;
    for (std::size_t at = 0; at < codes; at += 255) {
        const std::size_t block = std::min<std::size_t>(255, codes - at);
        bytes.push_back(static_cast<std::uint8_t>(block));
        const auto from = image.begin() + 1 + static_cast<std::ptrdiff_t>(at);
        bytes.insert(bytes.end(), from, from + static_cast<std::ptrdiff_t>(block));
    }
    bytes.push_back(0); // the image's last block
}

void GifWriter::AddFrame(std::span<const std::uint32_t* const> rows) {
    AddFrame(rows, PixelBox{0, 0, width, height});
}

void GifWriter::AddFrame(std::span<const std::uint32_t* const> rows, const PixelBox& within) {
    assert(file && !failed);
    assert(static_cast<int>(rows.size()) == height);
    PixelBox inside{std::clamp(within.Left, 0, width), std::clamp(within.Top, 0, height),
                    std::clamp(within.Right, 0, width), std::clamp(within.Bottom, 0, height)};
    if (inside.Empty()) {
        inside = {};
    }
    try {
        const bool first = frames == 0;
        if (first) {
            TakeColours(rows, inside);
        }
        const Rect rect = first ? Rect{0, 0, width, height} : ScanChanges(rows, inside);
        // An unchanged frame's one pixel may lie outside the box.
        const bool inBox = !first && rect.Left >= inside.Left && rect.Top >= inside.Top &&
                           rect.Left + rect.Width <= inside.Right &&
                           rect.Top + rect.Height <= inside.Bottom;
        FindRuns(rows, rect, first, inBox ? &inside : nullptr);
        const std::span<std::pair<std::uint8_t, std::int32_t>> opaque(opaqueRuns.data() + 1, opaqueCount);
        const std::span<std::pair<std::uint8_t, std::int32_t>> clear(clearRuns.data() + 1, clearCount);
        const bool anyTransparent =
            clear.size() < opaque.size() &&
            std::any_of(clear.begin(), clear.end(),
                        [](const auto& run) { return run.first == Transparent; });
        // Transparent takes the first index that none of the form's colours has: one this
        // rectangle leaves out, when there is one, keeps the codes as short as the
        // colours' own; otherwise the first past the colours, this frame's new ones too.
        const int transparent = std::countr_one(clearColours);
        const int clearLargest = std::max(LargestIn(clearColours), transparent);
        // The form to keep, from the estimate where it is sure, else from both compressed.
        const std::int64_t extra =
            anyTransparent ? TransparentExtra(opaque, clear, CodeSizeFor(clearLargest), rect) : 0;
        const bool tryOpaque = !anyTransparent || extra > -EstimateMargin;
        const bool tryClear = anyTransparent && extra < EstimateMargin;
        if (tryOpaque) {
            BeginImage(opaque, LargestIn(opaqueColours), opaqueCodes);
            lzw.End();
        }
        // The transparent form is packed only when it is kept: where both are tried, its
        // size decides, and a form dropped needs no End.
        bool keepClear = false;
        if (tryClear) {
            for (auto& run : clear) {
                if (run.first == Transparent) {
                    run.first = static_cast<std::uint8_t>(transparent);
                }
            }
            BeginImage(clear, clearLargest, clearCodes);
            keepClear = !tryOpaque || 1 + lzw.Size() < opaqueCodes.size();
            if (keepClear) {
                lzw.End();
            }
        }
        if (keepClear) {
            PutImage(rect, transparent, clearCodes);
            largestIndex = std::max(largestIndex, transparent);
        } else {
            PutImage(rect, NO_TRANSPARENT_COLOR, opaqueCodes);
        }
        largestIndex = std::max(largestIndex, used - 1);
    } catch (...) {
        failed = true;
        throw;
    }
    ++frames;
}

std::vector<std::uint8_t> GifWriter::Finish() {
    assert(file);
    int error = 0;
    // Closing writes the trailer and frees the library's state whatever the result.
    const int result = EGifCloseFile(file.release(), &error);
    Check(result);
    // The table keeps the entries the images use, in the power of two the format wants;
    // the screen's flags say its size as that power less one.
    int bits = 1;
    while ((1 << bits) <= largestIndex) {
        ++bits;
    }
    const std::size_t entries = std::size_t{1} << bits;
    for (std::size_t i = 0; i < entries; ++i) {
        bytes[tableAt + 3 * i] = static_cast<std::uint8_t>(table[i] >> 16);
        bytes[tableAt + 3 * i + 1] = static_cast<std::uint8_t>(table[i] >> 8);
        bytes[tableAt + 3 * i + 2] = static_cast<std::uint8_t>(table[i]);
    }
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(tableAt + 3 * entries),
                bytes.begin() + static_cast<std::ptrdiff_t>(tableAt + 3 * GifColourCount));
    bytes[tableAt - 3] = static_cast<std::uint8_t>((bytes[tableAt - 3] & ~0x07) | (bits - 1));
    return std::move(bytes);
}

} // namespace kyrolane

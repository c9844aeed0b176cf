// Maps and colour lists whose source and destination share memory convert as if they lay apart.
#include <sys/mman.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "tests/match/probe.h"

namespace zoepcm::test {
namespace {

constexpr uint32_t kPixels = 3000;  // two whole chunks and part of a third

// Where one side's samples lie in an arena. Offsets are from the arena's start.
struct Layout {
    std::vector<ptrdiff_t> offsets;  // of each channel's first sample, or of a packed map's first word
    unsigned stride;
    unsigned bits = 8;
    int32_t rowBytes = 0;  // 0 for a line
    uint32_t width = 0;
    uint32_t top = 0;
    uint32_t left = 0;
    bool packed = false;
    uint32_t pixelCount = kPixels;

    unsigned channels() const { return packed ? 3 : static_cast<unsigned>(offsets.size()); }
    unsigned sampleBytes() const { return packed ? stride : (bits + 7) / 8; }

    ptrdiff_t offsetOf(size_t pixel, unsigned channel) const {
        const ptrdiff_t start = offsets[packed ? 0 : channel];
        if (rowBytes == 0) return start + static_cast<ptrdiff_t>(pixel * stride);
        const auto row = static_cast<ptrdiff_t>(top + pixel / width);
        return start + row * rowBytes + static_cast<ptrdiff_t>((left + pixel % width) * stride);
    }

    // Every byte that a sample of the map takes.
    template <typename Visit>
    void forEachByte(Visit visit) const {
        for (size_t i = 0; i < pixelCount; ++i) {
            for (unsigned c = 0; c < (packed ? 1 : channels()); ++c) {
                for (unsigned b = 0; b < sampleBytes(); ++b) visit(offsetOf(i, c) + b);
            }
        }
    }

    template <typename Map>
    Map in(Bytes& arena) const {
        Map map{};
        map.version = MOX_PIXMAP_VERSION;
        map.channelCount = channels();
        map.pixelCount = pixelCount;
        map.pixelStride = stride;
        for (unsigned c = 0; c < channels(); ++c) {
            map.channel[c] = &arena[offsets[packed ? 0 : c]];
            map.bits[c] = packed ? (c == 1 ? 6 : 5) : bits;
        }
        map.isPacked = packed;
        map.isRectangle = rowBytes != 0;
        map.rowBytes = static_cast<uint32_t>(rowBytes);
        map.top = top;
        map.left = left;
        map.right = left + width;
        return map;
    }

    GamutBitmap bitmapIn(Bytes& arena) const {
        return {0, &arena[offsets[0]], kPixels, rowBytes != 0, static_cast<uint32_t>(rowBytes), top, left,
                0, left + width};
    }
};

Layout interleaved(unsigned channels, ptrdiff_t start, unsigned stride, unsigned bits = 8) {
    Layout layout{.offsets = {}, .stride = stride, .bits = bits};
    for (unsigned c = 0; c < channels; ++c) layout.offsets.push_back(start + c * layout.sampleBytes());
    return layout;
}

// Rows of `width` pixels; a negative `rowBytes` puts the first row at the top of memory.
Layout rows(Layout layout, uint32_t width, int32_t rowBytes, uint32_t top = 0, uint32_t left = 0) {
    layout.width = width;
    layout.rowBytes = rowBytes;
    layout.top = top;
    layout.left = left;
    return layout;
}

Layout packed565(ptrdiff_t start) {
    return {.offsets = {start}, .stride = 2, .bits = 16, .packed = true};
}

enum class Call { Match, MatchExt, Check, CheckExt };

EngineError convert(Call call, EngineContext* context, Xform* xform, const Layout& from, const Layout& to,
                    Bytes& source, Bytes& destination) {
    switch (call) {
    case Call::Match: return match(context, xform, from.in<Pixmap>(source), to.in<Pixmap>(destination));
    case Call::MatchExt:
        return match(context, xform, from.in<PixmapExt>(source), to.in<PixmapExt>(destination));
    case Call::Check: {
        const Pixmap map = from.in<Pixmap>(source);
        const GamutBitmap bitmap = to.bitmapIn(destination);
        return MOX_CheckPixmap(context, xform, &map, &bitmap, nullptr, 0);
    }
    default: {
        const PixmapExt map = from.in<PixmapExt>(source);
        const GamutBitmap bitmap = to.bitmapIn(destination);
        return MOX_CheckPixmapExt(context, xform, &map, &bitmap, nullptr, 0);
    }
    }
}

// An arena that ends with the last sample of either side, so that the sanitizers see a read beyond it.
Bytes arenaFor(const Layout& from, const Layout& to) {
    ptrdiff_t end = 0;
    for (const Layout* layout : {&from, &to}) {
        layout->forEachByte([&](ptrdiff_t offset) {
            EXPECT_GE(offset, 0);
            end = std::max(end, offset + 1);
        });
    }
    return noise(static_cast<size_t>(end));
}

struct Case {
    const char* name;
    ICSignature in, out;
    Layout from, to;
    bool copies;  // no order of the chunks leaves the unread source intact, so part of it is copied
};

// 1,203 bytes hold a row of 300 CMYK pixels and then some; 900 exactly one of RGB.
const Case kCases[] = {
    {"a line one pixel on", IC_SPACE_RGB, IC_SPACE_RGB, interleaved(3, 0, 3), interleaved(3, 3, 3), false},
    {"a line one pixel back", IC_SPACE_RGB, IC_SPACE_RGB, interleaved(3, 3, 3), interleaved(3, 0, 3), false},
    {"a line that grows", IC_SPACE_RGB, IC_SPACE_CMYK, interleaved(3, 0, 3), interleaved(4, 0, 4), false},
    {"a line that shrinks", IC_SPACE_CMYK, IC_SPACE_RGB, interleaved(4, 0, 4), interleaved(3, 0, 3), false},
    {"a line that shrinks ahead of its source", IC_SPACE_CMYK, IC_SPACE_RGB, interleaved(4, 0, 4),
     interleaved(3, 2000, 3), false},
    // The destination is ahead of the source before pixel 1,500 and behind it after.
    {"strides that cross", IC_SPACE_CMYK, IC_SPACE_RGB, interleaved(4, 0, 4), interleaved(3, 1500, 3), true},
    {"a rectangle that grows", IC_SPACE_RGB, IC_SPACE_CMYK, rows(interleaved(3, 0, 3), 300, 1211, 1, 2),
     rows(interleaved(4, 0, 4), 300, 1211, 1, 2), false},
    {"a bottom-up rectangle that grows", IC_SPACE_RGB, IC_SPACE_CMYK,
     rows(interleaved(3, 9 * 1203, 3), 300, -1203), rows(interleaved(4, 9 * 1203, 4), 300, -1203), false},
    {"a rectangle one row on", IC_SPACE_RGB, IC_SPACE_RGB, rows(interleaved(3, 0, 3), 300, 900),
     rows(interleaved(3, 900, 3), 300, 900), false},
    {"a bottom-up rectangle one row on", IC_SPACE_RGB, IC_SPACE_RGB,
     rows(interleaved(3, 10 * 900, 3), 300, -900), rows(interleaved(3, 9 * 900, 3), 300, -900), false},
    // Plane 0 moves five pixels on and plane 1 five back, so that each order overtakes one of them.
    {"planes that cross", IC_SPACE_RGB, IC_SPACE_RGB, Layout{.offsets = {0, 3040, 6080}, .stride = 1},
     Layout{.offsets = {5, 3035, 6080}, .stride = 1}, true},
    {"16-bit samples one pixel on", IC_SPACE_RGB, IC_SPACE_RGB, interleaved(3, 0, 6, 16),
     interleaved(3, 6, 6, 16), false},
    {"packed pixels one pixel on", IC_SPACE_RGB, IC_SPACE_RGB, packed565(0), packed565(2), false},
    {"a rectangle that grows to six inks", IC_SPACE_RGB, IC_SPACE_6CLR, rows(interleaved(3, 0, 3), 300, 1800),
     rows(interleaved(6, 0, 6), 300, 1800), false},
    {"a gamut bitmap over the end of its source", IC_SPACE_RGB, IC_SPACE_GAMUT, interleaved(3, 0, 3),
     Layout{.offsets = {6000}, .stride = 1}, false},
    // Maps whose extents meet but that share no byte, walking against each other: no order keeps the
    // destination clear of the rest of the source's extent, but no pass writes a source byte.
    {"a column in the gaps of a line", IC_SPACE_RGB, IC_SPACE_RGB, interleaved(3, 0, 6),
     rows(interleaved(3, 3 + 6 * (kPixels - 1), 3), 1, -6), false},
    {"bottom-up rows in the padding of top-down rows", IC_SPACE_RGB, IC_SPACE_RGB,
     rows(interleaved(3, 0, 3), 100, 600), rows(interleaved(3, 300 + 600 * 29, 3), 100, -600), false},
    {"a gamut bitmap in the spare bytes of its source", IC_SPACE_RGB, IC_SPACE_GAMUT, interleaved(3, 0, 4),
     rows(Layout{.offsets = {3 + 4 * (kPixels - 1)}, .stride = 1}, 1, -4), false},
    {"planes in the odd bytes of planes", IC_SPACE_RGB, IC_SPACE_RGB,
     Layout{.offsets = {0, 6000, 12000}, .stride = 2},
     rows(Layout{.offsets = {1 + 2 * (kPixels - 1), 6001 + 2 * (kPixels - 1), 12001 + 2 * (kPixels - 1)},
                 .stride = 1},
          1, -2),
     false},
    // The same column one byte lower takes the last byte of every source pixel, and must copy.
    {"a column over the last byte of each pixel of a line", IC_SPACE_RGB, IC_SPACE_RGB, interleaved(3, 0, 6),
     rows(interleaved(3, 2 + 6 * (kPixels - 1), 3), 1, -6), true},
};

// What the same conversion gives into a separate buffer, written over the shared arena's bytes.
Bytes convertedApart(Call call, Probe& probe, const Case& test, const Bytes& arena) {
    TestContext context;
    Bytes source = arena, destination = arena;
    EXPECT_EQ(convert(call, context, probe, test.from, test.to, source, destination), MOX_OK);
    Bytes expected = arena;
    test.to.forEachByte([&](ptrdiff_t offset) { expected[offset] = destination[offset]; });
    return expected;
}

TEST(SharedMemory, MapsConvertAsIfTheirSidesLayApart) {
    for (const Case& test : kCases) {
        Probe probe(test.in, test.out);
        const bool check = test.out == IC_SPACE_GAMUT;
        const bool narrow = probe.xform.inChannels <= 4 && probe.xform.outChannels <= 4;
        for (Call call : {check ? Call::Check : Call::Match, check ? Call::CheckExt : Call::MatchExt}) {
            if (!narrow && call == Call::Match) continue;
            const bool plain = call == Call::Match || call == Call::Check;
            SCOPED_TRACE(testing::Message() << test.name << (plain ? ", plain call" : ", extended call"));
            const Bytes original = arenaFor(test.from, test.to);
            const Bytes expected = convertedApart(call, probe, test, original);
            TestContext context;
            Bytes shared = original;
            ASSERT_EQ(convert(call, context, probe, test.from, test.to, shared, shared), MOX_OK);
            EXPECT_TRUE(shared == expected);
            EXPECT_EQ(context.allocations() > 0, test.copies);
        }
    }
}

// The copy is made before the first pass, so that a lack of memory leaves the map as it was.
TEST(SharedMemory, AMapThatNeedsACopyReportsALackOfMemoryBeforeWritingAnything) {
    TestContext context;
    for (const Case& test : kCases) {
        if (!test.copies) continue;
        SCOPED_TRACE(test.name);
        Probe probe(test.in, test.out);
        const Bytes original = arenaFor(test.from, test.to);
        Bytes shared = original;
        context.failAllocation(0);
        EXPECT_EQ(convert(Call::Match, context, probe, test.from, test.to, shared, shared),
                  MOX_ERR_NO_MEMORY);
        EXPECT_TRUE(context.stopFailing());
        EXPECT_TRUE(shared == original);
        EXPECT_TRUE(probe.counts.empty());
    }
}

// A call cancelled at its first report leaves converted the 513 chunks that it reached, from whichever end
// its order started, and the rest of the destination as it was.
TEST(SharedMemory, ACancelledCallHasConvertedTheChunksOfItsOrderAndNothingElse) {
    constexpr uint32_t kChunk = 1024, kReached = 513 * kChunk, kLong = kReached + kChunk;
    constexpr uint32_t kWidth = 1000;  // the last row holds 336 pixels
    const Layout line = interleaved(3, 0, 3);
    const Layout rgbRows = rows(interleaved(3, 0, 3), kWidth, 3 * kWidth);
    const ptrdiff_t pastSource = rgbRows.offsetOf(kLong - 1, 2) + 1;
    const struct {
        const char* name;
        ICSignature out;
        Layout from, to;
        bool shared;
        uint32_t firstConverted;
    } cases[] = {
        {"maps apart", IC_SPACE_RGB, line, line, false, 0},
        // Going from the start would write over the next chunk's source pixels.
        {"a line one pixel on", IC_SPACE_RGB, line, interleaved(3, 3, 3), true, kLong - kReached},
        // Rectangles apart run from their first pixel, though a map that grows would prefer its end, and
        // although the destination starts within the width of the source's last row.
        {"a rectangle that grows just past the last pixel of its source", IC_SPACE_CMYK, rgbRows,
         rows(interleaved(4, pastSource, 4), kWidth, 4 * kWidth), true, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Probe probe(IC_SPACE_RGB, test.out);
        Layout from = test.from, to = test.to;
        from.pixelCount = to.pixelCount = kLong;
        const Bytes original = arenaFor(from, to);
        Bytes copy = original, whole = original;  // the whole map converted into a separate buffer
        TestContext apart;
        ASSERT_EQ(match(apart, probe, from.in<Pixmap>(copy), to.in<Pixmap>(whole)), MOX_OK);

        TestContext context;
        Bytes source = original, separate = original;
        Bytes& destination = test.shared ? source : separate;
        const Pixmap fromMap = from.in<Pixmap>(source), toMap = to.in<Pixmap>(destination);
        const ProgressCallback cancel = [](uint32_t, UserWord) -> uint32_t { return 1; };
        ASSERT_EQ(MOX_MatchPixmap(context, probe, &fromMap, &toMap, cancel, 0), MOX_OK);
        for (uint32_t pixel = 0; pixel < kLong; pixel += kChunk / 4) {
            const bool converted = pixel >= test.firstConverted && pixel < test.firstConverted + kReached;
            const ptrdiff_t at = to.offsetOf(pixel, 0);
            EXPECT_TRUE(std::equal(&destination[at], &destination[at + to.channels()],
                                   &(converted ? whole : original)[at]))
                << "pixel " << pixel << (converted ? " is not converted" : " is not left as it was");
        }
        EXPECT_EQ(context.allocations(), 0u);
    }
}

// Planes of a rectangle far down its bitmap: a large `top`, and channel addresses that make up for it, so
// that one plane's address wraps past the top of the address space and the others' do not. The packers'
// offsets wrap back, so the samples are those of the same rectangle with `top` 0. The destination is the same
// map one row on, and only the order from the last row back leaves the source unread rows intact.
TEST(SharedMemory, PlanesWhoseAddressesWrapConvertAsIfTheirSidesLayApart) {
    constexpr uint32_t kWidth = 1024, kRows = 3;
    constexpr uint32_t kRowBytes = 1 << 16;  // so that the top that wraps fits 32 bits where pointers have 64
    constexpr size_t kPlane = 5 * size_t{kRowBytes};
    Probe probe(IC_SPACE_RGB, IC_SPACE_RGB);
    const Bytes original = noise(3 * kPlane);

    const auto map = [&](Bytes& arena, uint32_t top, bool destination) {
        Pixmap planes = lineOf(arena.data(), 3, kWidth * kRows, 1);
        planes.isRectangle = 1;
        planes.rowBytes = kRowBytes;
        planes.top = top;
        planes.right = kWidth;
        for (unsigned c = 0; c < 3; ++c) {
            const uintptr_t firstRow =
                reinterpret_cast<uintptr_t>(arena.data()) + c * kPlane + (destination ? kRowBytes : 0);
            planes.channel[c] = reinterpret_cast<uint8_t*>(firstRow - uintptr_t{top} * kRowBytes);
        }
        return planes;
    };
    Bytes source = original, expected = original;
    TestContext apart;
    ASSERT_EQ(match(apart, probe, map(source, 0, false), map(expected, 0, true)), MOX_OK);

    Bytes shared = original;
    // The first plane's rows lie below top * row bytes, the second's above it.
    const auto first = reinterpret_cast<uintptr_t>(shared.data());
    const auto top = static_cast<uint32_t>(first / kRowBytes + 2);
    ASSERT_EQ(uint64_t{top} * kRowBytes / kRowBytes, top);
    TestContext context;
    ASSERT_EQ(match(context, probe, map(shared, top, false), map(shared, top, true)), MOX_OK);
    EXPECT_TRUE(shared == expected);
    EXPECT_EQ(context.allocations(), 0u);
}

// Regions of `size` bytes at the same offsets from one of a few bases, so that rows far apart have memory.
// None where no base has room.
std::vector<uint8_t*> regionsAt(std::initializer_list<uintptr_t> offsets, size_t size) {
    for (uintptr_t base : {uintptr_t{0x20000000}, uintptr_t{0x30000000}, uintptr_t{0x18000000}}) {
        std::vector<uint8_t*> regions;
        for (uintptr_t offset : offsets) {
            auto* wanted = reinterpret_cast<void*>(base + offset);
            void* at = mmap(wanted, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (at != wanted) {
                if (at != MAP_FAILED) munmap(at, size);
                break;
            }
            regions.push_back(static_cast<uint8_t*>(at));
        }
        if (regions.size() == offsets.size()) return regions;
        for (uint8_t* region : regions) munmap(region, size);
    }
    return {};
}

// Where pointers have 32 bits, rows 2^31 - 4,096 bytes apart put the third row's address past 4 GiB, 8 KiB
// before the first row. The destination, the same rows 8 KiB lower, starts where the source's third row lies.
TEST(SharedMemory, RowsWhoseAddressesWrapConvertAsIfTheirSidesLayApart) {
    if (sizeof(uintptr_t) != 4) GTEST_SKIP() << "rows 4 GiB apart meet only where pointers have 32 bits";
    constexpr uint32_t kWidth = 1024, kRows = 3, kRowLength = 3 * kWidth;
    constexpr uint32_t kRowBytes = 0x7FFFF000, kShift = 8192, kRegion = 4 * kShift;
    // Two regions hold every row of both maps: the first rows and the wrapped ones, and the second rows.
    const std::vector<uint8_t*> regions =
        regionsAt({-2 * uintptr_t{kShift}, kRowBytes - 2 * kShift}, kRegion);
    if (regions.empty()) GTEST_SKIP() << "no room for the rows";
    uint8_t* const first = regions[0] + 2 * kShift;
    const auto rowsFrom = [&](uint8_t* start) {
        Pixmap rows = lineOf(start, 3, kWidth * kRows);
        rows.isRectangle = 1;
        rows.rowBytes = kRowBytes;
        rows.right = kWidth;
        return rows;
    };
    const Pixmap source = rowsFrom(first), destination = rowsFrom(first - kShift);
    const auto rowOf = [](const Pixmap& map, uint32_t row) {
        // Wraps as the packers' offsets do.
        return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(map.channel[0]) +
                                          uintptr_t{row} * map.rowBytes);
    };
    ASSERT_EQ(rowOf(source, 2), first - kShift);

    Bytes sourceRows;
    for (uint8_t* region : regions)
        std::memcpy(region, noise(kRegion, region == regions[0] ? 1 : 2).data(), kRegion);
    for (uint32_t r = 0; r < kRows; ++r)
        sourceRows.insert(sourceRows.end(), rowOf(source, r), rowOf(source, r) + kRowLength);
    Probe probe(IC_SPACE_RGB, IC_SPACE_RGB);
    Bytes expected(sourceRows.size());
    TestContext apart;
    ASSERT_EQ(match(apart, probe, lineOf(sourceRows.data(), 3, kWidth * kRows),
                    lineOf(expected.data(), 3, kWidth * kRows)),
              MOX_OK);

    TestContext context;
    ASSERT_EQ(match(context, probe, source, destination), MOX_OK);
    for (uint32_t r = 0; r < kRows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(std::equal(rowOf(destination, r), rowOf(destination, r) + kRowLength,
                               expected.begin() + r * kRowLength));
    }
    EXPECT_EQ(context.allocations(), 0u);
    for (uint8_t* region : regions) munmap(region, kRegion);
}

// Where pointers have 32 bits, rows 2 GiB apart take turns at two places, and a column of them passes an end
// of the address space at every other row. Deciding how it goes onto the same column a few bytes on must
// cost about what converting it does, and find that the two share no byte.
TEST(SharedMemory, RowsThatCircleTheAddressSpaceAreDecidedAtOnce) {
    if (sizeof(uintptr_t) != 4)
        GTEST_SKIP() << "rows 2 GiB apart pass an end only where pointers have 32 bits";
    constexpr uint32_t kLength = 1 << 14, kHalf = 0x80000000, kPage = 4096, kShift = 8;
    const std::vector<uint8_t*> pages = regionsAt({0, kHalf}, kPage);
    if (pages.empty()) GTEST_SKIP() << "no room for the rows";
    for (unsigned r = 0; r < 2; ++r) std::memcpy(pages[r], noise(kPage, r + 1).data(), kPage);
    const auto column = [](uint8_t* first, uint32_t rowBytes) {
        Pixmap map = lineOf(first, 3, kLength);
        map.isRectangle = 1;
        map.rowBytes = rowBytes;
        map.right = 1;
        return map;
    };

    Probe probe(IC_SPACE_RGB, IC_SPACE_RGB);
    Bytes twoPixels(pages[0], pages[0] + 3), expected(6);
    twoPixels.insert(twoPixels.end(), pages[1], pages[1] + 3);
    TestContext apart;
    ASSERT_EQ(match(apart, probe, lineOf(twoPixels.data(), 3, 2), lineOf(expected.data(), 3, 2)), MOX_OK);

    const auto seconds = [&](EngineContext* context, const Pixmap& from, const Pixmap& to) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(match(context, probe, from, to), MOX_OK);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The same column with its rows side by side, apart from its destination.
    Bytes source = noise(3 * kLength), destination(3 * kLength);
    TestContext context;
    double plain = INFINITY, circling = INFINITY;
    for (int round = 0; round < 3; ++round) {
        plain = std::min(plain, seconds(context, column(source.data(), 3), column(destination.data(), 3)));
        circling =
            std::min(circling, seconds(context, column(pages[0], kHalf), column(pages[0] + kShift, kHalf)));
    }
    EXPECT_LT(circling, 5 * plain);
    EXPECT_TRUE(std::equal(pages[0] + kShift, pages[0] + kShift + 3, expected.begin()));
    EXPECT_TRUE(std::equal(pages[1] + kShift, pages[1] + kShift + 3, expected.begin() + 3));
    EXPECT_EQ(context.allocations(), 0u);
    for (uint8_t* page : pages) munmap(page, kPage);
}

// Deciding how maps that share memory go must cost little beside converting them. Columns (rectangles one
// pixel wide, every pixel a row of its own) of ten planes converted onto themselves, or onto the same planes
// seen as lines, and images turned a quarter onto themselves, take no copy and no more than a few times the
// same call apart, whatever their length.
TEST(SharedMemory, DecidingTheOrderOfAMapOntoItselfCostsLittleBesideConvertingIt) {
    constexpr uint32_t kLength = 1 << 17;
    constexpr unsigned kInks = 10;
    Xform xform{};
    xform.operCount = 1;
    xform.run[0] = [](EngineContext*, void* pixels, void*, uint16_t count) {
        auto* slots = static_cast<uint16_t*>(pixels);
        for (size_t i = 0; i < count * size_t{MOX_MAX_CHANNELS}; ++i)
            slots[i] = static_cast<uint16_t>(slots[i] ^ 1);
        return MOX_OK;
    };
    xform.inChannels = xform.outChannels = kInks;
    xform.inSpace = xform.outSpace = IC_SPACE_10CLR;
    xform.isMatch = 1;

    // Each plane seen as a line, as a column, or as an image of 512 by 256 turned a quarter, each row of the
    // map a column of the image.
    enum class Seen { AsLine, AsColumn, TurnedAQuarter };
    constexpr uint32_t kImageWidth = 512;
    const auto planes = [&](Bytes& arena, Seen seen) {
        PixmapExt map = lineOf<PixmapExt>(arena.data(), kInks, kLength, 1);
        for (unsigned c = 0; c < kInks; ++c) map.channel[c] = &arena[c * size_t{kLength}];
        if (seen != Seen::AsLine) {
            map.isRectangle = 1;
            map.rowBytes = 1;
            map.right = 1;
        }
        if (seen == Seen::TurnedAQuarter) {
            map.pixelStride = kImageWidth;
            map.right = kLength / kImageWidth;
        }
        return map;
    };
    const auto seconds = [&](Bytes& from, Bytes& to, Seen source, Seen destination) {
        TestContext context;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(match(context, &xform, planes(from, source), planes(to, destination)), MOX_OK);
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(context.allocations(), 0u);
        return taken.count();
    };
    Bytes source = noise(kInks * size_t{kLength}), destination = source, shared = source;
    const struct {
        const char* what;
        Seen source, destination;
    } cases[] = {
        {"a column onto itself", Seen::AsColumn, Seen::AsColumn},
        {"a line onto the same planes as a column", Seen::AsLine, Seen::AsColumn},
        {"an image turned a quarter onto itself", Seen::TurnedAQuarter, Seen::TurnedAQuarter},
    };
    for (const auto& [what, sourceSeen, destinationSeen] : cases) {
        SCOPED_TRACE(what);
        // The fastest of calls taken in turns, so that a busy machine slows both alike.
        double apart = INFINITY, together = INFINITY;
        for (int round = 0; round < 5; ++round) {
            apart = std::min(apart, seconds(source, destination, sourceSeen, destinationSeen));
            together = std::min(together, seconds(shared, shared, sourceSeen, destinationSeen));
        }
        EXPECT_LT(together, 3 * apart);
    }
}

template <typename Record>
void expectListShiftedOntoItself(auto matchColors, ptrdiff_t shift) {
    constexpr size_t kColors = 3000, kMargin = 8;
    TestContext context;
    Probe probe(IC_SPACE_RGB, IC_SPACE_CMYK);
    std::vector<Record> original(kColors + 2 * kMargin);
    std::memcpy(original.data(), noise(original.size() * sizeof(Record)).data(),
                original.size() * sizeof(Record));

    std::vector<Record> expected = original, apart = original;
    ASSERT_EQ(matchColors(context, probe, &original[kMargin], &apart[kMargin + shift], kColors), MOX_OK);
    std::copy_n(&apart[kMargin + shift], kColors, &expected[kMargin + shift]);

    std::vector<Record> shared = original;
    ASSERT_EQ(matchColors(context, probe, &shared[kMargin], &shared[kMargin + shift], kColors), MOX_OK);
    EXPECT_EQ(std::memcmp(shared.data(), expected.data(), shared.size() * sizeof(Record)), 0);
}

TEST(SharedMemory, AColorListMayBeShiftedOntoItself) {
    for (ptrdiff_t shift : {-5, 0, 5}) {
        SCOPED_TRACE(shift);
        expectListShiftedOntoItself<Color>(MOX_MatchColors, shift);
        expectListShiftedOntoItself<ExColor>(MOX_MatchColorsExt, shift);
    }
}

}  // namespace
}  // namespace zoepcm::test

// Whether two maps share a byte, against a plain count of the bytes that each of them takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

#include "match/sample_layout.h"

namespace zoepcm::match {
namespace {

TEST(SampleRuns, FirstInWindowIsTheLeastSolution) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 20000; ++trial) {
        const uint64_t modulus = 1 + random() % 97;
        const uint64_t step = random() % modulus, start = random() % modulus, window = random() % modulus;
        std::optional<uint64_t> expected;
        for (uint64_t x = 0; x <= modulus && !expected; ++x) {
            if ((step * x + start) % modulus <= window) expected = x;
        }
        ASSERT_EQ(firstInWindow(step, start, modulus, window), expected)
            << step << " x + " << start << " mod " << modulus << " <= " << window;
    }
}

std::set<int64_t> bytesOf(const SampleRun& run) {
    std::set<int64_t> bytes;
    for (uint64_t i = 0; i < run.count; ++i) {
        for (uint64_t b = 0; b < run.width; ++b)
            bytes.insert(run.first + static_cast<int64_t>(i * run.stride + b));
    }
    return bytes;
}

bool meet(const std::set<int64_t>& a, const std::set<int64_t>& b) {
    return std::ranges::any_of(a, [&](int64_t byte) { return b.contains(byte); });
}

TEST(SampleRuns, ShareAByteExactlyWhenSomeBlockOfEachDoes) {
    std::mt19937 random(11);
    const auto run = [&] {
        return SampleRun{.first = static_cast<int64_t>(random() % 200) - 100,
                         .count = 1 + random() % 40,
                         .stride = random() % 13,
                         .width = 1 + random() % 6};
    };
    int met = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const SampleRun a = run(), b = run();
        const bool expected = meet(bytesOf(a), bytesOf(b));
        met += expected;
        ASSERT_EQ(shareAByte(a, b), expected)
            << a.first << "+" << a.stride << "i (" << a.count << " of " << a.width << ") against " << b.first
            << "+" << b.stride << "j (" << b.count << " of " << b.width << ")";
    }
    EXPECT_GT(met, 2000);  // both answers are tried often
    EXPECT_LT(met, 18000);
}

TEST(SampleRuns, ABlockMeetsAGridExactlyWhenItMeetsOneOfItsRows) {
    std::mt19937 random(13);
    const auto below = [&](uint64_t bound) { return static_cast<uint64_t>(random() % bound); };
    int met = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const SampleRun block{
            .first = static_cast<int64_t>(below(300)) - 150, .count = 1, .stride = 0, .width = 1 + below(6)};
        const SampleRun row{.first = static_cast<int64_t>(below(100)) - 50,
                            .count = 1 + below(12),
                            .stride = below(9),
                            .width = 1 + below(4)};
        const int64_t rowBytes = static_cast<int64_t>(below(41)) - 20;
        const uint64_t rows = 1 + below(15);
        bool expected = false;
        for (uint64_t r = 0; r < rows && !expected; ++r) {
            SampleRun moved = row;
            moved.first += static_cast<int64_t>(r) * rowBytes;
            expected = meet(bytesOf(block), bytesOf(moved));
        }
        met += expected;
        ASSERT_EQ(meetsGrid(block, {row, rowBytes, rows}), expected) << "trial " << trial;
    }
    EXPECT_GT(met, 2000);
    EXPECT_LT(met, 18000);
}

// A map in a plain model: every byte of every sample of a run of pixels.
struct Model {
    std::vector<int64_t> channels;  // addresses
    uint32_t unit, stride;
    int64_t rowBytes;  // 0 with `width` 0 for a line
    uint32_t width, top, left;

    int64_t address(uint32_t pixel, unsigned channel) const {
        if (width == 0) return channels[channel] + int64_t{pixel} * stride;
        return channels[channel] + (top + pixel / width) * rowBytes + int64_t{left + pixel % width} * stride;
    }

    std::set<int64_t> bytesOf(PixelRun pixels) const {
        std::set<int64_t> bytes;
        for (uint32_t p = pixels.first; p < pixels.first + pixels.count; ++p) {
            for (unsigned c = 0; c < channels.size(); ++c) {
                for (uint32_t b = 0; b < unit; ++b) bytes.insert(address(p, c) + b);
            }
        }
        return bytes;
    }

    SampleLayout layout(uint32_t pixelCount) const {
        std::vector<SampleLayout::Block> blocks;
        for (unsigned c = 0; c < channels.size(); ++c) {
            blocks.push_back({static_cast<uintptr_t>(address(0, c)), unit});
        }
        const bool rectangle = width != 0;
        return SampleLayout({.stride = stride,
                             .rowBytes = rowBytes,
                             .width = rectangle ? width : pixelCount,
                             .isRectangle = rectangle},
                            blocks.data(), static_cast<unsigned>(blocks.size()));
    }
};

// A small map of a few channels, interleaved or in planes, a line or a rectangle whose rows may overlap.
Model randomModel(std::mt19937& random) {
    const auto below = [&](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
    Model map{.channels = {},
              .unit = 1 + below(2),
              .stride = below(9),
              .rowBytes = 0,
              .width = 0,
              .top = below(3),
              .left = below(3)};
    const unsigned channels = 1 + below(4);
    const int64_t base = 4000 + below(400);
    const bool planes = below(4) == 0;
    for (unsigned c = 0; c < channels; ++c)
        map.channels.push_back(planes ? base + 150 * c + below(3) : base + c * map.unit);
    if (below(2)) {
        map.width = 1 + below(7);
        map.rowBytes = below(8) == 0 ? 0 : static_cast<int64_t>(below(61)) - 30;  // 0: one row for all
    }
    return map;
}

TEST(SampleLayout, WritesOverExactlyWhenAWrittenSampleTakesAByteOfAReadOne) {
    std::mt19937 random(5);
    const auto below = [&](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
    const auto model = [&] { return randomModel(random); };
    int met = 0;
    for (int trial = 0; trial < 40000; ++trial) {
        const Model destination = model(), source = model();
        const uint32_t pixels = 1 + below(60);
        const uint32_t first = random() % pixels;
        const PixelRun written{first, 1 + below(pixels - first)};
        const uint32_t start = random() % pixels;
        const PixelRun read{start, 1 + below(pixels - start)};
        const bool expected = meet(destination.bytesOf(written), source.bytesOf(read));
        met += expected;
        ASSERT_EQ(destination.layout(pixels).writesOver(written, source.layout(pixels), read), expected)
            << "trial " << trial;
    }
    EXPECT_GT(met, 4000);
    EXPECT_LT(met, 36000);
}

TEST(SampleLayout, TellsWhetherTwoOfAMapsOwnPixelsShareAByte) {
    std::mt19937 random(11);
    int shared = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        Model map = randomModel(random);
        // Now and then a channel beside the first, so that blocks of one pixel differ in width.
        if (random() % 2) map.channels.push_back(map.channels[0] - map.unit);
        const auto pixels = static_cast<uint32_t>(1 + random() % 60);
        bool expected = false;
        std::set<int64_t> taken;
        for (uint32_t p = 0; p < pixels && !expected; ++p) {
            const std::set<int64_t> mine = map.bytesOf({p, 1});
            expected = meet(mine, taken);
            taken.insert(mine.begin(), mine.end());
        }
        shared += expected;
        const Span extent{*taken.begin(), *taken.rbegin()};
        const bool told = map.layout(pixels).pixelsMayShareAByte(pixels, extent);
        // A short last row may be taken as whole, but nothing shared goes unseen.
        const bool wholeRows = map.width == 0 || pixels <= map.width || pixels % map.width == 0;
        if (wholeRows || expected) {
            ASSERT_EQ(told, expected) << "trial " << trial;
        }
    }
    EXPECT_GT(shared, 2000);
    EXPECT_LT(shared, 18000);
    // Where the map's bytes pass an end of the address space, it cannot tell at once.
    const Model line = randomModel(random);
    EXPECT_TRUE(line.layout(1).pixelsMayShareAByte(1, Span::everywhere()));
}

// Where pointers have 32 bits, a row whose address passes either end of the address space goes on from the
// other, as in the packers, and may be where another map writes. Rows 2^31 - 4,096 bytes apart put the third
// row 8 KiB below the first, or going down 8 KiB above it.
TEST(SampleLayout, FindsRowsWhereTheirAddressesWrap) {
    constexpr int64_t kRowBytes = (int64_t{1} << 31) - 4096;
    constexpr uint32_t kWidth = 1024;
    const bool wraps = sizeof(uintptr_t) == 4;
    for (const int64_t rowBytes : {kRowBytes, -kRowBytes}) {
        SCOPED_TRACE(rowBytes);
        // Never read: only addresses matter. Without wrapping, rows that go down need room below.
        const uint64_t first = (uint64_t{1} << 29) + (!wraps && rowBytes < 0 ? uint64_t{1} << 33 : 0);
        const int64_t thirdFromFirst = rowBytes > 0 ? -8192 : 8192;
        std::array<SampleLayout::Block, 3> rectangle{}, line{};
        for (unsigned c = 0; c < 3; ++c) {
            rectangle[c] = {static_cast<uintptr_t>(first + c), 1};
            line[c] = {static_cast<uintptr_t>(first + thirdFromFirst + c), 1};
        }
        EXPECT_EQ(rectangle[0].address + 2 * static_cast<uintptr_t>(rowBytes) == line[0].address, wraps);

        const SampleLayout rows({.stride = 3, .rowBytes = rowBytes, .width = kWidth, .isRectangle = true},
                                rectangle.data(), 3);
        const SampleLayout third({.stride = 3, .rowBytes = 0, .width = kWidth, .isRectangle = false},
                                 line.data(), 3);
        EXPECT_EQ(third.writesOver({0, 1}, rows, {2 * kWidth, kWidth}), wraps);
        EXPECT_EQ(third.writesOver({kWidth - 1, 1}, rows, {3 * kWidth - 1, 1}), wraps);
        EXPECT_EQ(rows.writesOver({kWidth, 2 * kWidth}, third, {0, kWidth}), wraps);
        EXPECT_FALSE(rows.writesOver({0, 2 * kWidth}, third, {0, kWidth}));
        EXPECT_FALSE(third.writesOver({1, 1}, rows, {2 * kWidth, 1}));
    }
}

// Rows about a whole share of 4 GiB apart pass an end of a 32-bit address space at every row or every few.
// Each row is where its first sample's address, wrapped, puts it, and the decision finds the same bytes there
// as a plain count of the wrapped addresses does.
TEST(SampleLayout, FindsRowsThatCircleTheAddressSpace) {
    if (sizeof(uintptr_t) != 4) GTEST_SKIP() << "rows wrap past 4 GiB only where pointers have 32 bits";
    constexpr int64_t kSpace = int64_t{1} << 32;
    const auto wrapped = [&](int64_t address) { return address - floorDivided(address, kSpace) * kSpace; };
    std::mt19937 random(17);
    const auto below = [&](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
    const auto model = [&] {
        const int64_t parts = 1 + below(4),
                      share = kSpace * (1 + below(static_cast<uint32_t>(parts))) / parts;
        const int64_t rowBytes = wrapped(share + below(41) - 20 + kSpace / 2) - kSpace / 2;
        Model map{.channels = {},
                  .unit = 1,
                  .stride = 1 + below(4),
                  .rowBytes = rowBytes,
                  .width = 1 + below(3),
                  .top = 0,
                  .left = 0};
        const int64_t base = (int64_t{1} << 30) + below(64);
        for (unsigned c = 0; c < 3; ++c) map.channels.push_back(base + c);
        return map;
    };
    // Where the packers put pixels: rows whole from their first sample on.
    const auto bytesOf = [&](const Model& map, PixelRun pixels) {
        std::set<int64_t> bytes;
        for (uint32_t p = pixels.first; p < pixels.first + pixels.count; ++p) {
            for (unsigned c = 0; c < map.channels.size(); ++c)
                bytes.insert(wrapped(map.address(p - p % map.width, c)) +
                             int64_t{p % map.width} * map.stride);
        }
        return bytes;
    };
    int met = 0, trials = 0;
    while (trials < 4000) {
        const Model source = model();
        Model destination = source;
        for (int64_t& channel : destination.channels) channel += below(25) - 12;
        if (below(4) == 0) destination = model();
        const uint32_t pixels = 1 + below(60);
        bool nearTheTop = false;
        for (const Model& map : {source, destination}) {
            for (uint32_t p = 0; p < pixels; p += map.width)
                nearTheTop = nearTheTop || wrapped(map.address(p, 0)) > kSpace - 64;
        }
        if (nearTheTop) continue;  // a row that itself passes 4 GiB has no memory
        ++trials;
        const uint32_t first = below(pixels), start = below(pixels);
        const PixelRun written{first, 1 + below(pixels - first)}, read{start, 1 + below(pixels - start)};
        const bool expected = meet(bytesOf(destination, written), bytesOf(source, read));
        met += expected;
        ASSERT_EQ(destination.layout(pixels).writesOver(written, source.layout(pixels), read), expected)
            << "trial " << trials << ", rows " << source.rowBytes << " and " << destination.rowBytes
            << " apart";
    }
    EXPECT_GT(met, 400);
    EXPECT_LT(met, 3600);
}

}  // namespace
}  // namespace zoepcm::match

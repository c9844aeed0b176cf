// The vector kernel against its scalar twin.
#include "kernels/simplex_avx2.h"

#include "base/processor.h"
#include "tests/kernels/expect_conversion.h"
#include "tests/support/fenced.h"

namespace zoepcm::test {
namespace {

using namespace kernels;

// Skipping in SetUp keeps the test bodies from running, as AVX2 instructions fault on a processor
// without them. Two of the tests give the vector kernel and the scalar one equal pixels and want
// equal results; the third checks black against the node values themselves.
class SimplexAvx2 : public testing::Test {
    void SetUp() override {
        if (!hasAvx2()) GTEST_SKIP() << "no AVX2";
    }
};

template <typename Node>
Lattice latticeOf(const Grid<Node>& grid) {
    // The first axis speaks for all of them, so the grid must have equal axes, and its shape must
    // be one that evenLattice accepts.
    return *evenLattice(grid.inputs(), grid.points[0], grid.bits, grid.outputs, sizeof(Node));
}

// Black and white, which read both ends of the grid; scattered colours; and runs, whose leading slots differ.
template <typename Slot>
std::vector<Slot> lineOf(size_t count, unsigned inputs, unsigned top) {
    std::vector<Slot> slots = testPixels<Slot>(count, inputs, top);
    slots.resize(count * 4);
    constexpr size_t kScattered = 100, kRunLength = 45;
    // From pixel 100 on, a pixel repeats the inputs of the one before it unless its number is a
    // multiple of 45. Pixels 100 to 134 thus share the colour of pixel 99, and 135 starts a new
    // run in the middle of a group of eight.
    for (size_t pixel = kScattered; pixel < count; ++pixel) {
        // The inputs fill the last slots of a pixel, so with three inputs slot 0 is not copied.
        Slot* in = &slots[pixel * 4 + 4 - inputs];
        if (pixel % kRunLength != 0) std::copy_n(in - 4, inputs, in);
    }
    return slots;
}

template <typename Slot, typename Node>
void expectTwins(const Grid<Node>& grid) {
    const Lattice lattice = latticeOf(grid);
    for (const Fence fence : {Fence::Before, Fence::After}) {
        const Fenced nodes(grid.nodes, fence);
        // Lengths below, at and just past whole groups of eight; from 128 up they also reach the
        // runs. Odd lengths keep the leading slots and even ones clear them.
        for (const size_t count : {0, 1, 7, 8, 9, 31, 128, 137, 517}) {
            const Leading leading = count % 2 ? Leading::Kept : Leading::Cleared;
            std::vector<Slot> expected = lineOf<Slot>(count, grid.inputs(), grid.top());
            // Skipping a few slots varies the alignment.
            const size_t skipped = count % 5;
            // The filler takes part in the comparison, so a write in front of the first pixel
            // shows.
            expected.insert(expected.begin(), skipped, 0x55);
            const Fenced actual(expected, fence);

            const size_t done =
                interpolateSimplexAvx2(lattice, nodes.data(), actual.data() + skipped, count, leading);
            EXPECT_EQ(done, count / 8 * 8) << grid;
            // The scalar kernel converts only the pixels that the vector kernel reports. Of 517
            // pixels that is 512, and the comparison then demands that the last 5 are still
            // untouched.
            interpolateSimplexScalar(lattice, nodes.data(), expected.data() + skipped, done, leading);
            ASSERT_EQ(actual.values(), expected) << grid << ", " << count << " pixels";
        }
    }
}

TEST_F(SimplexAvx2, EqualsScalarAndStaysInsideGridAndPixels) {
    for (const unsigned inputs : {3, 4}) {
        for (const unsigned outputs : {3, 4}) {
            // Four inputs stop at 17 points, since 129 points an axis would take about 277 million
            // nodes.
            for (const unsigned points : {5u, 17u, inputs == 3 ? 129u : 9u}) {
                const Grid<uint8_t> bytes(Codes(inputs, points), outputs);
                expectTwins<uint8_t>(bytes);
                expectTwins<uint16_t>(bytes);
            }
            // The cells range from a single code, with 9 points on 3-bit codes, to 2048 codes,
            // with 2 points on 11-bit ones.
            for (const auto& [points, bits] : {std::pair{2u, 11u}, {9, 3}, {17, 8}, {17, 11}, {17, 15}}) {
                expectTwins<uint16_t>(Grid<uint16_t>(Codes(inputs, points), outputs, bits));
            }
        }
    }
}

// Before the first group there is no group to repeat, not even one of zeros.
TEST_F(SimplexAvx2, ComputesABlackLine) {
    const Grid<uint8_t> grid({17, 17, 17}, 4);
    std::vector<uint8_t> pixels(16 * 4);
    interpolateSimplex(latticeOf(grid), grid.nodes.data(), pixels.data(), 16, Leading::Kept);
    // Black lies on the first node, and with four outputs that node's values fill all four slots
    // of the pixel.
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], grid.nodes[i % 4]);
}

TEST_F(SimplexAvx2, EqualsScalarForEveryColorOfAFoldedTransform) {
    // One blue value at a time keeps a line at 256 KiB, where all the colours at once would take
    // 64 MiB.
    constexpr uint32_t kPlane = 256 * 256;
    for (const auto& [points, outputs] : {std::pair{17u, 3u}, {33, 4}}) {
        const Grid<uint8_t> grid(Codes(3, points), outputs);
        const Lattice lattice = latticeOf(grid);
        std::vector<uint32_t> actual(kPlane);
        for (uint32_t blue = 0; blue < 256; ++blue) {
            // In little-endian order blue is the last byte, i fills the two middle bytes with
            // every pair of values, and the leading byte varies, so that with three outputs a lost
            // leading slot shows.
            for (uint32_t i = 0; i < kPlane; ++i) actual[i] = blue << 24 | i << 8 | i % 251;
            std::vector<uint32_t> expected = actual;
            const auto bytes = [](auto& pixels) { return reinterpret_cast<uint8_t*>(pixels.data()); };
            ASSERT_EQ(
                interpolateSimplexAvx2(lattice, grid.nodes.data(), bytes(actual), kPlane, Leading::Kept),
                kPlane);
            interpolateSimplexScalar(lattice, grid.nodes.data(), bytes(expected), kPlane, Leading::Kept);
            ASSERT_TRUE(actual == expected) << grid << ", blue " << blue;
        }
    }
}

}  // namespace
}  // namespace zoepcm::test

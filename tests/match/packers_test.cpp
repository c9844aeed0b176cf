// The exported packers, where they do what no matching call shows.
#include <zoepcm/lowlevel/color_packers.h>
#include <zoepcm/lowlevel/packed_pixels.h>

#include <cmath>
#include <numeric>
#include <span>

#include "tests/match/probe.h"

namespace zoepcm::test {
namespace {

using Words = std::vector<uint16_t>;

// Moves two samples that lie three apart into the buffer, and back.
template <typename Sample, typename Slot>
void expectRun(auto in, auto out, size_t slots, Sample sample, Slot slot, Sample back) {
    // The ones between the two samples and the twos between the two slots are there to be left
    // alone. `slots` is the distance from one pixel's slot to the next, so the buffer ends with
    // the second pixel's first slot.
    std::vector<Sample> samples{sample, 1, 1, sample};
    std::vector<Slot> buffer(slots + 1, 2), expected = buffer;
    expected.front() = expected.back() = slot;
    in(samples.data(), buffer.data(), 2, 3);
    EXPECT_EQ(buffer, expected);
    // Clearing the samples first makes sure that `back` was written and is not left over.
    samples = {0, 1, 1, 0};
    out(buffer.data(), samples.data(), 2, 3);
    EXPECT_EQ(samples, (std::vector<Sample>{back, 1, 1, back}));
}

// The plain functions step four slots for each pixel and the wide ones ten, with the same values
// in both.
template <typename Sample, typename Slot>
void expectRuns(auto in, auto out, auto wideIn, auto wideOut, Sample sample, Slot slot, Sample back) {
    expectRun(in, out, 4, sample, slot, back);
    expectRun(wideIn, wideOut, 10, sample, slot, back);
}

TEST(Packers, MoveOneChannelInEachCoding) {
    using Byte = uint8_t;
    using Word = uint16_t;
    expectRuns<Byte, Word>(cp1Bbuf2internal, cp1Binternal2buf, cp1Bbuf2internal_ex, cp1Binternal2buf_ex, 0xAB,
                           0xAB, 0xAB);
    expectRuns<Byte, Byte>(cpComp1Bbuf2internal, cpComp1Binternal2buf, cpComp1Bbuf2internal_ex,
                           cpComp1Binternal2buf_ex, 0xAB, 0xAB, 0xAB);
    expectRuns<Byte, Word>(cp1Bbuf2internalHQ, cp1Binternal2bufHQ, cp1Bbuf2internalHQ_ex,
                           cp1Binternal2bufHQ_ex, 255, 2047, 255);
    // A word loses its low byte on the way in and gets the high one twice on the way back, 0xAB *
    // 257 = 0xABAB.
    expectRuns<Word, Word>(cp2Bbuf2internal, cp2Binternal2buf, cp2Bbuf2internal_ex, cp2Binternal2buf_ex,
                           0xABCD, 0xAB, 0xABAB);
    expectRuns<Word, Byte>(cpComp2Bbuf2internal, cpComp2Binternal2buf, cpComp2Bbuf2internal_ex,
                           cpComp2Binternal2buf_ex, 0xABCD, 0xAB, 0xABAB);
    // 0xABCD >> 5 is 0x55E, and back it is 0x55E * 32 + 0x55E / 64 = 0xABC0 + 0x15 = 0xABD5.
    expectRuns<Word, Word>(cp2Bbuf2internalHQ, cp2Binternal2bufHQ, cp2Bbuf2internalHQ_ex,
                           cp2Binternal2bufHQ_ex, 0xABCD, 0x55E, 0xABD5);
    // The direct functions keep all 16 bits both ways.
    expectRuns<Word, Word>(cpDirect2Bbuf2internal, cpDirect2Binternal2buf, cpDirect2Bbuf2internal_ex,
                           cpDirect2Binternal2buf_ex, 0xABCD, 0xABCD, 0xABCD);
}

TEST(Packers, TakeAChunkFromEitherEndAndLeaveSpareSlotsAlone) {
    TestContext context;
    Bytes line(9);
    std::iota(line.begin(), line.end(), 1);
    const Pixmap map = lineOf(line.data(), 3, 3);
    const auto mapExt = lineOf<PixmapExt>(line.data(), 3, 3);
    uint32_t count = 0;

    Words slots(8, 99);
    // None done yet, and two taken from the far end: pixels 1 and 2, still in rising order. Three
    // channels use the last three of four slots, and the first keeps its 99.
    EXPECT_EQ(cpbuffer2internal(context, &map, slots.data(), 0, 1, &count, 2, 0), MOX_OK);
    EXPECT_EQ(slots, (Words{99, 4, 5, 6, 99, 7, 8, 9}));
    Bytes wide(10, 99);
    EXPECT_EQ(cpbuffer2internal_ex(context, &mapExt, wide.data(), 2, 0, &count, 2, PACK_COMPACT), MOX_OK);
    // Two were asked for, but after the first two pixels only one is left, so the count is 1.
    EXPECT_EQ(count, 1U);
    EXPECT_EQ(wide, (Bytes{99, 7, 8, 9, 99, 99, 99, 99, 99, 99}));

    uint32_t start = 2;
    // With two pixels done from the far end, only pixel 0 is left. It takes the first pixel of the
    // buffer, and `start` moves on by the one pixel written.
    EXPECT_EQ(cpinternal2buffer_nor(context, slots.data(), &mapExt, &start, 1, 2, 0), MOX_OK);
    EXPECT_EQ(start, 3U);
    EXPECT_EQ(line, (Bytes{4, 5, 6, 4, 5, 6, 7, 8, 9}));

    // A missing context gives 1680, and this plain 8-bit map without isPacked gives 1200.
    EXPECT_EQ(cpbuffer2internal(nullptr, &map, slots.data(), 0, 0, &count, 2, 0), 1680U);
    EXPECT_EQ(cpNotAlignedBuffer2internal(context, &map, slots.data(), 0, 0, &count, 2, 0), 1200U);
}

TEST(Packers, RoundTenBitsByWayOfBytesAndTruncateThemByWayOfWords) {
    TestContext context;
    Bytes word{0x00, 0xC0, 0x00, 0x00};  // red 3
    Pixmap map = lineOf(word.data(), 3, 1, 4, 10);
    map.isPacked = 1;
    Words slots(4);
    uint32_t count = 0;
    EXPECT_EQ(cpNotAlignedBuffer2internal(context, &map, slots.data(), 0, 0, &count, 1, 0), MOX_OK);
    // 3 * 255 / 1023 is 0.75, which rounds to 1.
    EXPECT_EQ(slots[1], 1);
    EXPECT_EQ(cpNotAlignedBuffer2internalHQ(context, &map, slots.data(), 0, 0, &count, 1, PACK_XYZ_OUT),
              MOX_OK);
    // By way of a word, 3 becomes 3 << 6 = 192, whose high byte is 0.
    EXPECT_EQ(slots[1], 0);

    Words samples(3);
    EXPECT_EQ(cp2B10x10x10Buffer2Intermediate2B(nullptr, word.data(), samples.data(), 1), MOX_OK);
    EXPECT_EQ(samples, (Words{3 << 6, 0, 0}));
    // The map still has three 10-bit fields here, which this function refuses. With a green field
    // of 6 bits it packs 5-6-5.
    EXPECT_EQ(cp2BIntermediate2NotAlignedBuffer(&map, samples.data(), word.data(), 1), 1070U);
    map.bits[1] = 6;
    // Packing truncates: 0x82FF >> 10 is 32 and 0xFFFF >> 11 is 31, together the word 0x041F,
    // stored low byte first.
    samples = {0, 0x82FF, 0xFFFF};
    EXPECT_EQ(cp2BIntermediate2NotAlignedBuffer(&map, samples.data(), word.data(), 1), MOX_OK);
    EXPECT_EQ(word, (Bytes{0x1F, 0x04, 0, 0}));
}

TEST(Packers, BitDepthTablesAreRoundedRatios) {
    // The last entry of a table stands for full scale, so the step follows from its size. In the
    // 6-bit tables 32 gives 130, and 130 gives 32 again.
    const auto expectRatio = [](std::span<const uint8_t> table, double top) {
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(table[i], std::lround(i * top / (table.size() - 1)));
    };
    expectRatio(g5bitsLUT, 255);
    expectRatio(g6bitsLUT, 255);
    expectRatio(gRev5bitsLUT, 31);
    expectRatio(gRev6bitsLUT, 63);
}

TEST(Packers, FloatsWrapInsteadOfClamping) {
    const float floats[10] = {254.5F, 254.49F, -0.7F, -1.6F, 2047.5F, 65536, NAN, 1e30F};
    Words slots(10, 9);
    // A count of -1 moves nothing. The nines left in slots 8 and 9 show that this call did not
    // write there, as the next one fills only two pixels of four slots.
    cpfloat2internalbuffer_ex(floats, slots.data(), -1);
    cpfloat2internalbuffer(floats, slots.data(), 2);
    // Halves round up, and -1.6 becomes -1, which is 65535 in a word. 65536 wraps to 0, and so do
    // NaN and 1e30. Limiting values to the range of the codes is not done here.
    EXPECT_EQ(slots, (Words{255, 254, 0, 65535, 2048, 0, 0, 0, 9, 9}));
}

TEST(Packers, ColorsTakeTheSlotsAndCodingOfTheirSpace) {
    const ExColor color{{0xFFFF, 0x8000, 0x1234, 0x0100, 0x0200, 0x0300}};
    Words slots(10, 9);
    EXPECT_EQ(cpExColor2internal(&color, slots.data(), 1, IC_SPACE_XYZ), MOX_OK);
    // XYZ takes 11-bit codes, 0x1234 >> 5 = 0x91, in slots 1 to 3 of the pixel.
    EXPECT_EQ(slots, (Words{9, 2047, 1024, 0x91, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(cpColor2internal_ex(&color, slots.data(), 1, IC_SPACE_6CLR), MOX_OK);
    // Six inks take bytes in the last six of ten slots. Slots 1 to 3 still hold the XYZ codes from
    // the call before.
    EXPECT_EQ(slots, (Words{9, 2047, 1024, 0x91, 0xFF, 0x80, 0x12, 1, 2, 3}));
    // The same number of channels under another signature is refused.
    EXPECT_EQ(cpColor2internal_ex(&color, slots.data(), 1, IC_SIGNATURE('M', 'C', 'H', '6')), 1430U);

    uint8_t result = 0;
    // A single channel sits in the last of the ten slots, and 2047 >> 3 gives 255.
    slots[9] = 2047;
    EXPECT_EQ(cpinternal2GamutHQ_ex(slots.data(), &result, 1), MOX_OK);
    EXPECT_EQ(result, 255);
}

}  // namespace
}  // namespace zoepcm::test

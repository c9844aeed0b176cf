// The vector separation against the scalar one.
#include <gtest/gtest.h>

#include <random>

#include "base/processor.h"
#include "frontend/ct/separation_avx2.h"

namespace zoepcm::ct {
namespace {

class VectorSeparation : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, which would otherwise execute
        // instructions the processor does not have.
        if (!hasAvx2()) GTEST_SKIP() << "no AVX2";
    }

    // One byte in four is 255, the worst case for every sum.
    std::vector<uint8_t> noise(size_t size) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& byte : bytes) byte = random_() % 4 ? static_cast<uint8_t>(random_()) : 255;
        return bytes;
    }

private:
    std::mt19937 random_{1};
};

TEST_F(VectorSeparation, ReadsEveryFormatAtAnyLengthAndAlignment) {
    for (uint32_t format : {CT_FORMAT_RGB, CT_FORMAT_BGRX, CT_FORMAT_BGR}) {
        for (size_t count = 1; count <= kBatchSize; ++count) {
            // Starting 0 to 4 bytes into the block varies the alignment, while the block still
            // ends with the last pixel.
            const size_t offset = count % 5;
            const std::vector<uint8_t> bytes = noise(offset + count * (format == CT_FORMAT_BGRX ? 4 : 3));
            const RgbLine line(bytes.data() + offset, format);
            Batch batch;
            readBatch(line, count, batch);
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(batch.colors[i], colorWordOf(line[i]));
                ASSERT_EQ(batch.cacheIndices[i], cacheIndexOf(line[i]));
            }
        }
    }
}

TEST_F(VectorSeparation, EqualsTheScalarOneForEveryMethod) {
    // The sizes are nodes cubed times the bytes per node: 16 * 16 * 16 * 4 = 16384, and 32 * 32 *
    // 32 * 8 = 262144 for words. The simple rule reads no table.
    const std::pair<Method, size_t> tableSizes[] = {
        {Method::SimpleRule, 0},          {Method::Bytes16To8Bits, 16384},   {Method::Bytes16To10Bits, 16384},
        {Method::Bytes16To12Bits, 16384}, {Method::Bytes32To12Bits, 131072}, {Method::Words16To12Bits, 32768},
        {Method::Words32To12Bits, 262144}};
    for (const auto& [method, size] : tableSizes) {
        // The extra byte puts the table at an odd offset from the start of its block. The last
        // quarter is all 255, so that full sums occur often.
        std::vector<uint8_t> table = noise(1 + size);
        std::fill(table.end() - size / 4, table.end(), 255);
        for (size_t round = 0; round < 4000; ++round) {
            const Separation separation = {method, table.data() + 1,
                                           round % 2 ? kFullInk : Levels{900, 65535, 3000, 0}};
            // Dividing by 2 first gives each count both sets of limits, since these alternate with
            // the parity of round.
            const size_t count = 1 + round / 2 % kBatchSize;
            const std::vector<uint8_t> pixels = noise(3 * count);
            const RgbLine line(pixels.data(), CT_FORMAT_RGB);
            Batch batch;
            readBatch(line, count, batch);
            separateBatch(separation, count, batch);
            for (size_t i = 0; i < count; ++i) {
                // Compares the four 16-bit levels at once.
                ASSERT_EQ(std::bit_cast<uint64_t>(batch.levels[i]),
                          std::bit_cast<uint64_t>(separate(separation, line[i])));
            }
        }
    }
}

}  // namespace
}  // namespace zoepcm::ct

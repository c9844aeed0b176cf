#include "base/processor.h"
#include "frontend/halftone/dither.h"
#include "tests/frontend/halftone/job.h"

namespace zoepcm::test {
namespace {

using namespace halftone;

// The thresholds are in no order, so that the order of the comparisons shows too.
template <uint32_t Bits>
void expectTwinsAgree() {
    for (uint32_t width : {1, 3, 8, 16, 31, 33, 100, 512, 513}) {
        const Bytes row = asSamples(randomValues(width * thresholdsPerCell(Bits), 255, width));
        for (uint32_t count : {63, 64, 65, 96, 97, 131, 1201}) {
            for (uint32_t step : {1, 4}) {
                // The source ends with the last sample, so that the sanitizer sees any read beyond.
                const Bytes source = asSamples(randomValues(3 + (count - 1) * step + 1, 255, count));
                for (uint32_t skip = 0; skip < 8 / Bits; ++skip) {
                    Bytes plain(((skip + count) * Bits + 7) / 8);
                    Bytes vector = plain;
                    DitherRun run = {source.data() + 3,      step,  row.data(),   width,
                                     (count + skip) % width, count, plain.data(), skip};
                    dither<Bits, uint8_t>(run);
                    run.destination = vector.data();
                    ditherAvx2<Bits>(run);
                    ASSERT_EQ(vector, plain)
                        << Bits << " bits, width " << width << ", count " << count << ", skip " << skip;
                }
            }
        }
    }
}

TEST(Dither, VectorPathEqualsThePlainOne) {
    if (!hasAvx2()) GTEST_SKIP() << "no AVX2 here";
    expectTwinsAgree<1>();
    expectTwinsAgree<2>();
    expectTwinsAgree<4>();
}

}  // namespace
}  // namespace zoepcm::test

/*
 * Checks halftoned lines byte for byte, for ordered dither, the diffusion methods and no dither at
 * all. For ordered dither the expected line is worked out apart from the library: the job exports
 * its matrices, plain loops compare each sample with its thresholds, and the packed levels must
 * equal the converted line. The other tests rest on facts that need no matrix, such as average
 * tone, solid and blank areas, and buffers that must stay as they were.
 */
#include <set>

#include "tests/frontend/halftone/job.h"

namespace zoepcm::test {
namespace {

constexpr uint16_t kAllPlaneFlags[] = {kMono, kColor, HT_PLANES_HQ, kColor | HT_PLANES_HQ};

struct Geometry {
    int32_t xOrigin, leftPad, count;
};

// `planeFlags` must describe the matrices now in force, not the flags the job was made with, since
// the number of planes decides how many samples a pixel takes in the source.
void expectExportReproducesLines(const Job& job, uint16_t planeFlags, int bits) {
    const bool wide = planeFlags & HT_PLANES_HQ;
    const std::vector<ExportedMatrix> matrices = job.matrices();
    ASSERT_EQ(matrices.size(), planeFlags & kColor ? 4U : 1U);
    for (const Geometry at : {Geometry{0, 0, 1}, {5, 0, 64}, {3, 6, 7}, {21, 11, 97}, {1000, 33, 130}}) {
        // The 9 is the right pad, which ordered dither is expected to leave unwritten. `expected`
        // below has no room for it: one pixel at 1 bit is a single byte, and nine pixels more
        // would run into the guard byte of Job::line.
        ASSERT_EQ(HT_FuncInit(job, at.xOrigin, at.leftPad, at.count, 9, 0), 1);
        for (int32_t y : {0, 7, 29}) {
            const Levels values = randomValues(at.count * matrices.size(), wide ? 1020 : 255, y + 1);
            for (uint32_t plane = 0; plane < matrices.size(); ++plane) {
                Levels levels;
                for (int32_t i = 0; i < at.count; ++i) {
                    // The matrix column follows xOrigin alone. The left pad moves a pixel in the
                    // output but does not change the threshold it meets: with origin 21 and pad
                    // 11, pixel 0 uses column 21 and is stored at position 11.
                    levels.push_back(
                        matrices[plane].level(values[i * matrices.size() + plane], at.xOrigin + i, y));
                }
                const Bytes expected = packed(levels, bits, at.leftPad);
                ASSERT_EQ(job.line(asSamples(values, wide), expected.size(), plane, y), expected)
                    << "plane " << plane << ", line " << y << ", origin " << at.xOrigin;
            }
        }
    }
}

TEST(Dither, ExportedMatricesReproduceTheOutput) {
    for (uint16_t planeFlags : kAllPlaneFlags) {
        for (int bits : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << "plane flags " << planeFlags << ", bits " << bits);
            const Job job(planeFlags, flagsForBits(bits));
            expectExportReproducesLines(job, planeFlags, bits);

            // Cells of rising thresholds, in matrices of four sizes.
            const int perCell = (1 << bits) - 1;
            // A cell needs one threshold for each level above blank, so 1, 3 or 15. The buffer is
            // sized for the 40 by 40 plane, 24000 entries at 4 bits, and the smaller planes share
            // its beginning.
            Levels thresholds = randomValues(40 * 40 * perCell, 254, bits);
            for (auto cell = thresholds.begin(); cell != thresholds.end(); cell += perCell)
                std::sort(cell, cell + perCell);
            const Bytes cells = asSamples(thresholds, planeFlags & HT_PLANES_HQ);
            const HtDither4 description = {4,
                                           {{3, 3}, {8, 8}, {12, 12}, {40, 40}},
                                           static_cast<uint32_t>(bits),
                                           HT_ROTATE_90,
                                           0,
                                           {cells.data(), cells.data(), cells.data(), cells.data()}};
            ASSERT_EQ(HT_SetMatrixEx(job, &description, 0), 1);
            // The description brings four planes, so even a job made for one plane now reads four
            // samples a pixel. Adding kColor makes the helper expect that.
            expectExportReproducesLines(job, planeFlags | kColor, bits);
        }
    }
}

TEST(Dither, BuiltInMatricesHoldEveryToneAndUseEveryLevel) {
    constexpr int kTile = 16;
    for (uint16_t planeFlags : kAllPlaneFlags) {
        const bool wide = planeFlags & HT_PLANES_HQ;
        const uint32_t planes = planeFlags & kColor ? 4 : 1;
        for (int bits : {1, 2, 4}) {
            const Job job(planeFlags, flagsForBits(bits), 0, kTile);
            std::set<int> printed;
            for (int tone = 0; tone <= 255; ++tone) {
                const Bytes source = asSamples(Levels(kTile * planes, wide ? 4 * tone : tone), wide);
                for (uint32_t plane = 0; plane < planes; ++plane) {
                    int sum = 0;
                    for (int y = 0; y < kTile; ++y) {
                        const Bytes line = job.line(source, 2 * bits, plane, y);
                        sum += levelSum(line, bits);
                        for (const int level : unpacked(line, bits)) printed.insert(level);
                    }
                    // The tile's mean level, scaled to 0..255, must match the tone. At 1 bit a
                    // single dot is worth 255/256, so the tolerance allows an error of about two
                    // dots, while tones 0 and 255 must come out exactly blank and solid.
                    ASSERT_NEAR(255.0 * sum / (kTile * kTile * ((1 << bits) - 1)), tone,
                                tone % 255 == 0 ? 0 : 2)
                        << "plane flags " << planeFlags << ", bits " << bits << ", plane " << plane;
                }
            }
            // The average alone could be met with blank and solid dots, so the levels in between
            // must turn up too: at 2 bits the set has to hold 0, 1, 2 and 3.
            EXPECT_EQ(printed.size(), 1U << bits) << "plane flags " << planeFlags << ", bits " << bits;
        }
    }
    EXPECT_EQ(Bytes(Dither_Color_1bit, Dither_Color_1bit + 4), (Bytes{16, 32, 64, 160}));
    EXPECT_EQ(Bytes(Dither_Color_1bit + 256, Dither_Color_1bit + 260), (Bytes{32, 16, 160, 64}));
}

TEST(Dither, EveryMethodLeavesAWidePageBlankOrSolid) {
    constexpr int kWidth = 10200;
    for (uint16_t method : {0U, HT_2_BIT, HT_4_BIT, HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION, HT_NO_DITHER}) {
        const size_t size = kWidth / 8 * (method == HT_4_BIT ? 4 : method == HT_2_BIT ? 2 : 1);
        const Job job(kColor, method, 24000, kWidth);
        for (int y = 0; y < 8; ++y) {
            // Two solid lines alternate with two blank ones, so error wrongly carried from line to
            // line would show as dots in the blank lines or holes in the solid ones.
            const uint8_t tone = y % 4 < 2 ? 255 : 0;
            EXPECT_EQ(job.line(Bytes(4 * kWidth, tone), size, 3, y), Bytes(size, tone))
                << "method " << method;
        }
    }
}

TEST(Dither, WithoutDitherAnyInkIsSolidAndBothPadsAreWritten) {
    for (bool wide : {false, true}) {
        for (int bits : {1, 2, 4}) {
            const Job job(wide ? HT_PLANES_HQ : kMono, HT_NO_DITHER | flagsForBits(bits));
            HT_FuncInit(job, 7, 3, 5, 10, 0);
            const int top = (1 << bits) - 1;
            // At 1 bit the pads and levels take 3 + 5 + 10 = 18 bits, giving the bytes 0x16, 0, 0.
            // The output starts as 0xA5, so the pads match only if they are written. The wide
            // sample 256 has a zero low byte and must still count as ink.
            const Bytes expected = packed({top, 0, top, top, 0}, bits, 3, 10);
            EXPECT_EQ(job.line(asSamples({1, 0, wide ? 256 : 128, 255, 0}, wide), expected.size()), expected);
        }
    }
}

TEST(Dither, LinesWithoutAPlaceOrAMethodAreLeftAlone) {
    const Bytes source(2 * 4 * 16, 200);
    const Bytes untouched(8, Job::kUntouched);
    for (uint16_t method : {0U, HT_NO_DITHER, HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(Job(kColor, method).line(source, 8, 4), untouched);
        EXPECT_EQ(Job(kColor, method).line(source, 8, 0, -1), untouched);
        EXPECT_EQ(Job(kColor, method, -1).line(source, 8), untouched);
        EXPECT_EQ(Job(kColor, method, 0, -5).line(source, 8), untouched);
        EXPECT_EQ(Job(kColor, method).line(source, 2, 0, 0, 7), Job(kColor, method).line(source, 2))
            << "class 3 is class 0";
    }
    EXPECT_EQ(Job(kColor, HT_ERROR_DIFFUSION | HT_2_BIT).line(source, 8), untouched);
    EXPECT_EQ(Job(HT_PLANES_HQ, HT_NOISE_DIFFUSION).line(source, 8), untouched);
}

TEST(Dither, ANullBufferWritesNothingExceptABlankLineOfNoiseDiffusion) {
    for (uint16_t method : {0U, HT_4_BIT, HT_NO_DITHER, HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION}) {
        SCOPED_TRACE(method);
        const Job job(kColor, method);
        zohtConvertLine(job, Bytes(4 * 16, 200).data(), nullptr, 0, 0, 0);
        const Bytes blank = Job(kColor, method).line(Bytes(4 * 16, 0), 8, 2, 1);
        const Bytes fromNull = job.line({}, 8, 2, 1);
        EXPECT_EQ(fromNull, method == HT_NOISE_DIFFUSION ? blank : Bytes(8, Job::kUntouched));
    }
}

TEST(Dither, ALineOfOnePlaneIsHalftonedAsPlaneZeroWhicheverPlaneBelowFourIsNamed) {
    constexpr int32_t kCount = 61;
    for (uint16_t planeFlags : {kMono, uint16_t{HT_PLANES_HQ}}) {
        const bool wide = planeFlags & HT_PLANES_HQ;
        const Bytes source = asSamples(randomValues(kCount, wide ? 1023 : 255, 7), wide);
        for (uint16_t method :
             {0U, HT_2_BIT, HT_4_BIT, HT_NO_DITHER, HT_ERROR_DIFFUSION, HT_NOISE_DIFFUSION}) {
            if (wide && (method & (HT_ERROR_DIFFUSION | HT_NOISE_DIFFUSION))) continue;
            SCOPED_TRACE(testing::Message() << "plane flags " << planeFlags << ", method " << method);
            const int bits = method & HT_4_BIT ? 4 : method & HT_2_BIT ? 2 : 1;
            const size_t size = (kCount * bits + 7) / 8;
            // Each line comes from a fresh job, because diffusion carries error from one line to
            // the next and a reused job could give a different result. The 61 pixels leave the
            // last byte partly filled.
            const Bytes first = Job(planeFlags, method, 0, kCount).line(source, size, 0, 3);
            for (uint32_t plane = 1; plane < 4; ++plane)
                EXPECT_EQ(Job(planeFlags, method, 0, kCount).line(source, size, plane, 3), first) << plane;
        }
    }
}

}  // namespace
}  // namespace zoepcm::test

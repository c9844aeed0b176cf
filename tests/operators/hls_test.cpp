#include <zoepcm/lowlevel/hls.h>

#include "tests/operators/running_operator.h"

namespace zoepcm::test {
namespace {

class Hls : public testing::Test {
protected:
    RunningOperator to{MOX_InitRGB2HLS, 0, MOX_KillRGB2HLS};
    RunningOperator from{MOX_InitHLS2CMY, 0, MOX_KillHLS2CMY};
};

Pixel complement(const Pixel& pixel) {
    const auto flip = [&](int slot) { return static_cast<uint16_t>(255 - pixel[slot]); };
    return {pixel[0], flip(1), flip(2), flip(3)};
}

TEST_F(Hls, KnownColorsHaveTheirCodes) {
    EXPECT_EQ(to.one(MOX_RGB2HLS, {9, 77, 77, 77}), (Pixel{9, 0, 77, 0}));
    EXPECT_EQ(to.one(MOX_RGB2HLS, {9, 255, 0, 0}), (Pixel{9, 0, 127, 255}));
    EXPECT_EQ(to.one(MOX_RGB2HLS, {9, 0, 255, 0}), (Pixel{9, 85, 127, 255}));
    EXPECT_EQ(to.one(MOX_RGB2HLS, {9, 0, 0, 255}), (Pixel{9, 170, 127, 255}));
    EXPECT_EQ(to.one(MOX_RGB2HLS, {9, 150, 200, 250}), (Pixel{9, 149, 200, 232}));
    // Just before red, the hue comes round from the top.
    EXPECT_EQ(to.one(MOX_RGB2HLS, {9, 255, 0, 4}), (Pixel{9, 254, 127, 255}));
    EXPECT_EQ(from.one(MOX_HLS2RGB, {9, 200, 77, 0}), (Pixel{9, 77, 77, 77}));
    EXPECT_EQ(from.one(MOX_HLS2RGB, {9, 0, 127, 255}), (Pixel{9, 254, 0, 0}));
    EXPECT_EQ(from.one(MOX_HLS2RGB, {9, 255, 127, 255}), (Pixel{9, 254, 0, 1}));
}

TEST_F(Hls, ColorsComeBackWithinTheStepOfAnEightBitHue) {
    for (const Pixel& rgb : randomPixels(5000, 255)) {
        const Pixel hls = to.one(MOX_RGB2HLS, rgb);
        const Pixel back = from.one(MOX_HLS2RGB, hls);
        ASSERT_TRUE(convertedTo(rgb, back, {1.0 * rgb[1], 1.0 * rgb[2], 1.0 * rgb[3]}, 5));
        ASSERT_EQ(to.one(MOX_CMY2HLS, complement(rgb)), hls);
        ASSERT_EQ(from.one(MOX_HLS2CMY, hls), complement(back));
    }
}

// A sector is 42.5 hue codes.
TEST(HueWarp, MovesThePivotToTheTargetAndKeepsTheEnds) {
    const struct {
        ColorWarpParams warp;
        uint16_t in, out;
    } cases[] = {
        {{1, 3, 2.5F, 2}, 42, 42},   {{1, 3, 2.5F, 2}, 60, 69},   {{1, 3, 2.5F, 2}, 85, 106},
        {{1, 3, 2.5F, 2}, 110, 119}, {{1, 3, 2.5F, 2}, 128, 128}, {{1, 3, 2.5F, 2}, 255, 255},
        {{0, 3, 1, 2}, 1, 1},      // half a code, which single precision would lose on the way
        {{1, 3, -2, 2}, 85, 170},  // around the circle backwards
        {{1, 3, 8, 2}, 85, 85},    // and forwards
    };
    for (const auto& each : cases) {
        RunningOperator warp(MOX_InitColorWarp, each.warp, MOX_KillColorWarp);
        EXPECT_EQ(warp.one(MOX_ColorWarp, {9, each.in, 8, 7}), (Pixel{9, each.out, 8, 7}));
    }
}

TEST(HueWarp, TheAdjustmentWarpsAcrossRedAndCurvesSaturation) {
    RunningOperator adjustment(MOX_InitHLSAdj, HLSAdjParams{1, 2, -0.5F, {-1, 1, 0.4F, 0}}, MOX_KillHLSAdj);
    EXPECT_EQ(adjustment.one(MOX_HLSAdj, {9, 0, 8, 102}), (Pixel{9, 17, 8, 47}));
    EXPECT_EQ(adjustment.one(MOX_HLSAdj, {9, 250, 8, 255}), (Pixel{9, 10, 8, 255}));
    EXPECT_EQ(adjustment.one(MOX_HLSAdj, {9, 220, 8, 20}), (Pixel{9, 223, 8, 0}));
}

}  // namespace
}  // namespace zoepcm::test

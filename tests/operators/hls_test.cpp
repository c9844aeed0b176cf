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

// The warp of every 8-bit hue, written from its definition: the hue on the scale of sixths, in single
// precision, moves on a line from `start` to `pivot`, which goes to `target`, and on another to `end`.
std::vector<Pixel> warpedHues(const ColorWarpParams& warp, bool spansRed = false) {
    const auto [start, end, target, pivot] =
        std::array<double, 4>{warp.start, warp.end, warp.target, warp.pivot};
    std::vector<Pixel> pixels;
    for (uint16_t code = 0; code < 256; ++code) {
        float sixths = static_cast<float>(code) / 255.0F * 6.0F;
        if (spansRed && sixths > 5) sixths -= 6;
        double hue = sixths;
        if (hue > start && hue < end) {
            hue = hue < pivot ? target - (pivot - hue) * (target - start) / (pivot - start)
                              : target + (hue - pivot) * (end - target) / (end - pivot);
        }
        if (hue < 0) hue += 6;
        pixels.push_back({9, static_cast<uint16_t>(hue / 6 * 255 + 0.5), 8, code});
    }
    return pixels;
}

std::vector<Pixel> everyHue() {
    std::vector<Pixel> pixels;
    for (uint16_t code = 0; code < 256; ++code) pixels.push_back({9, code, 8, code});
    return pixels;
}

TEST(HueWarp, MovesThePivotToTheTargetAndKeepsTheEnds) {
    const ColorWarpParams warps[] = {
        {1, 3, 2.5F, 2},     {0, 3, 1, 2},  // the second halves a code of 1 exactly
        {0.5F, 5.5F, 1, 4},  {2, 6, 5.9F, 3},
        {-1, 2, 0.2F, 0.5F}, {1, 3, -0.5F, 2},  // a hue below 0 comes round from the top
    };
    for (const ColorWarpParams& each : warps) {
        SCOPED_TRACE(testing::PrintToString(std::array{each.start, each.end, each.target, each.pivot}));
        RunningOperator warp(MOX_InitColorWarp, each, MOX_KillColorWarp);
        EXPECT_EQ(warp.all(MOX_ColorWarp, everyHue()), warpedHues(each));
    }
    // The pivot 2 is hue code 85, and its target 2.5 lies at 106.25.
    EXPECT_EQ(warpedHues({1, 3, 2.5F, 2})[85][1], 106);

    // A target beyond the circle goes round it, so that every hue stays a code.
    for (const auto& [target, pivotCode] : {std::pair{-2.0F, 170}, {8.0F, 85}}) {
        RunningOperator warp(MOX_InitColorWarp, ColorWarpParams{1, 3, target, 2}, MOX_KillColorWarp);
        EXPECT_EQ(warp.one(MOX_ColorWarp, {9, 85, 8, 7}), (Pixel{9, static_cast<uint16_t>(pivotCode), 8, 7}));
    }
}

TEST(HueWarp, TheAdjustmentWarpsAcrossRedAndCurvesSaturation) {
    const HLSAdjParams adjustments[] = {{1, 2, -0.5F, {-1, 1, 0.4F, 0}}, {-1, 0.5F, 1.2F, {1, 4, 3, 2}}};
    for (const HLSAdjParams& each : adjustments) {
        std::vector<Pixel> expected = warpedHues(each.warp, each.warp.start == -1);
        for (Pixel& pixel : expected) {
            const double s = pixel[3] / 255.0;
            const double saturation = (each.c3 * s * s * s + each.c2 * s * s + each.c1 * s) * 255 + 0.5;
            pixel[3] = static_cast<uint16_t>(std::clamp(saturation, 0.0, 255.0));
        }
        RunningOperator adjustment(MOX_InitHLSAdj, each, MOX_KillHLSAdj);
        EXPECT_EQ(adjustment.all(MOX_HLSAdj, everyHue()), expected);
    }
}

}  // namespace
}  // namespace zoepcm::test

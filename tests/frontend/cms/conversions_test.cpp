// The output conversions and their tables, against their rules in floating point.
#include <array>
#include <cmath>

#include "tests/frontend/cms/job.h"

namespace zoepcm::test {
namespace {

using Triple = std::array<int, 3>;

// Rounds halves up, which fixes the last digit that the tables are compared with.
int power(double top, double x, double exponent) {
    return static_cast<int>(std::floor(top * std::pow(x, exponent) + 0.5));
}

// Each weighted share is rounded to a whole number before the sum, as the tables hold whole
// shares; rounding only the sum would give other codes. The sum is on a scale of 4095 and is then
// brought back to a byte with the exponent 0.6.
int tzrCode(const Triple& color, const std::array<double, 3>& weights, double gamma) {
    int linear = 0;
    for (int i = 0; i < 3; ++i) linear += power(weights[i], color[i] / 255.0, gamma);
    return power(255, linear / 4095.0, 0.6);
}

// White gives 895 + 2635 + 565 = 4095, hence 255.
int srgbToTzrGray(const Triple& color) {
    return tzrCode(color, {895.33, 2634.65, 565.00}, 2.2);
}

// The exponent undoes the 0.6 of the encoding. The weights round to 1280 + 2303 + 512 = 4095, so
// white stays at 255.
int tzrToTzrGray(const Triple& color) {
    return tzrCode(color, {4095 * 5 / 16.0, 4095 * 9 / 16.0, 4095 * 2 / 16.0}, 1 / 0.6);
}

int sharesGray(const Triple& color) {
    return sRGB2sGray[0][color[0]] + sRGB2sGray[1][color[1]] + sRGB2sGray[2][color[2]];
}

// The middle row rounds to 47 + 3945 + 102 = 4094 for white, and the final rounding still makes
// that 255.
constexpr std::array<double, 3> kTzrRows[] = {
    {2750.30, 1208.57, 136.10}, {47.35, 3945.20, 102.41}, {73.71, 302.44, 3718.79}};

Triple srgbToTzr(const Triple& color) {
    return {tzrCode(color, kTzrRows[0], 2.2), tzrCode(color, kTzrRows[1], 2.2),
            tzrCode(color, kTzrRows[2], 2.2)};
}

// Walks from the cell's corner along the axes in order of falling fraction.
Triple tetrahedral(const Bytes& table, const Triple& color) {
    // The table has 16 nodes per axis, 17 codes apart. Colour (20, 5, 0) starts at node (1, 0, 0)
    // with fractions 3, 5 and 0, so it weighs that node by 12, (1, 1, 0) by 2 and (2, 1, 0) by 3,
    // which add up to 17. Equal fractions may be sorted either way, since the corner between them
    // weighs nothing.
    Triple axes = {0, 1, 2}, sum = {};
    Triple node = {color[0] / 17, color[1] / 17, color[2] / 17};
    std::ranges::sort(axes, [&](int a, int b) { return color[a] % 17 > color[b] % 17; });
    // The walk stops once no weight is left. That keeps it inside the table: code 255 lies on node
    // 15 with fraction 0, and node 16 is never read.
    for (int corner = 0, above = 17; corner < 4 && above > 0; ++corner) {
        const int below = corner < 3 ? color[axes[corner]] % 17 : 0;
        for (int i = 0; i < 3; ++i)
            sum[i] += (above - below) * table.at(4 * (node[0] + 16 * node[1] + 256 * node[2]) + i);
        if (corner < 3) ++node[axes[corner]];
        above = below;
    }
    // The division drops the remainder, unlike the rounding in power().
    return {sum[0] / 17, sum[1] / 17, sum[2] / 17};
}

TEST(Tables, FollowTheirRules) {
    for (int i = 0; i < 4096; ++i) EXPECT_EQ(byGamma06[i], power(255, i / 4095.0, 0.6)) << i;
    const uint16_t* matrix[] = {wsRGBtoTZRRGB_Mtx00, wsRGBtoTZRRGB_Mtx01, wsRGBtoTZRRGB_Mtx02,
                                wsRGBtoTZRRGB_Mtx10, wsRGBtoTZRRGB_Mtx11, wsRGBtoTZRRGB_Mtx12,
                                wsRGBtoTZRRGB_Mtx20, wsRGBtoTZRRGB_Mtx21, wsRGBtoTZRRGB_Mtx22};
    for (int v = 0; v < 256; ++v) {
        // The exponents of the four rows are 1, 1.4, 1.8 and 2.2.
        for (int row = 0; row < 4; ++row) EXPECT_EQ(Gamm[row][v], power(255, v / 255.0, 1 + 0.4 * row));
        for (int i = 0; i < 9; ++i) EXPECT_EQ(matrix[i][v], power(kTzrRows[i / 3][i % 3], v / 255.0, 2.2));
    }
}

// Shares rounded one by one would miss the neutral: for 255, 53.55, 183.6 and 17.85 would become
// 54 + 184 + 18 = 256. The table has 53 for red instead, so a share may be off by up to 1 while
// the sum is exact.
TEST(Tables, GraySharesRiseAndAddUpToTheirNeutral) {
    const double weights[] = {0.21, 0.72, 0.07};
    for (int v = 1; v < 256; ++v) {
        EXPECT_EQ(GrayConv_sRGB2sGray(v, v, v), v);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(sRGB2sGray[i][v], sRGB2sGray[i][v - 1]);
            EXPECT_NEAR(sRGB2sGray[i][v], weights[i] * v, 1);
        }
    }
    EXPECT_EQ((Triple{sRGB2sGray[0][255], sRGB2sGray[1][255], sRGB2sGray[2][255]}), (Triple{53, 184, 18}));
    EXPECT_EQ((Triple{sRGB2sGray[0][128], sRGB2sGray[1][128], sRGB2sGray[2][128]}), (Triple{27, 92, 9}));
}

class Conversions : public testing::Test {
protected:
    // The conversions below are called for class 1, so they find the table in that object.
    Conversions() { context_->objects[1].as.curve.deviceTable = table_.data(); }

    Triple pixel(size_t index) const {
        return {line_[3 * index], line_[3 * index + 1], line_[3 * index + 2]};
    }

    // Formats 3 to 5 take their channel order from 0 to 2, hence the remainder. Colour (1, 2, 3)
    // becomes 0x030201 in the RGB order and 0x010203 in the others.
    static uint32_t word(const Triple& color, uint32_t format) {
        const int red = format % 3 == CM_FORMAT_RGB ? 0 : 16;
        return color[0] << red | color[1] << 8 | color[2] << (16 - red);
    }

    // Compares a line conversion and its single-colour twin with a model, for each format that
    // ends in gray. The fourth byte of 99 must not affect the result.
    void expectGray(CmColorConversion* one, CmLineConversion* many, const std::function<int(Triple)>& model) {
        const Bytes expected = eachPixelToGray(line_, [&](int r, int g, int b) { return model({r, g, b}); });
        for (uint32_t format = 3; format < 6; ++format) {
            Bytes fromLine(kCount), fromColors;
            many(context_.get(), inFormat(line_, format, 99).data(), fromLine.data(), kCount, 1, format);
            // A negative count must write nothing. It runs on the finished result, so that a stray
            // write shows in the comparison below.
            many(context_.get(), line_.data(), fromLine.data(), -1, 1, format);
            for (size_t i = 0; i < kCount; ++i)
                fromColors.push_back(one(context_.get(), word(pixel(i), format), 1, format));
            EXPECT_EQ(fromLine, expected);
            EXPECT_EQ(fromColors, expected);
        }
    }

    // The source's fourth bytes are 1 and the destination's 2; a colour word's top byte is 3.
    void expectRgb(CmColorConversion* one, CmLineConversion* many, const std::function<Triple(Triple)>& model,
                   uint8_t fourthByte, uint32_t topByte) {
        Bytes expected;
        for (size_t i = 0; i < kCount; ++i) {
            const Triple result = model(pixel(i));
            expected.insert(expected.end(), result.begin(), result.end());
            // Single colours take the three formats in turn, while the line loop below runs all
            // pixels through each.
            const uint32_t format = i % 3;
            ASSERT_EQ(one(context_.get(), 3 << 24 | word(pixel(i), format), 1, format),
                      topByte << 24 | word(result, format));
        }
        for (uint32_t format = 0; format < 3; ++format) {
            const Bytes source = inFormat(line_, format, 1);
            // Prefilled with 2, so the fourth byte tells where it came from: 1 was copied from the
            // source, 2 was left as it stood.
            Bytes result(source.size(), 2);
            many(context_.get(), source.data(), result.data(), kCount, 1, format);
            EXPECT_EQ(result, inFormat(expected, format, fourthByte));
        }
    }

    // Gray in three channels leaves the destination's fourth byte alone and clears the top byte of
    // a colour word, for every conversion tested.
    void expectNeutral(CmColorConversion* one, CmLineConversion* many,
                       const std::function<int(Triple)>& model) {
        expectRgb(
            one, many,
            [&](Triple c) {
                return Triple{model(c), model(c), model(c)};
            },
            2, 0);
    }

    static constexpr size_t kCount = 2000;
    const Bytes line_ = sampleLine(kCount);
    // The product wraps at 32 bits and its top byte is taken, which gives bytes without a pattern,
    // the same in each run. A wrong node or channel is then unlikely to give the right value.
    const Bytes table_ =
        eachByte(Bytes(CM_DEVICE_TABLE_SIZE), [state = 1u](int) mutable { return (state *= 69069) >> 24; });
    const std::unique_ptr<CmContext> context_ = std::make_unique<CmContext>();
};

TEST_F(Conversions, ToOneGrayByte) {
    // For gray the table is a plain list indexed by the gray code, not a lattice.
    const auto throughTable = [&](Triple c) { return table_[sharesGray(c)]; };
    expectGray(CmsConv_1C_1ch_sRGBtoTZRGray, CmsConv_1R_1ch_sRGBtoTZRGray, srgbToTzrGray);
    expectGray(CmsConv_1C_1ch_TZRRGBtoTZRGray, CmsConv_1R_1ch_TZRRGBtoTZRGray, tzrToTzrGray);
    expectGray(CmsConv_1C_1ch_NTSCMORVtoGray, CmsConv_1R_1ch_NTSCMORVtoGray,
               [](Triple c) { return (30 * c[0] + 59 * c[1] + 11 * c[2]) / 100; });
    expectGray(CmsConv_1C_1ch_sRGBtoGray, CmsConv_1R_1ch_sRGBtoGray,
               [](Triple c) { return (21 * c[0] + 72 * c[1] + 7 * c[2]) / 100; });
    // The weights add up to 16, so a shift by 4 brings white back to 255.
    expectGray(CmsConv_1C_1ch_NTSCPCLtoGray, CmsConv_1R_1ch_NTSCPCLtoGray,
               [](Triple c) { return (5 * c[0] + 9 * c[1] + 2 * c[2]) >> 4; });
    expectGray(CmsConv_1C_1ch_dRGBtodGray, CmsConv_1R_1ch_dRGBtodGray, sharesGray);
    expectGray(CmsConv_1C_1ch_sRGBtodGray, CmsConv_1R_1ch_sRGBtodGray, throughTable);
    expectGray(CmsConv_1C_1ch_sRGBtodGray_2, CmsConv_1R_1ch_sRGBtodGray_2, throughTable);
}

TEST_F(Conversions, ToGrayInThreeChannels) {
    const auto throughTable = [&](Triple c) { return table_[sharesGray(c)]; };
    expectNeutral(CmsConv_1C_3ch_sRGBtoTZRGray, CmsConv_1R_3ch_sRGBtoTZRGray, srgbToTzrGray);
    expectNeutral(CmsConv_1C_3ch_TZRRGBtoTZRGray, CmsConv_1R_3ch_TZRRGBtoTZRGray, tzrToTzrGray);
    expectNeutral(CmsConv_1C_3ch_dRGBtodGray, CmsConv_1R_3ch_dRGBtodGray, sharesGray);
    expectNeutral(CmsConv_1C_3ch_sRGBtodGray, CmsConv_1R_3ch_sRGBtodGray, throughTable);
    expectNeutral(CmsConv_1C_3ch_sRGBtodGray_2, CmsConv_1R_3ch_sRGBtodGray_2, throughTable);
}

TEST_F(Conversions, ToAnotherRgb) {
    const auto throughTable = [&](Triple c) { return tetrahedral(table_, c); };
    // The matrix conversion copies the source's fourth byte, the table ones leave the
    // destination's; a colour word keeps its top byte in both.
    expectRgb(CmsConv_1C_3ch_sRGBtoTZRRGB, CmsConv_1R_3ch_sRGBtoTZRRGB, srgbToTzr, 1, 3);
    expectRgb(CmsConv_1C_3ch_sRGBtodRGB, CmsConv_1R_3ch_sRGBtodRGB, throughTable, 2, 3);
    expectRgb(CmsConv_1C_3ch_sRGBtodRGB_2, CmsConv_1R_3ch_sRGBtodRGB_2, throughTable, 2, 3);
}

// The smaller layout's setup takes class 0, of the module kind, for unmatched and chooses the
// conversion from sRGB. The larger one's takes it for matched already, so only the gray step is
// left, and gives class 1 the second variant.
TEST_F(Conversions, OnlyTheLargerLayoutTakesTheModuleKindForMatched) {
    context_->grayConversion = CM_GRAY_DEVICE;
    context_->objects[0].kind = CM_KIND_MODULE;
    CmsConv_LoopInit(context_.get());
    EXPECT_EQ(context_->grayLine[0], &CmsConv_1R_1ch_sRGBtodGray);
    CmsConv_LoopInit2(context_.get());
    EXPECT_EQ(context_->grayLine[0], &CmsConv_1R_1ch_dRGBtodGray);
    EXPECT_EQ(context_->grayLine[1], &CmsConv_1R_1ch_sRGBtodGray_2);
    // The setup calls allocate this buffer, and no job is here to free it.
    zoWclHeapFree(nullptr, 0, context_->work);
}

TEST_F(Conversions, ChannelByChannel) {
    const Triple color = {200, 90, 31};
    EXPECT_EQ(TZRconv_sRGBtoTZRGray(200, 90, 31), srgbToTzrGray(color));
    EXPECT_EQ(TZRconv_TZRRGBtoTZRGray(200, 90, 31), tzrToTzrGray(color));
    EXPECT_EQ(GrayConv_dRGB2dGray(200, 90, 31), sharesGray(color));
    EXPECT_EQ(GrayConv_sRGB2dGray(nullptr, 200, 90, 31), sharesGray(color));

    uint8_t r = 200, g = 90, b = 31;
    TZRconv_sRGBtoTZRRGB(&r, &g, &b);
    // A null table reports 0 and must leave the channels as they are, because the next call starts
    // from them.
    EXPECT_EQ(cms_Lut_Type1(nullptr, &r, &g, &b), 0u);
    EXPECT_EQ(cms_Lut_Type1(table_.data(), &r, &g, &b), 1u);
    EXPECT_EQ((Triple{r, g, b}), tetrahedral(table_, srgbToTzr(color)));
}

}  // namespace
}  // namespace zoepcm::test

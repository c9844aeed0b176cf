// The Lab operators against the formulas of CIE 1976 in double precision.
#include <zoepcm/lowlevel/float_operators.h>

#include <cmath>

#include "tests/operators/running_operator.h"

namespace zoepcm::test {
namespace {

using Triple = std::array<double, 3>;

constexpr LabHQParams kD50 = {{96.42F, 100, 82.49F}, 11, 11};
constexpr XnYnZnParams kRelative = {11, 11, {}};

// The XYZ codes of the white.
constexpr Triple kD50Codes = {96.42 * 10.235, 1023.5, 82.49 * 10.235};
constexpr Triple kRelativeInputs = {2047, 2047, 2047};
constexpr Triple kRelativeOutputs = {1023.5, 1023.5, 1023.5};

constexpr double kKnee = 6.0 / 29;

template <typename P>
Triple labCodes(const P& xyz, const Triple& white, double top) {
    const auto f = [&](int axis) {
        const double t = xyz[axis + 1] / white[axis];
        return t > kKnee * kKnee * kKnee ? std::cbrt(t) : t / (3 * kKnee * kKnee) + 4.0 / 29;
    };
    const auto opponent = [&](double value) { return std::clamp((value + 128) * (top + 1) / 256, 0.0, top); };
    return {(116 * f(1) - 16) * top / 100, opponent(500 * (f(0) - f(1))), opponent(200 * (f(1) - f(2)))};
}

template <typename P>
Triple xyzCodes(const P& lab, const Triple& white, double top) {
    const auto code = [&](int axis, double f) {
        return white[axis] * std::max(f > kKnee ? f * f * f : 3 * kKnee * kKnee * (f - 4.0 / 29), 0.0);
    };
    const auto opponent = [&](int slot) { return lab[slot] * 256 / (top + 1) - 128; };
    const double fy = (lab[1] * 100 / top + 16) / 116;
    return {code(0, fy + opponent(2) / 500), code(1, fy), code(2, fy - opponent(3) / 200)};
}

// Many are dark, where the function changes branch.
std::vector<Pixel> samples(unsigned top) {
    std::vector<Pixel> pixels = randomPixels(4001, top);
    for (const Pixel& dark : randomPixels(1000, top / 50)) pixels.push_back(dark);
    for (uint16_t code = 0; code <= top; ++code) pixels.push_back({0, code, code, code});
    return pixels;
}

void expectLab(RunningOperator&& toLab, XformOperRun run, const Triple& white, unsigned top) {
    const auto in = samples(2047);
    const auto out = toLab.all(run, in);
    for (size_t i = 0; i < in.size(); ++i) {
        Triple expected = labCodes(in[i], white, top);
        expected[0] = std::min<double>(expected[0], top);
        ASSERT_TRUE(convertedTo(in[i], out[i], expected, 0.56));
    }
    EXPECT_EQ(toLab.one(run, {0, 2048, 65535, 30000}), toLab.one(run, {0, 2047, 2047, 2047}));
}

void expectXyz(RunningOperator&& fromLab, XformOperRun run, const Triple& white, unsigned top,
               double lowerBy = 0) {
    const auto in = samples(top);
    const auto out = fromLab.all(run, in);
    for (size_t i = 0; i < in.size(); ++i) {
        Triple expected = xyzCodes(in[i], white, top);
        for (double& code : expected) code = std::clamp(code - lowerBy, 0.0, 2047.0);
        // X and Z come from a table in steps of 1/2048 of f, and a step is worth up to 2.4 codes.
        ASSERT_TRUE(convertedTo(in[i], out[i], expected, 2.5));
        ASSERT_NEAR(out[i][2], expected[1], 0.51);
    }
}

TEST(Lab, FromXyzIsTheNearestCode) {
    expectLab({MOX_InitXYZ2Lab, kD50, MOX_KillXYZ2Lab}, MOX_XYZ2Lab, kD50Codes, 255);
    expectLab({MOX_InitXYZ2LabHQ, kD50, MOX_KillXYZ2LabHQ}, MOX_XYZ2LabHQ, kD50Codes, 2047);
    expectLab({MOX_InitXnYnZn2Lab, kRelative, MOX_KillXnYnZn2Lab}, MOX_XnYnZn2Lab, kRelativeInputs, 255);
    expectLab({MOX_InitXnYnZn2LabHQ, kRelative, MOX_KillXnYnZn2LabHQ}, MOX_XnYnZn2LabHQ, kRelativeInputs,
              2047);
}

TEST(Lab, ToXyzIsWithinATableStep) {
    expectXyz({MOX_InitLab2XYZ, kD50, MOX_KillLab2XYZ}, MOX_Lab2XYZ, kD50Codes, 255);
    expectXyz({MOX_InitLab2XYZHQ, kD50, MOX_KillLab2XYZHQ}, MOX_Lab2XYZHQ, kD50Codes, 2047);
    expectXyz({MOX_InitLab2XnYnZnHQ, kRelative, MOX_KillLab2XnYnZnHQ}, MOX_Lab2XnYnZnHQ, kRelativeOutputs,
              2047);
    const double truncation = 0.5;
    expectXyz({MOX_InitLab2XnYnZn, kRelative, MOX_KillLab2XnYnZn}, MOX_Lab2XnYnZn, kRelativeOutputs, 255,
              truncation);
}

TEST(Lab, TheWhiteIsExact) {
    RunningOperator toLab(MOX_InitXYZ2LabHQ, kD50, MOX_KillXYZ2LabHQ);
    EXPECT_EQ(toLab.one(MOX_XYZ2LabHQ, {0, 987, 1024, 844}), (Pixel{0, 2047, 1024, 1024}));
    EXPECT_EQ(toLab.one(MOX_XYZ2LabHQ, {0, 1024, 1024, 1024}), (Pixel{0, 2047, 1073, 918}));
    EXPECT_EQ(RunningOperator(MOX_InitLab2XYZ, kD50, MOX_KillLab2XYZ).one(MOX_Lab2XYZ, {0, 255, 128, 128}),
              (Pixel{0, 987, 1024, 844}));
    EXPECT_EQ(
        RunningOperator(MOX_InitLab2XYZHQ, kD50, MOX_KillLab2XYZHQ).one(MOX_Lab2XYZHQ, {0, 2047, 1024, 1024}),
        (Pixel{0, 987, 1024, 844}));
    EXPECT_EQ(RunningOperator(MOX_InitLab2XnYnZn, kRelative, MOX_KillLab2XnYnZn)
                  .one(MOX_Lab2XnYnZn, {0, 255, 128, 128}),
              (Pixel{0, 1023, 1023, 1023}));
    EXPECT_EQ(RunningOperator(MOX_InitLab2XnYnZnHQ, kRelative, MOX_KillLab2XnYnZnHQ)
                  .one(MOX_Lab2XnYnZnHQ, {0, 2047, 1024, 1024}),
              (Pixel{0, 1024, 1024, 1024}));
}

TEST(Lab, EightBitTablesAreRunningSumsInSinglePrecision) {
    std::array<uint16_t, 2048> table;
    computC2LXYZTbl(table.data(), 16000, 4112, 18);
    float value = 16000.0 * 16 / 116 + 4112;
    for (int code = 0; code <= 18; ++code, value += 60.865658F) {
        ASSERT_EQ(table[code], std::floor(value + 0.5));
    }
    float t = 19.0F / 2047;
    for (int code = 19; code < 2048; ++code, t += 0.0004885198F) {
        ASSERT_EQ(table[code], std::floor(16000 * std::pow(double{t}, 1.0 / 3) + 4112.5)) << code;
    }
}

TEST(Lab, FloatsFollowTheFormulasWithoutLimitingLightness) {
    RunningOperator toLab(MOX_InitFloatXYZ2Lab, kD50, MOX_KillFloatXYZ2Lab);
    RunningOperator fromLab(MOX_InitFloatLab2XYZ, kD50, MOX_KillFloatLab2XYZ);
    for (const Pixel& codes : samples(255)) {
        const FloatPixel lab = {1, codes[1] + 0.25F, codes[2] + 0.5F, codes[3] + 0.75F};
        ASSERT_TRUE(
            convertedTo(lab, fromLab.one(MOX_FloatLab2XYZ, lab), xyzCodes(lab, kD50Codes, 255), 0.01));
        const FloatPixel xyz = {1, 8 * lab[1], 8 * lab[2], 8 * lab[3]};
        ASSERT_TRUE(convertedTo(xyz, toLab.one(MOX_FloatXYZ2Lab, xyz), labCodes(xyz, kD50Codes, 255), 0.01));
    }
}

TEST(Lab, RefusesAWhiteThatIsNotPositiveAndHighPrecisionOtherThanElevenBits) {
    for (const auto init :
         {MOX_InitXYZ2Lab, MOX_InitLab2XYZ, MOX_InitXYZ2LabHQ, MOX_InitLab2XYZHQ, MOX_InitFloatXYZ2Lab}) {
        EXPECT_EQ(refusal(init, {{96, 100, 0}, 11, 11}), MOX_ERR_CONFIGURATION);
        EXPECT_EQ(refusal(init, {{-96, 100, 82}, 11, 11}), MOX_ERR_CONFIGURATION);
    }
    EXPECT_EQ(refusal(MOX_InitXYZ2LabHQ, {{96, 100, 82}, 11, 8}), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(MOX_InitLab2XYZHQ, {{96, 100, 82}, 8, 11}), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(MOX_InitXnYnZn2LabHQ, {12, 11, {}}), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(MOX_InitLab2XnYnZnHQ, {11, 12, {}}), MOX_ERR_CONFIGURATION);
}

}  // namespace
}  // namespace zoepcm::test

// The Lab operators against the formulas of CIE 1976 in double precision.
#include <zoepcm/lowlevel/float_operators.h>

#include <cmath>
#include <optional>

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

// The value of f where its branches meet. Its cube, 0.008856, is the ratio to the white at that
// point, and both branches give 6/29 there.
constexpr double kKnee = 6.0 / 29;

// Slot 0 of a pixel is no colour, so axes 0 to 2 read slots 1 to 3. Lightness is returned
// unlimited, as the float test needs it, and expectLab limits it for the integer operators.
template <typename P>
Triple labCodes(const P& xyz, const Triple& white, double top) {
    const auto f = [&](int axis) {
        const double t = xyz[axis + 1] / white[axis];
        return t > kKnee * kKnee * kKnee ? std::cbrt(t) : t / (3 * kKnee * kKnee) + 4.0 / 29;
    };
    // Maps 0 to the middle code: 128 x 256 / 256 = 128 for a top of 255, and 128 x 2048 / 256 =
    // 1024 for 2047. A value of 128 would land one past the top, hence the clamp.
    const auto opponent = [&](double value) { return std::clamp((value + 128) * (top + 1) / 256, 0.0, top); };
    return {(116 * f(1) - 16) * top / 100, opponent(500 * (f(0) - f(1))), opponent(200 * (f(1) - f(2)))};
}

// The inverse of labCodes: lightness gives f of Y, and the opponent values shift it to f of X and
// Z. Results are held at zero but not limited above.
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
    // For XYZ codes this range is 0 to 2047 / 50 = 40. The branch changes after code 8 for X under
    // D50, and after 18 for white-relative codes.
    for (const Pixel& dark : randomPixels(1000, top / 50)) pixels.push_back(dark);
    for (uint16_t code = 0; code <= top; ++code) pixels.push_back({0, code, code, code});
    return pixels;
}

// The input is 11 bits wide whatever `top`, the highest Lab code, is. A failed ASSERT leaves only
// this function, so the test goes on with its next operator.
void expectLab(RunningOperator&& toLab, XformOperRun run, const Triple& white, unsigned top) {
    const auto in = samples(2047);
    const auto out = toLab.all(run, in);
    for (size_t i = 0; i < in.size(); ++i) {
        Triple expected = labCodes(in[i], white, top);
        // Y may be twice the white: code 2047 over 1023.5 gives a lightness of 130, which would be
        // code 332 where the top is 255.
        expected[0] = std::min<double>(expected[0], top);
        ASSERT_TRUE(convertedTo(in[i], out[i], expected, 0.56));
    }
    // Inputs beyond 11 bits must count as 2047. Masking them instead would turn 2048 into 0.
    EXPECT_EQ(toLab.one(run, {0, 2048, 65535, 30000}), toLab.one(run, {0, 2047, 2047, 2047}));
}

// Here `top` belongs to the Lab input, and the XYZ output is 11 bits wide. `lowerBy` moves the
// expectation to the middle of the error of an operator that truncates.
void expectXyz(RunningOperator&& fromLab, XformOperRun run, const Triple& white, unsigned top,
               double lowerBy = 0) {
    const auto in = samples(top);
    const auto out = fromLab.all(run, in);
    for (size_t i = 0; i < in.size(); ++i) {
        Triple expected = xyzCodes(in[i], white, top);
        for (double& code : expected) code = std::clamp(code - lowerBy, 0.0, 2047.0);
        // X and Z come from a table in steps of 1/2048 of f, and a step is worth up to 2.4 codes.
        ASSERT_TRUE(convertedTo(in[i], out[i], expected, 2.5));
        // Y depends on lightness alone, so it is held to little more than the rounding error.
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
    // The 8-bit white-relative operator drops the fraction, so its result lies up to 1 below the
    // exact code, which is within 0.5 of the exact code less 0.5.
    const double truncation = 0.5;
    expectXyz({MOX_InitLab2XnYnZn, kRelative, MOX_KillLab2XnYnZn}, MOX_Lab2XnYnZn, kRelativeOutputs, 255,
              truncation);
}

TEST(Lab, TheWhiteIsExact) {
    RunningOperator toLab(MOX_InitXYZ2LabHQ, kD50, MOX_KillXYZ2LabHQ);
    EXPECT_EQ(toLab.one(MOX_XYZ2LabHQ, {0, 987, 1024, 844}), (Pixel{0, 2047, 1024, 1024}));
    // Equal codes are not neutral under D50: X is 1.038 of its white and Z 1.213, so a is 6.1 and
    // b is -13.3, which gives 1024 + 49 = 1073 and 1024 - 106 = 918.
    EXPECT_EQ(toLab.one(MOX_XYZ2LabHQ, {0, 1024, 1024, 1024}), (Pixel{0, 2047, 1073, 918}));
    EXPECT_EQ(RunningOperator(MOX_InitLab2XYZ, kD50, MOX_KillLab2XYZ).one(MOX_Lab2XYZ, {0, 255, 128, 128}),
              (Pixel{0, 987, 1024, 844}));
    EXPECT_EQ(
        RunningOperator(MOX_InitLab2XYZHQ, kD50, MOX_KillLab2XYZHQ).one(MOX_Lab2XYZHQ, {0, 2047, 1024, 1024}),
        (Pixel{0, 987, 1024, 844}));
    // The white lies at 1023.5, so it shows that this operator truncates, to 1023, and that the
    // one below rounds, to 1024.
    EXPECT_EQ(RunningOperator(MOX_InitLab2XnYnZn, kRelative, MOX_KillLab2XnYnZn)
                  .one(MOX_Lab2XnYnZn, {0, 255, 128, 128}),
              (Pixel{0, 1023, 1023, 1023}));
    EXPECT_EQ(RunningOperator(MOX_InitLab2XnYnZnHQ, kRelative, MOX_KillLab2XnYnZnHQ)
                  .one(MOX_Lab2XnYnZnHQ, {0, 2047, 1024, 1024}),
              (Pixel{0, 1024, 1024, 1024}));
}

// The tables of the 8-bit operators towards Lab, written from their definition. One of 2048 entries holds
// scale x f + offset, rounded: up to the last linear code as a running sum in single precision from the value
// of code 0, and above it from a ratio to the white that is itself a running sum in single precision.
struct EightBitAxis {
    int lastLinearCode;
    float ratioAtFirstRoot;  // of the first code above the linear ones
    float ratioStep;
    float linearStepOfA, linearStepOfB;  // the sum's growth per code for the scales of a (16000) and b (6400)
};

// An XYZ axis whose white has the value `white`: a code is 20.47 / 2 for a value of 1.
EightBitAxis xyzAxis(double white) {
    // The threshold as a code, truncated: 9.06 gives 9 for a white of 100, and 8.74 gives 8 for
    // 96.42.
    const auto last = static_cast<int>(0.008856 * white * 20.47 * 0.5);
    const auto linearStep = [&](double scale) {
        // 15.574 is twice the 7.787 of the linear branch, because a code is worth 2 / 20.47 of a
        // value.
        return static_cast<float>(scale * 15.574 / (white * 20.47));
    };
    return {last, static_cast<float>(2 * (last + 1) / white / 20.47), static_cast<float>(2 / white / 20.47),
            linearStep(16000), linearStep(6400)};
}

// White-relative codes, where 2047 is the white, with the steps given as values.
constexpr float kRelativeStep = 0.0004885198F;
// The last linear code is 0.008856 x 2047 = 18.1, truncated, so the roots start at code 19.
constexpr EightBitAxis kRelativeAxis = {18, 19 * kRelativeStep, kRelativeStep, 60.865658F, 24.346262F};

// `scale` must be 16000 or 6400, since any other would take the linear step of b.
std::array<int, 2048> eightBitTable(const EightBitAxis& axis, double scale, double offset) {
    std::array<int, 2048> table{};
    // f(0) is 16/116, so a scale of 16000 with an offset of 4112 starts at 6318.9, stored as 6319.
    // Both sums must stay float, or the accumulated rounding errors that the test compares would
    // be lost.
    auto linear = static_cast<float>(scale * 16 / 116 + offset);
    float ratio = axis.ratioAtFirstRoot;
    for (int code = 0; code < 2048; ++code) {
        if (code <= axis.lastLinearCode) {
            table[code] = static_cast<int>(linear + 0.5);
            linear += scale == 16000 ? axis.linearStepOfA : axis.linearStepOfB;
        } else {
            table[code] = static_cast<int>(scale * std::cbrt(double{ratio}) + offset + 0.5);
            ratio += axis.ratioStep;
        }
    }
    return table;
}

// L by Y code: 903.3 y on the linear branch, else 116 y^(1/3) - 16, as codes of 2.55 per unit. Without a
// white the codes are white-relative.
std::array<int, 2048> lightnessTable(const EightBitAxis& axis, std::optional<double> white) {
    std::array<int, 2048> table{};
    for (int code = 0; code < 2048; ++code) {
        const double ratio = white ? code * 2 / *white / 20.47 : code * double{kRelativeStep};
        const double lightness = code <= axis.lastLinearCode
                                     ? (white ? ratio * 903.3 * 2.55 : code * 1.1252638)
                                     : (116 * std::cbrt(ratio) - 16) * 2.55;
        // Y codes above the white exceed a lightness of 100 and are held at 255.
        table[code] = std::min(255, static_cast<int>(lightness + 0.5));
    }
    return table;
}

// Runs every X or Z code against every fifth Y code, and compares each Lab code with the tables' sum.
void expectEightBitLab(RunningOperator&& toLab, XformOperRun run, const std::array<EightBitAxis, 3>& axes,
                       std::optional<double> whiteY) {
    // The tables hold opponent codes in 1/32: 32 x 500 = 16000 for a, and 32 x 200 = 6400 for b.
    // Only the table that is subtracted from has the offset, so a neutral's difference is about
    // 4112: 128 x 32, plus 16 to make the later shift round.
    const auto fxA = eightBitTable(axes[0], 16000, 4112), fyA = eightBitTable(axes[1], 16000, 0);
    const auto fyB = eightBitTable(axes[1], 6400, 4112), fzB = eightBitTable(axes[2], 6400, 0);
    const auto lightness = lightnessTable(axes[1], whiteY);
    const auto share = [](int difference) {
        return std::clamp(static_cast<int16_t>(difference) >> 5, 0, 255);
    };
    for (int y = 0; y < 2048; y += 5) {
        // a needs only X and Y, and b only Y and Z, so one code can serve as X and Z at once and a
        // single pass checks both.
        std::vector<Pixel> pixels;
        for (uint16_t code = 0; code < 2048; ++code)
            pixels.push_back({7, code, static_cast<uint16_t>(y), code});
        const std::vector<Pixel> lab = toLab.all(run, pixels);
        for (int code = 0; code < 2048; ++code) {
            const Pixel expected = {7, static_cast<uint16_t>(lightness[y]),
                                    static_cast<uint16_t>(share(fxA[code] - fyA[y])),
                                    static_cast<uint16_t>(share(fyB[y] - fzB[code]))};
            ASSERT_EQ(lab[code], expected) << "X = Z = " << code << ", Y = " << y;
        }
    }
}

TEST(Lab, EightBitTablesAreRunningSumsInSinglePrecision) {
    const std::array axes = {xyzAxis(kD50.white[0]), xyzAxis(kD50.white[1]), xyzAxis(kD50.white[2])};
    EXPECT_EQ(std::tuple(axes[0].lastLinearCode, axes[1].lastLinearCode, axes[2].lastLinearCode),
              std::tuple(8, 9, 7));
    // The second white moves the last linear codes to 9, 9 and 3, and takes the ratio of Z up to
    // 5.6.
    for (const LabHQParams& white : {kD50, LabHQParams{{109.85F, 100, 35.58F}, 11, 11}}) {
        expectEightBitLab({MOX_InitXYZ2Lab, white, MOX_KillXYZ2Lab}, MOX_XYZ2Lab,
                          {xyzAxis(white.white[0]), xyzAxis(white.white[1]), xyzAxis(white.white[2])},
                          white.white[1]);
    }
    expectEightBitLab({MOX_InitXnYnZn2Lab, kRelative, MOX_KillXnYnZn2Lab}, MOX_XnYnZn2Lab,
                      {kRelativeAxis, kRelativeAxis, kRelativeAxis}, std::nullopt);

    // The exported builders of one table.
    std::array<uint16_t, 2048> table;
    for (const auto& [scale, offset] : {std::pair{16000, 4112}, {16000, 0}, {6400, 4112}, {6400, 0}}) {
        // The last linear code is the caller's to give. It must match that of the axis, or the
        // tables part where the branch changes.
        computC2LXYZTbl(table.data(), scale, offset, 18);
        EXPECT_TRUE(std::ranges::equal(table, eightBitTable(kRelativeAxis, scale, offset))) << scale;
        computXYZTbl(table.data(), kD50.white[2], scale, offset, axes[2].lastLinearCode);
        EXPECT_TRUE(std::ranges::equal(table, eightBitTable(axes[2], scale, offset))) << scale;
    }
}

TEST(Lab, FloatsFollowTheFormulasWithoutLimitingLightness) {
    RunningOperator toLab(MOX_InitFloatXYZ2Lab, kD50, MOX_KillFloatXYZ2Lab);
    RunningOperator fromLab(MOX_InitFloatLab2XYZ, kD50, MOX_KillFloatLab2XYZ);
    for (const Pixel& codes : samples(255)) {
        const FloatPixel lab = {1, codes[1] + 0.25F, codes[2] + 0.5F, codes[3] + 0.75F};
        ASSERT_TRUE(
            convertedTo(lab, fromLab.one(MOX_FloatLab2XYZ, lab), xyzCodes(lab, kD50Codes, 255), 0.01));
        // Eight times the Lab codes spans the XYZ range, up to 8 x 255.75 = 2046. Lightness then
        // reaches about code 332, and the operator must not limit it.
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
    // Each case spoils just one of the two precisions, with 8 or 12 bits.
    EXPECT_EQ(refusal(MOX_InitXYZ2LabHQ, {{96, 100, 82}, 11, 8}), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(MOX_InitLab2XYZHQ, {{96, 100, 82}, 8, 11}), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(MOX_InitXnYnZn2LabHQ, {12, 11, {}}), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refusal(MOX_InitLab2XnYnZnHQ, {11, 12, {}}), MOX_ERR_CONFIGURATION);
}

}  // namespace
}  // namespace zoepcm::test

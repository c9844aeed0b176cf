// The tables behind the gray and TZR rules, and those rules for a single colour.
#include "frontend/cms/gray_and_tzr.h"

#include <algorithm>

#include "base/constexpr_math.h"
#include "base/exported_table.h"

namespace zoepcm::cms {
namespace {

// The linear sums run from 0 to this value, which is also the last index of byGamma06.
constexpr int kLinearWhite = 4095;
constexpr double kSrgbGamma = 2.2;
constexpr double kTzrExponent = 0.6;

// The weights of R, G and B in linear light.
using Weights = std::array<double, 3>;
// Rounded, these give 1280 + 2303 + 512 = 4095, so white lands exactly on the last entry of
// byGamma06.
constexpr Weights kTzrToGray = {kLinearWhite * 5 / 16.0, kLinearWhite * 9 / 16.0, kLinearWhite * 2 / 16.0};
constexpr Weights kSrgbToGray = {895.33, 2634.65, 565.00};
// A row for each TZR channel, a column for each sRGB channel. The rounded rows add up to 4095,
// 4094 and 4095.
constexpr Weights kSrgbToTzr[] = {
    {2750.30, 1208.57, 136.10}, {47.35, 3945.20, 102.41}, {73.71, 302.44, 3718.79}};

// The last entry of a share table is its rounded weight and the curves never fall, so no other
// codes give a larger sum. The weights are rounded one by one because the tables round that way
// too.
constexpr bool staysWithinWhite(const Weights& weights) {
    using constexpr_math::roundToInt;
    return roundToInt(weights[0]) + roundToInt(weights[1]) + roundToInt(weights[2]) <= kLinearWhite;
}

// Sums of shares index byGamma06 unchecked.
static_assert(staysWithinWhite(kTzrToGray) && staysWithinWhite(kSrgbToGray));
static_assert(std::ranges::all_of(kSrgbToTzr, staysWithinWhite));

template <typename T, size_t Size>
constexpr auto powerCurve(double top, double exponent) {
    // The divisor has to stay a floating-point number: whole-number division would give 0 for
    // every entry but the last.
    return tabulate<T, Size>([=](int i) {
        return constexpr_math::roundToInt(top * constexpr_math::pow(i / (Size - 1.0), exponent));
    });
}

constexpr auto tzrShare(double weight) {
    // This exponent undoes that of byGamma06, so a TZR gray comes back as itself, apart from
    // rounding.
    return powerCurve<uint16_t, 256>(weight, 1 / kTzrExponent);
}

constexpr auto srgbShare(double weight) {
    // byGamma06 still applies 0.6 to the sum, so an sRGB gray follows the power 2.2 * 0.6 = 1.32:
    // code 128 becomes about 103.
    return powerCurve<uint16_t, 256>(weight, kSrgbGamma);
}

constexpr MatrixColumn matrixColumn(int column) {
    MatrixColumn packed{};
    for (int row = 0; row < 3; ++row) {
        const auto shares = srgbShare(kSrgbToTzr[row][column]);
        for (size_t code = 0; code < packed.size(); ++code) {
            // Widening comes before the shift, since a promoted uint16_t cannot be shifted by 32.
            // Each row sums to at most 4095, so no field carries into the next when columns are
            // added.
            packed[code] |= uint64_t{shares[code]} << 16 * row;
        }
    }
    return packed;
}

// Each step of the code goes to the channel that is furthest below its share. Rounding each share by itself
// would neither add up to the code nor keep green's rising.
constexpr auto grayShares() {
    // Codes 1 to 6 go to green, green, red, green, green, blue. At code 6 the shares carried over
    // are 1, 4 and 0, so the shortfalls are 26, 32 and 42.
    constexpr int kPercent[] = {21, 72, 7};
    std::array<std::array<uint8_t, 256>, 3> shares{};
    for (int code = 1; code < 256; ++code) {
        int neediest = 0;
        const auto shortfall = [&](int channel) {
            return kPercent[channel] * code - 100 * shares[channel][code];
        };
        for (int channel = 0; channel < 3; ++channel) {
            shares[channel][code] = shares[channel][code - 1];
            // neediest never runs ahead of channel, so its share for this code is already carried
            // over. A tie stays with the earlier channel.
            if (shortfall(channel) > shortfall(neediest)) neediest = channel;
        }
        ++shares[neediest][code];
    }
    return shares;
}

constexpr auto gammaCurve(double gamma) {
    return powerCurve<uint8_t, CM_CURVE_SIZE>(255, gamma);
}

}  // namespace

// The extern declaration in the header gives this constant external linkage, which constexpr alone
// would not.
constexpr std::array<MatrixColumn, 3> kSrgbToTzrColumns = {matrixColumn(0), matrixColumn(1), matrixColumn(2)};

}  // namespace zoepcm::cms

using namespace zoepcm;
using namespace zoepcm::cms;

ZOEPCM_DEFINE_TABLE(Gamm, std::array{gammaCurve(1.0), gammaCurve(1.4), gammaCurve(1.8), gammaCurve(2.2)});
ZOEPCM_DEFINE_TABLE(byGamma06, powerCurve<uint8_t, kLinearWhite + 1>(255, kTzrExponent));
ZOEPCM_DEFINE_TABLE(sRGB2sGray, grayShares());

ZOEPCM_DEFINE_TABLE(wTZRRGBtoTZRGray_GammaR, tzrShare(kTzrToGray[0]));
ZOEPCM_DEFINE_TABLE(wTZRRGBtoTZRGray_GammaG, tzrShare(kTzrToGray[1]));
ZOEPCM_DEFINE_TABLE(wTZRRGBtoTZRGray_GammaB, tzrShare(kTzrToGray[2]));

ZOEPCM_DEFINE_TABLE(wsRGBtoTZRGray_GammaR, srgbShare(kSrgbToGray[0]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRGray_GammaG, srgbShare(kSrgbToGray[1]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRGray_GammaB, srgbShare(kSrgbToGray[2]));

// The same shares as in kSrgbToTzrColumns, one table for each cell: the first digit is the row,
// the second the column.
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx00, srgbShare(kSrgbToTzr[0][0]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx01, srgbShare(kSrgbToTzr[0][1]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx02, srgbShare(kSrgbToTzr[0][2]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx10, srgbShare(kSrgbToTzr[1][0]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx11, srgbShare(kSrgbToTzr[1][1]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx12, srgbShare(kSrgbToTzr[1][2]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx20, srgbShare(kSrgbToTzr[2][0]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx21, srgbShare(kSrgbToTzr[2][1]));
ZOEPCM_DEFINE_TABLE(wsRGBtoTZRRGB_Mtx22, srgbShare(kSrgbToTzr[2][2]));

uint8_t TZRconv_TZRRGBtoTZRGray(uint8_t r, uint8_t g, uint8_t b) {
    return tzrToTzrGray({r, g, b});
}

uint8_t TZRconv_sRGBtoTZRGray(uint8_t r, uint8_t g, uint8_t b) {
    return srgbToTzrGray({r, g, b});
}

void TZRconv_sRGBtoTZRRGB(uint8_t* r, uint8_t* g, uint8_t* b) {
    // All three inputs are read before the first output is written.
    const Rgb result = srgbToTzr({*r, *g, *b});
    *r = result.r;
    *g = result.g;
    *b = result.b;
}

uint8_t GrayConv_sRGB2sGray(uint8_t r, uint8_t g, uint8_t b) {
    return srgbGray({r, g, b});
}

uint8_t GrayConv_dRGB2dGray(uint8_t r, uint8_t g, uint8_t b) {
    return srgbGray({r, g, b});
}

uint8_t GrayConv_sRGB2dGray(const uint8_t* curve, uint8_t r, uint8_t g, uint8_t b) {
    return DeviceGray{curve}({r, g, b});
}

// The parts that the appearance models share.
#include "operators/appearance.h"

namespace zoepcm::operators {

ViewingConditions ViewingConditions::of(const FCAMParams& params) {
    return {std::to_array(params.white), std::to_array(params.otherWhite),
            params.whiteWeight,          params.adaptingLuminance,
            params.background,           params.surround};
}

// The source's own white comes first and the destination's second; destination() mirrors the pair.
// mixWhites relies on that order to tell the white being viewed from the other one.
ViewingConditions ViewingConditions::source(const CAMParams& params) {
    return {std::to_array(params.srcWhite), std::to_array(params.dstWhite), params.srcWhiteWeight,
            params.srcAdaptingLuminance,    params.srcBackground,           params.srcSurround};
}

ViewingConditions ViewingConditions::destination(const CAMParams& params) {
    return {std::to_array(params.dstWhite), std::to_array(params.srcWhite), params.dstWhiteWeight,
            params.dstAdaptingLuminance,    params.dstBackground,           params.dstSurround};
}

// A weight of 1 adapts fully to the own white, 0 fully to the other.
Vector3 ViewingConditions::mixWhites(const Vector3& ownCones, const Vector3& otherCones) const {
    const auto mix = [&](unsigned i) {
        return (1 - whiteWeight) * otherCones[i] + whiteWeight * ownCones[i];
    };
    return {mix(0), mix(1), mix(2)};
}

// The arctangent only spans -90 to 90, so the sign of a picks the half turn: a = -1, b = 1 gives
// -45 and then 135, while a = 1, b = -1 gives -45 and then 315. Zero a is settled first, which
// keeps it out of the division.
float hueAngle(float a, float b) {
    if (a == 0 && b == 0) return 0;
    if (a == 0) return b > 0 ? 90 : 270;
    const double angle = std::atan(double{b / a}) * kDegreesPerRadian;
    if (a < 0) return static_cast<float>(180 + angle);
    return static_cast<float>(angle < 0 ? kFullTurn + angle : angle);
}

Result<RgbCoding> RgbCoding::make(const CAMParams& params) {
    // This has to come before NeutralTest is built, which shifts by the input precision.
    if (params.inPrecision == 0 || std::max(params.inPrecision, params.outPrecision) > kWordBits) {
        return MOX_ERR_CONFIGURATION;
    }
    RgbCoding coding;
    coding.rgbToXyz_ = Matrix3::of(params.rgbToXyz);
    coding.xyzToRgb_ = Matrix3::of(params.xyzToRgb);
    coding.percentPerInput_ = kPercent / maxCode(params.inPrecision);
    coding.topOutput_ = maxCode(params.outPrecision);
    coding.isNeutral_ = NeutralTest(params.neutralPreservation, params.inPrecision);
    return coding;
}

Vector3 RgbCoding::decode(const Codes& rgb) const {
    return rgbToXyz_ * eachOf(rgb, [&](float code) { return code * percentPerInput_; });
}

// Negative and NaN channels become 0 before scaling. A neutral pixel gets one rounded mean in all
// three channels, so they cannot round apart: 50, 50 and 53 percent with a top of 255 give 153 *
// 255 / 300 = 130.05, hence 130 three times.
Codes RgbCoding::encode(const Vector3& xyz, bool neutral) const {
    const Vector3 rgb = eachOf(xyzToRgb_ * xyz, notNegative);
    const auto top = static_cast<float>(topOutput_);
    if (!neutral) {
        return eachOf(rgb, [&](float value) { return nearestCode(value * (top / kPercent), topOutput_); });
    }
    const uint16_t mean = nearestCode((rgb[0] + rgb[1] + rgb[2]) * top / (3 * kPercent), topOutput_);
    return {mean, mean, mean};
}

}  // namespace zoepcm::operators

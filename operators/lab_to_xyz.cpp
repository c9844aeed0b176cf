// Lab to XYZ and to white-relative XYZ, at both precisions. Tables give f(Y) for L and the differences that a
// and b stand for; two more turn the sums back into X and Z.
#include <zoepcm/lowlevel/lab.h>

#include "operators/cielab.h"

namespace zoepcm::operators {
namespace {

constexpr double kFUnit = 8191.5;  // f = 1 in the tables by Lab code
constexpr int kFIndexShift = 2;    // from there to an index of the tables by f
constexpr int kFIndexUnit = 2048;
constexpr int kFEntries = 2 * kFIndexUnit;

template <unsigned Bits>
struct LabToXyz {
    static constexpr int kEntries = LabCoding<Bits>::kEntries;

    std::array<uint16_t, kEntries> yByL;
    std::array<int16_t, kEntries> fByL, fByA, fByB;
    std::array<uint16_t, kFEntries> xByF, zByF;

    Codes convert(const Codes& lab) const {
        const auto [l, a, b] = capped(lab, kEntries - 1);
        // The largest sum is f = 1.64, well inside the tables.
        const auto index = [](int f) { return std::max(f + (1 << kFIndexShift) / 2, 0) >> kFIndexShift; };
        return {xByF[index(fByL[l] + fByA[a])], yByL[l], zByF[index(fByL[l] - fByB[b])]};
    }
};

// A value of the CIE function, and the ratio to the white that has it.
struct CiePoint {
    double f;
    double ratio;
};

// The two precisions round f differently, which shows in the last bit of their tables.
template <unsigned Bits>
CiePoint pointOfLightness(int code) {
    const double lightness = static_cast<float>(code) * static_cast<float>(kWhiteValue / maxCode(Bits));
    double f = (lightness + kLightnessOffset) / kLightnessScale;
    if (lightness > kLinearLightnessLimit) {
        if (Bits == kHighBits) f = static_cast<float>(f);
        return {f, f * f * f};
    }
    const double ratio = lightness / kLinearLightnessSlope;
    return {Bits == kHighBits ? f : kLinearSlope * ratio + kLinearOffset, ratio};
}

double ratioOfIndex(int index) {
    // A little below the CIE's 0.206893. The two branches agree to 1e-5 in between.
    constexpr double kLastLinearF = 0.204562;
    const double f = static_cast<double>(index) / kFIndexUnit;
    return f > kLastLinearF ? f * f * f : (f - kLinearOffset) / kLinearSlope;
}

int16_t roundedAwayFromZero(double value) {
    return truncated<int16_t>(value + std::copysign(0.5, value));
}

enum class Rounding { Down, Nearest };

template <unsigned Bits>
Result<Owned<LabToXyz<Bits>>> buildTables(const EngineContext* context, const Triple<double>& white,
                                          Rounding rounding) {
    using Coding = LabCoding<Bits>;
    const auto xyzCode = [&](unsigned axis, double ratio) {
        const double code = white[axis] * kWhiteCode / kWhiteValue * ratio;
        return truncated<uint16_t>(rounding == Rounding::Nearest ? code + 0.5 : code, 0, kTopHighCode);
    };

    TRY_ASSIGN(auto tables, createState<LabToXyz<Bits>>(context));
    for (int code = 0; code < Coding::kEntries; ++code) {
        const CiePoint point = pointOfLightness<Bits>(code);
        tables->yByL[code] = xyzCode(1, point.ratio);
        tables->fByL[code] = roundedAwayFromZero(kFUnit * point.f);
        const double opponent = static_cast<double>(code - Coding::kNeutral) / Coding::kCodesPerUnit;
        tables->fByA[code] = roundedAwayFromZero(kFUnit / kAScale * opponent);
        tables->fByB[code] = roundedAwayFromZero(kFUnit / kBScale * opponent);
    }
    for (int index = 0; index < kFEntries; ++index) {
        const double ratio = ratioOfIndex(index);
        tables->xByF[index] = xyzCode(0, ratio);
        tables->zByF[index] = xyzCode(2, ratio);
    }
    return tables;
}

template <unsigned Bits>
Result<Owned<LabToXyz<Bits>>> buildToXyz(EngineContext* context, const LabHQParams& params) {
    if (!fitsPrecision<Bits>(params) || !isUsableWhite(params.white)) return MOX_ERR_CONFIGURATION;
    return buildTables<Bits>(context, {params.white[0], params.white[1], params.white[2]}, Rounding::Nearest);
}

// The 8-bit form truncates, and so puts its white at 1023.
template <unsigned Bits>
Result<Owned<LabToXyz<Bits>>> buildToRelative(EngineContext* context, const XnYnZnParams& params) {
    if (!fitsPrecision<Bits>(params)) return MOX_ERR_CONFIGURATION;
    return buildTables<Bits>(context, {kWhiteValue, kWhiteValue, kWhiteValue},
                             Bits == kNormalBits ? Rounding::Down : Rounding::Nearest);
}

template <unsigned Bits>
EngineError runLabToXyz(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnTriples<LabToXyz<Bits>, &LabToXyz<Bits>::convert>(context, pixels, state, count);
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitLab2XYZ(EngineContext* context, const LabHQParams* params, void** state) {
    return initOperator(context, params, state, buildToXyz<kNormalBits>);
}

EngineError MOX_Lab2XYZ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runLabToXyz<kNormalBits>(context, pixels, state, count);
}

EngineError MOX_KillLab2XYZ(EngineContext* context, void* state) {
    return killOperator<LabToXyz<kNormalBits>>(context, state);
}

EngineError MOX_InitLab2XnYnZn(EngineContext* context, const XnYnZnParams* params, void** state) {
    return initOperator(context, params, state, buildToRelative<kNormalBits>);
}

EngineError MOX_Lab2XnYnZn(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runLabToXyz<kNormalBits>(context, pixels, state, count);
}

EngineError MOX_KillLab2XnYnZn(EngineContext* context, void* state) {
    return killOperator<LabToXyz<kNormalBits>>(context, state);
}

EngineError MOX_InitLab2XYZHQ(EngineContext* context, const LabHQParams* params, void** state) {
    return initOperator(context, params, state, buildToXyz<kHighBits>);
}

EngineError MOX_Lab2XYZHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runLabToXyz<kHighBits>(context, pixels, state, count);
}

EngineError MOX_KillLab2XYZHQ(EngineContext* context, void* state) {
    return killOperator<LabToXyz<kHighBits>>(context, state);
}

EngineError MOX_InitLab2XnYnZnHQ(EngineContext* context, const XnYnZnParams* params, void** state) {
    return initOperator(context, params, state, buildToRelative<kHighBits>);
}

EngineError MOX_Lab2XnYnZnHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runLabToXyz<kHighBits>(context, pixels, state, count);
}

EngineError MOX_KillLab2XnYnZnHQ(EngineContext* context, void* state) {
    return killOperator<LabToXyz<kHighBits>>(context, state);
}

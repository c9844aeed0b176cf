// XYZ and white-relative XYZ to Lab, at both precisions. L is a function of Y, and a and b are differences of
// functions of one input each, so the Run is a table sum.
#include <zoepcm/lowlevel/lab.h>

#include "operators/cielab.h"
#include "operators/table_sum.h"

namespace zoepcm::operators {
namespace {

constexpr int kEntries = 1 << kHighBits;
// One Lab code is 32 units of a share, so a sum shifted right by 5 is a code again.
constexpr int kFractionBits = 5;  // of the shares, below a Lab code

// How one input's codes stand for ratios to the white.
struct Axis {
    double ratioPerCode;
    // Codes up to and including this one take the straight part of the function, and those above
    // it the cube root. A caller's own threshold may lie outside the codes.
    int32_t lastLinearCode;

    bool operator==(const Axis&) const = default;
};

// The ratio reaches 1 at the white's code. The end of the straight part is known as a ratio, and
// the same scale makes it a code.
constexpr Axis axisWithWhiteAt(double whiteCode) {
    return {1 / whiteCode, truncated<int32_t>(kLinearLimit * whiteCode, 0, kTopHighCode)};
}

constexpr Axis xyzAxis(float white) {
    return axisWithWhiteAt(white * kWhiteCode / kWhiteValue);
}

constexpr Axis kRelativeAxis = axisWithWhiteAt(kTopHighCode);

// The CIE function over an axis, from which scaled tables are read. The cube roots are most of an Init's
// work, so the tables of an axis share them.
template <unsigned Bits>
class CieFunction {
public:
    explicit CieFunction(Axis axis) : axis_(axis) {
        // The threshold is limited before 1 is added, since one from outside could be negative or
        // the largest int. Roots at or below it stay 0 and are not read.
        const int first = std::clamp(axis.lastLinearCode, -1, kTopHighCode) + 1;
        // The 8-bit tables are defined by running sums in single precision, here and in `tabulate`.
        auto runningRatio = static_cast<float>(first * axis.ratioPerCode);
        for (int code = first; code < kEntries; ++code) {
            roots_[code] = std::cbrt(Bits == kNormalBits ? runningRatio : code * axis.ratioPerCode);
            // The step is rounded to float before it is added, so its error builds up from code to
            // code. Multiplying afresh could change the 8-bit results.
            runningRatio += static_cast<float>(axis.ratioPerCode);
        }
    }

    // Calls store(code, scale x f + offset, rounded) for every code.
    template <typename Store>
    void tabulate(double scale, double offset, Store store) const {
        const double start = scale * kLinearOffset + offset;
        const double step = scale * kLinearSlope * axis_.ratioPerCode;
        auto runningValue = static_cast<float>(start);
        for (int code = 0; code < kEntries; ++code) {
            // The finer tables multiply anew for each code, so no error builds up in them.
            const double linear = Bits == kNormalBits ? runningValue : start + code * step;
            const double value = code <= axis_.lastLinearCode ? linear : scale * roots_[code] + offset;
            // Adding half makes the truncation round to nearest, as 41.6 becomes 42.1 and then 42.
            store(code, truncated<int32_t>(value + 0.5, 0, kMaxShare));
            runningValue += static_cast<float>(step);
        }
    }

    uint16_t lightnessCode(int code) const {
        const double ratio = code * axis_.ratioPerCode;
        if (ratio > 1) return maxCode(Bits);
        double lightness = kLinearLightnessSlope * ratio;
        // The 8-bit roots carry the drift of the running sum, so lightness takes the root of the
        // exact ratio instead. The high-precision roots were made from this same product and are
        // reused.
        if (code > axis_.lastLinearCode) {
            lightness =
                kLightnessScale * (Bits == kNormalBits ? std::cbrt(ratio) : roots_[code]) - kLightnessOffset;
        }
        return nearestCode(lightness * LabCoding<Bits>::kCodesPerLightness, maxCode(Bits));
    }

private:
    Axis axis_;
    std::array<double, kEntries> roots_ = {};
};

// The sum for a is the share of fx, less that of fy, plus the neutral code and a half, in 1/32
// codes. When fx equals fy the scaled parts cancel and leave (kNeutral + 0.5) * 32, which the
// shift turns into kNeutral. Shares that are not written, such as those of X for L, keep the 0
// they start with.
template <unsigned Bits>
Result<Owned<TableSum>> buildTables(const EngineContext* context, const Triple<Axis>& axes) {
    using Coding = LabCoding<Bits>;
    constexpr int kOne = 1 << kFractionBits;
    constexpr double kAUnit = kAScale * Coding::kCodesPerUnit * kOne;
    constexpr double kBUnit = kBScale * Coding::kCodesPerUnit * kOne;
    // The half goes in once, with the positive share, so that the Run's shift rounds to nearest
    // without a bias.
    constexpr double kRoundedNeutral = (Coding::kNeutral + 0.5) * kOne;
    enum Output { L, A, B };

    TRY_ASSIGN(auto sum, TableSum::make(context, kHighBits, Bits));
    sum->sumShift = kFractionBits;
    // Answers a `store` for `tabulate` that makes its values one input's shares of an output.
    const auto into = [&](unsigned input, Output output, int sign) {
        // The pointer is captured by value and is good for as long as `sum` is. The sign is
        // applied after the value has been limited, so a subtracted share is no lower than
        // -kMaxShare.
        return [shares = sum->sharesOf(input), output, sign](int code, int32_t value) {
            shares[code].output[output] = sign * value;
        };
    };

    // a is fx - fy and b is fy - fz. Neighbouring axes that are alike share their cube roots.
    CieFunction<Bits> f(axes[0]);
    f.tabulate(kAUnit, kRoundedNeutral, into(0, A, +1));
    // What reads X's function must come before this line, since f is replaced. With three equal
    // axes the roots are computed just once.
    if (axes[1] != axes[0]) f = CieFunction<Bits>(axes[1]);
    f.tabulate(kAUnit, 0, into(1, A, -1));
    f.tabulate(kBUnit, kRoundedNeutral, into(1, B, +1));
    for (int code = 0; code < kEntries; ++code) {
        // Lightness depends on Y alone, so it must be read while f still holds Y's axis. It is a
        // rounded code already: 200 is stored as 6400, and the shift gives 200 back.
        sum->sharesOf(1)[code].output[L] = f.lightnessCode(code) * kOne;
    }
    if (axes[2] != axes[1]) f = CieFunction<Bits>(axes[2]);
    f.tabulate(kBUnit, 0, into(2, B, -1));
    return sum;
}

template <unsigned Bits>
Result<Owned<TableSum>> buildFromXyz(EngineContext* context, const LabHQParams& params) {
    // An unusable white must be refused before it becomes a divisor in the axis.
    if (!fitsPrecision<Bits>(params) || !isUsableWhite(params.white)) return MOX_ERR_CONFIGURATION;
    return buildTables<Bits>(context,
                             {xyzAxis(params.white[0]), xyzAxis(params.white[1]), xyzAxis(params.white[2])});
}

template <unsigned Bits>
Result<Owned<TableSum>> buildFromRelative(EngineContext* context, const XnYnZnParams& params) {
    if (!fitsPrecision<Bits>(params)) return MOX_ERR_CONFIGURATION;
    return buildTables<Bits>(context, {kRelativeAxis, kRelativeAxis, kRelativeAxis});
}

// Computes the function's roots for a single table. The axis carries the caller's threshold in
// place of one derived from the white.
template <unsigned Bits, typename Value>
void fillTable(Value* table, Axis axis, float scale, float offset) {
    CieFunction<Bits>(axis).tabulate(
        scale, offset, [table](int code, int32_t value) { table[code] = truncated<Value>(value); });
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitXYZ2Lab(EngineContext* context, const LabHQParams* params, void** state) {
    return initOperator(context, params, state, buildFromXyz<kNormalBits>);
}

EngineError MOX_XYZ2Lab(EngineContext* context, void* pixels, void* state, uint16_t count) {
    // The state carries the shifts, the bias and the top code, so one Run serves both precisions.
    return runOperator<TableSum>(context, pixels, state, count, sumTables);
}

EngineError MOX_KillXYZ2Lab(EngineContext* context, void* state) {
    return killOperator<TableSum>(context, state);
}

EngineError MOX_InitXnYnZn2Lab(EngineContext* context, const XnYnZnParams* params, void** state) {
    return initOperator(context, params, state, buildFromRelative<kNormalBits>);
}

EngineError MOX_XnYnZn2Lab(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<TableSum>(context, pixels, state, count, sumTables);
}

EngineError MOX_KillXnYnZn2Lab(EngineContext* context, void* state) {
    return killOperator<TableSum>(context, state);
}

EngineError MOX_InitXYZ2LabHQ(EngineContext* context, const LabHQParams* params, void** state) {
    return initOperator(context, params, state, buildFromXyz<kHighBits>);
}

EngineError MOX_XYZ2LabHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<TableSum>(context, pixels, state, count, sumTables);
}

EngineError MOX_KillXYZ2LabHQ(EngineContext* context, void* state) {
    return killOperator<TableSum>(context, state);
}

EngineError MOX_InitXnYnZn2LabHQ(EngineContext* context, const XnYnZnParams* params, void** state) {
    return initOperator(context, params, state, buildFromRelative<kHighBits>);
}

EngineError MOX_XnYnZn2LabHQ(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<TableSum>(context, pixels, state, count, sumTables);
}

EngineError MOX_KillXnYnZn2LabHQ(EngineContext* context, void* state) {
    return killOperator<TableSum>(context, state);
}

void computXYZTbl(uint16_t* table, float white, float scale, float offset, int32_t threshold) {
    // Only the scale is taken from the white's axis. Its own linear limit is dropped in favour of
    // `threshold`.
    fillTable<kNormalBits>(table, {xyzAxis(white).ratioPerCode, threshold}, scale, offset);
}

void computXYZHQTbl(int32_t* table, float white, float scale, float offset, int32_t threshold) {
    fillTable<kHighBits>(table, {xyzAxis(white).ratioPerCode, threshold}, scale, offset);
}

void computC2LXYZTbl(uint16_t* table, float scale, float offset, int32_t threshold) {
    // The relative axis has its white at the top code, so the caller passes none.
    fillTable<kNormalBits>(table, {kRelativeAxis.ratioPerCode, threshold}, scale, offset);
}

void computC2LXYZHQTbl(int32_t* table, float scale, float offset, int32_t threshold) {
    fillTable<kHighBits>(table, {kRelativeAxis.ratioPerCode, threshold}, scale, offset);
}

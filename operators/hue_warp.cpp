// The adjustments that run on 8-bit HLS pixels: a warp of the hue circle, alone or with a saturation curve.
#include <zoepcm/lowlevel/hls.h>

#include "operators/arithmetic.h"
#include "operators/pixel_loop.h"

namespace zoepcm::operators {
namespace {

constexpr unsigned kHueSlot = 1;
constexpr unsigned kSaturationSlot = 3;

// A warp measures hues in sixths of the circle.
constexpr float kSixthsPerTurn = 6;

class CodeTable {
public:
    // `curve` takes a code and answers a fraction of the range.
    template <typename Curve>
    explicit CodeTable(Curve curve) {
        for (int code = 0; code <= kTopNormalCode; ++code) {
            values_[code] = nearestCode(curve(code) * kTopNormalCode, kTopNormalCode);
        }
    }

    void apply(uint16_t& slot) const { slot = values_[std::min<int>(slot, kTopNormalCode)]; }

private:
    std::array<uint8_t, kTopNormalCode + 1> values_;
};

float hueOf(int code) {
    return static_cast<float>(code) / kTopNormalCode * kSixthsPerTurn;
}

// Where the warp takes a hue, as a fraction of the circle.
double warped(const ColorWarpParams& warp, double hue) {
    const auto [start, end, target, pivot] =
        std::array<double, 4>{warp.start, warp.end, warp.target, warp.pivot};
    if (hue > start && hue < end) {
        hue = hue < pivot ? target - (pivot - hue) * (target - start) / (pivot - start)
                          : target + (hue - pivot) * (end - target) / (end - pivot);
    }
    if (std::fabs(hue) > kSixthsPerTurn) hue = std::fmod(hue, double{kSixthsPerTurn});
    if (hue < 0) hue += kSixthsPerTurn;
    return hue / kSixthsPerTurn;
}

struct HueWarp {
    CodeTable hue;

    void convert(uint16_t* slots) const { hue.apply(slots[kHueSlot]); }
};

Result<Owned<HueWarp>> buildWarp(EngineContext* context, const ColorWarpParams& params) {
    const CodeTable hue([&](int code) { return warped(params, hueOf(code)); });
    return createState<HueWarp>(context, HueWarp{hue});
}

struct Adjustment {
    CodeTable hue;
    CodeTable saturation;

    void convert(uint16_t* slots) const {
        hue.apply(slots[kHueSlot]);
        saturation.apply(slots[kSaturationSlot]);
    }
};

Result<Owned<Adjustment>> buildAdjustment(EngineContext* context, const HLSAdjParams& params) {
    const CodeTable hue([&](int code) {
        // A warp that starts at -1 spans red, so the last sixth of the circle counts as negative.
        const bool beforeRed = params.warp.start == -1 && hueOf(code) > kSixthsPerTurn - 1;
        return warped(params.warp, beforeRed ? hueOf(code) - kSixthsPerTurn : hueOf(code));
    });
    const CodeTable saturation([&](double code) {
        const double s = code / kTopNormalCode;
        return ((params.c3 * s + params.c2) * s + params.c1) * s;
    });
    return createState<Adjustment>(context, Adjustment{hue, saturation});
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitColorWarp(EngineContext* context, const ColorWarpParams* params, void** state) {
    return initOperator(context, params, state, buildWarp);
}

EngineError MOX_ColorWarp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnPixels<HueWarp, &HueWarp::convert>(context, pixels, state, count);
}

EngineError MOX_KillColorWarp(EngineContext* context, void* state) {
    return killOperator<HueWarp>(context, state);
}

EngineError MOX_InitHLSAdj(EngineContext* context, const HLSAdjParams* params, void** state) {
    return initOperator(context, params, state, buildAdjustment);
}

EngineError MOX_HLSAdj(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOnPixels<Adjustment, &Adjustment::convert>(context, pixels, state, count);
}

EngineError MOX_KillHLSAdj(EngineContext* context, void* state) {
    return killOperator<Adjustment>(context, state);
}

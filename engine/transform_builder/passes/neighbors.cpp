// Follows channel counts and code ranges from one end of a list to the other.
#include <zoepcm/lowlevel/xform.h>

#include "engine/transform_builder/passes/checks.h"
#include "engine/transform_builder/passes/step.h"

namespace zoepcm {
namespace {

struct Channels {
    unsigned in;
    unsigned out;
};

Channels channelsOf(const Step& step) {
    if (step.isGrid()) return {step.grid().inputs, step.grid().outputs};
    if (step.isSampledCurves()) return {step.curves().channels, step.curves().channels};
    if (step.is(MOX_ENTRY_GAMMA)) return {step.gamma().channels, step.gamma().channels};
    if (step.isGray(MOX_GRAY_TO_XYZ) || step.isGray(MOX_GRAY_TO_LAB)) return {1, 3};
    if (step.is(MOX_ENTRY_GRAY, MOX_ENTRY_BLACK)) return {3, 1};
    if (step.is(MOX_ENTRY_K_GENERATION)) return {3, 4};
    if (step.is(MOX_ENTRY_UCR_TABLES, MOX_ENTRY_UCR_BLACK, MOX_ENTRY_UCR_MINIMUM)) return {4, 4};
    return {3, 3};
}

// The earlier passes narrow and relabel sampled curves, so only their values tell.
uint32_t largestOutput(const Step& step) {
    return step.isSampledCurves() ? std::ranges::max(curveValues(step.curves())) : maxCode(step.outBits());
}

bool hasOperator(const Step& step, XformFlags flags) {
    const unsigned outputs = channelsOf(step).out;
    if (outputs == 0 || outputs == 2 || outputs > MOX_MAX_CHANNELS) return false;
    const bool byteGrid = step.is(MOX_ENTRY_GRID) && !(flags & XFORM_HQ);
    return !byteGrid || (step.inBits() == kNormalBits && step.outBits() == kNormalBits);
}

}  // namespace

EngineError checkNeighborsFit(XformList& list, XformFlags flags) {
    unsigned channels = computNumComps(list.inSpace);
    const unsigned outChannels = computNumComps(list.outSpace);
    if (channels == MOX_UNKNOWN_CHANNELS || outChannels == MOX_UNKNOWN_CHANNELS) return MOX_ERR_UNKNOWN_SPACE;

    uint32_t largest = maxCode(codeBits(list.inSpace, flags));
    // A gamut matrix and the black step fill the whole result, whatever the curves behind them see of it.
    bool resultFilled = false;
    for (const Step& step : Steps(list)) {
        if (channelsOf(step).in != channels || largest > maxCode(step.inBits()) ||
            !hasOperator(step, flags)) {
            return MOX_ERR_INVALID_PROFILE;
        }
        channels = channelsOf(step).out;
        largest = largestOutput(step);
        resultFilled |= step.is(MOX_ENTRY_MATRIX_GAMUT, MOX_ENTRY_MATRIX_GAMUT_ALT, MOX_ENTRY_BLACK);
    }
    const bool fits =
        (channels == outChannels || resultFilled) && largest <= maxCode(codeBits(list.outSpace, flags));
    return fits ? MOX_OK : MOX_ERR_INVALID_PROFILE;
}

}  // namespace zoepcm

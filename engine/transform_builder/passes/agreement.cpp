// The last pass over a list: each entry comes to write the precision and the scale that the next one reads.
// Matrices and parametric curves give way, since their tables are not built yet.
#include <zoepcm/lowlevel/list_passes.h>

#include "engine/transform_builder/passes/step.h"
#include "engine/transform_builder/passes/xyz_scale.h"

namespace zoepcm {
namespace {

bool readsXyz(const Step& step) {
    return step.is(MOX_ENTRY_XYZ_TO_LAB) || step.isGray(MOX_XYZ_TO_GRAY);
}

bool writesXyz(const Step& step) {
    return step.is(MOX_ENTRY_LAB_TO_XYZ, MOX_ENTRY_LAB_TO_RELATIVE) || step.isGray(MOX_GRAY_TO_XYZ);
}

// A matrix with sampled curves keeps the precision that their table was built for.
void setInputBits(const Step& step, uint16_t bits) {
    if (!step.isMatrix() || !step.matrix().curveTable) *step.precisions().in = bits;
}

void takeXyzInput(const Step& matrix, uint16_t bits) {
    setInputBits(matrix, bits);
    scaleForXyzInput(matrix.matrix());
}

void giveXyzOutput(MatrixEntry& matrix) {
    matrix.outBits = kHighBits;
    scaleForXyzOutput(matrix);
}

// ---- The rules, each about one step and its neighbours ----

// XYZ codes have 11 bits, unless the next step takes only 8.
void narrowXyzCurves(const Step& step) {
    const Step next = step.next();
    if (!step.is(MOX_ENTRY_CURVES) || !next || readsXyz(next) || next.inBits() != kNormalBits) return;
    const CurveEntry& curves = step.curves();
    if (curves.xyzOutput != 1 || curves.outBits <= kNormalBits) return;
    const unsigned dropped = curves.outBits - kNormalBits;
    for (uint16_t& value : curveValues(curves)) {
        value = static_cast<uint16_t>(std::min(roundedShift(value, dropped), maxCode(kNormalBits)));
    }
}

void feedXyzReader(const Step& step) {
    if (!readsXyz(step)) return;
    const Step previous = step.previous();
    if (previous.isMappedMatrix()) giveXyzOutput(previous.matrix());
    if (previous.is(MOX_ENTRY_GAMMA)) previous.gamma().outBits = kHighBits;
}

void followXyzWriter(const Step& step) {
    if (!writesXyz(step)) return;
    const Step next = step.next();
    if (next.isMatrix()) takeXyzInput(next, kHighBits);
    if (next.is(MOX_ENTRY_GAMMA)) next.gamma().inBits = kHighBits;
}

void feedPreciseCurves(const Step& step) {
    if (step.is(MOX_ENTRY_CURVES_PREC) && step.previous().isMatrix()) {
        step.previous().matrix().outBits = step.curves().inBits;
    }
}

void followGrid(const Step& step) {
    const Step next = step.next();
    if (!step.isGrid() || !next.isMatrix()) return;
    const uint16_t bits = step.grid().outBits;
    // A joint behind a grid of bytes was doubled when it was merged.
    const bool joint = next.matrix().jointMark == MOX_MARKED && bits == kHighBits;
    if (next.matrix().sequenceMark || joint) {
        takeXyzInput(next, bits);
    } else if (step.is(MOX_ENTRY_GRID_PREC) && !hasInputCurves(next.matrix())) {
        setInputBits(next, bits);
    }
}

void followPreciseCurves(const Step& step) {
    if (step.is(MOX_ENTRY_CURVES_PREC) && step.next().isMatrix()) {
        takeXyzInput(step.next(), step.curves().outBits);
    }
}

// Curves of one precision are labelled with the one that the next curves read; their values stay, and
// checkNeighborsFit refuses those that are too large. Where there is no such label to give, identities go.
void relabelOrDropPreciseCurves(const EngineContext* context, const Step& step) {
    const Step next = step.next();
    if (!step.is(MOX_ENTRY_CURVES_PREC) || !next || step.curves().inBits != step.curves().outBits) return;
    if (next.is(MOX_ENTRY_CURVES, MOX_ENTRY_GAMMA) && next.inBits() != step.curves().outBits) {
        step.curves().outBits = next.inBits();
    } else if (isIdentity(step.curves())) {
        step.switchOff(context);
    }
}

void payOwedScale(const Step& step) {
    if (!step.isMatrix()) return;
    if (owesHalving(step.matrix())) halveScale(step.matrix());
    if (owesDoubling(step.matrix())) doubleScale(step.matrix());
}

void feedMatrix(const Step& step) {
    if (step.isMatrix() && step.previous().isMatrix()) {
        step.previous().matrix().outBits = step.matrix().inBits;
    }
}

bool canWiden(const Step& step, uint16_t bits) {
    return (step.isMatrix() || step.is(MOX_ENTRY_GAMMA)) && (bits == kNormalBits || bits == kHighBits);
}

// The adaptation works on linear light, for which 8 bits are too few.
void widenAroundAdaptation(const Step& step) {
    if (!step.is(MOX_ENTRY_CAT)) return;
    if (const Step previous = step.previous(); previous && canWiden(previous, previous.outBits())) {
        *previous.precisions().out = *step.precisions().in = kHighBits;
    }
    if (const Step next = step.next(); next && canWiden(next, next.inBits())) {
        *step.precisions().out = kHighBits;
        setInputBits(next, kHighBits);
    }
}

void meetXyzEnds(XformList& list) {
    const Steps steps(list);
    if (list.outSpace == IC_SPACE_XYZ && steps.last().isMappedMatrix()) giveXyzOutput(steps.last().matrix());
    if (list.inSpace == IC_SPACE_XYZ && steps.first().isMappedMatrix()) {
        takeXyzInput(steps.first(), kHighBits);
    }
}

// The operator halves offsets along with the coefficients. Those of a table's own matrix are in the table's
// coding already, so they are doubled here to come out unchanged rather than halved.
void keepTableOffsets(const Step& step) {
    if (!step.isMatrix() || !owesHalving(step.matrix()) || step.matrix().scaleCode != MOX_RESCALE_HALVE) {
        return;
    }
    for (float& offset : step.matrix().offset) offset *= 2;
}

// Each rule sees the whole list before the next one starts.
void apply(XformList& list, std::initializer_list<void (*)(const Step&)> rules) {
    for (const auto rule : rules) {
        for (const Step& step : Steps(list)) rule(step);
    }
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError adjustPrecXformList(EngineContext* context, XformList* list) {
    TRY(checkList(context, list));
    apply(*list, {narrowXyzCurves, feedXyzReader, followXyzWriter, feedPreciseCurves, followGrid,
                  followPreciseCurves});
    for (const Step& step : Steps(*list)) relabelOrDropPreciseCurves(context, step);
    apply(*list, {payOwedScale, feedMatrix, widenAroundAdaptation});
    meetXyzEnds(*list);
    apply(*list, {keepTableOffsets});
    return MOX_OK;
}

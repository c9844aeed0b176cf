// Shortens a list: matrices and curves are merged, identities dropped, and curves moved into the tables of
// the matrix behind them. Each of these changes the last bit of results, so nothing else is simplified.
#include <zoepcm/lowlevel/list_passes.h>
#include <zoepcm/lowlevel/matrix.h>

#include <cmath>

#include "engine/transform_builder/passes/step.h"
#include "engine/transform_builder/passes/xyz_scale.h"

namespace zoepcm {
namespace {

constexpr unsigned kMatrixChannels = 3;

// ---- Matrices ----

void mergeXyzSides(const MatrixEntry& first, MatrixEntry& second) {
    if (first.xyzSide == MOX_XYZ_SIDE_NONE) return;
    if (second.xyzSide == MOX_XYZ_SIDE_NONE || second.xyzSide == first.xyzSide) {
        second.xyzSide = first.xyzSide;
        return;
    }
    // From one table's XYZ codes to another's: the doubling and the halving cancel for good.
    if (owesDoubling(first) && second.scaleCode == MOX_RESCALE_OPEN) second.scaleCode = MOX_RESCALE_NEVER;
    second.xyzSide = MOX_XYZ_SIDE_NONE;
}

void multiply(const MatrixEntry& first, MatrixEntry& second) {
    float carriedOffset[kMatrixChannels];
    std::ranges::copy(first.offset, carriedOffset);
    compute3x3M3x1(second.matrix, carriedOffset);
    for (unsigned i = 0; i < kMatrixChannels; ++i) second.offset[i] += carriedOffset[i];
    compute3x3M3x3(second.matrix, first.matrix);
}

// Makes `second` do the work of both.
void merge(const MatrixEntry& first, MatrixEntry& second) {
    multiply(first, second);
    if (first.scaleCode == MOX_RESCALE_OPEN) second.scaleCode = MOX_RESCALE_OPEN;
    if (second.jointCode == MOX_JOINT_NONE) second.jointCode = first.jointCode;
    if (first.jointMark == MOX_MARKED) second.jointMark = MOX_MARKED;
    // Behind a grid, either mark says that the matrix reads XYZ codes. A joint from another space does not,
    // and kept, the marks would double it there and drive its codes past their range.
    if (first.jointCode != MOX_JOINT_NONE && first.jointMark != MOX_MARKED) {
        second.sequenceMark = second.jointMark = 0;
    }
    mergeXyzSides(first, second);
    second.formatVersion = std::max(first.formatVersion, second.formatVersion);
    second.inBits = first.inBits;
}

bool negligible(float difference) {
    constexpr double kTolerance = 1e-6;
    return std::fabs(difference) <= kTolerance;
}

bool hasOffsets(const MatrixEntry& matrix) {
    return !std::ranges::all_of(matrix.offset, negligible);
}

// The gamut operator adds no offsets, so merged into it a table's offsets would be lost: the table's matrix
// stays, and hands it XYZ codes.
void keepApart(MatrixEntry& table, MatrixEntry& gamut) {
    table.scaleCode = MOX_RESCALE_NEVER;
    table.outBits = gamut.inBits = kHighBits;
    gamut.xyzSide = std::exchange(table.xyzSide, MOX_XYZ_SIDE_NONE);
}

bool isUnitMatrix(const MatrixEntry& matrix) {
    for (unsigned i = 0; i < std::size(matrix.matrix); ++i) {
        const bool diagonal = i % (kMatrixChannels + 1) == 0;
        if (!negligible(matrix.matrix[i] - (diagonal ? 1.0f : 0.0f))) return false;
    }
    return !hasOffsets(matrix);
}

bool touchesNextGrid(const Step& step) {
    return step.next().is(MOX_ENTRY_GRID) && step.next().index() == step.index() + 1;
}

void writeForNextGrid(const Step& step) {
    if (touchesNextGrid(step)) step.matrix().outBits = step.next().grid().inBits;
}

// A joint from XYZ learns here that the grid's bytes are XYZ codes; followGrid sees to grids of 11 bits.
void readFromPreviousGrid(const Step& step) {
    if (!step.previous().is(MOX_ENTRY_GRID)) return;
    MatrixEntry& matrix = step.matrix();
    matrix.inBits = step.previous().grid().outBits;
    if (matrix.inBits == kNormalBits && matrix.jointMark == MOX_MARKED && !owesHalving(matrix)) {
        matrix.scaleCode = MOX_RESCALE_DOUBLE;
    }
}

bool isThreeCurves(const Step& step) {
    return (step.is(MOX_ENTRY_GAMMA) && step.gamma().channels == kMatrixChannels) ||
           (step.is(MOX_ENTRY_CURVES) && step.curves().channels == kMatrixChannels);
}

// An identity is worth keeping only as the step that changes the scale or the precision of the codes.
enum class IdentityUse { None, AsItStands, ForNextGrid, ForPreviousGrid };

IdentityUse useOfIdentity(const Step& step) {
    using enum IdentityUse;
    const MatrixEntry& matrix = step.matrix();
    const Step previous = step.previous();
    const Step next = step.next();
    const bool changesPrecision = matrix.inBits != matrix.outBits;

    // Kept while it owes a table's XYZ codes their doubling, which would otherwise be lost with it.
    if (owesDoubling(matrix) && (matrix.scaleCode == MOX_RESCALE_OPEN || changesPrecision)) return AsItStands;
    // Kept first in the list while it changes precision: else the next step reads codes of the other one.
    if (!previous) return changesPrecision ? AsItStands : None;
    // The last pass will double it.
    if (previous.is(MOX_ENTRY_LAB_TO_XYZ, MOX_ENTRY_LAB_TO_RELATIVE)) return AsItStands;
    if (isThreeCurves(previous)) {
        return isThreeCurves(next) && previous.outBits() == next.inBits() ? None : AsItStands;
    }
    if (touchesNextGrid(step)) return matrix.outBits != next.grid().inBits ? ForNextGrid : None;
    if (previous.is(MOX_ENTRY_GRID) && matrix.inBits != previous.grid().outBits) return ForPreviousGrid;
    // Kept between neighbours that write and read different precisions, which it alone converts.
    const bool fitsBoth = next && previous.outBits() == matrix.inBits && next.inBits() == matrix.outBits;
    return changesPrecision && fitsBoth ? AsItStands : None;
}

void keepOrDropIdentity(const EngineContext* context, const Step& step) {
    switch (useOfIdentity(step)) {
    case IdentityUse::None: step.switchOff(context); break;
    case IdentityUse::AsItStands: break;
    case IdentityUse::ForNextGrid: writeForNextGrid(step); break;
    case IdentityUse::ForPreviousGrid: readFromPreviousGrid(step); break;
    }
}

void mergeMatrices(const EngineContext* context, XformList& list) {
    for (const Step& step : Steps(list)) {
        if (!step.is(MOX_ENTRY_MATRIX)) continue;
        MatrixEntry& matrix = step.matrix();
        const Step next = step.next();
        if (next.is(MOX_ENTRY_MATRIX_GAMUT) && owesDoubling(matrix) && hasOffsets(matrix)) {
            keepApart(matrix, next.matrix());
        } else if (next.isMappedMatrix()) {
            merge(matrix, next.matrix());
            step.switchOff(context);
        } else if (isUnitMatrix(matrix) && !owesHalving(matrix)) {
            keepOrDropIdentity(context, step);
        } else {
            writeForNextGrid(step);
            readFromPreviousGrid(step);
        }
    }
}

// ---- Curves ----

// Makes `second` do the work of both.
EngineError compose(const EngineContext* context, const CurveEntry& first, CurveEntry& second) {
    const std::span<const uint16_t> inner = curveValues(first);
    const std::span<const uint16_t> outer = curveValues(second);
    Block<uint16_t> composed = allocateForOverwrite<uint16_t>(context, inner.size());
    if (!composed) return MOX_ERR_NO_MEMORY;
    for (size_t i = 0; i < inner.size(); ++i) {
        const size_t channel = i >> first.inBits;
        composed[i] =
            outer[(channel << second.inBits) + std::min<uint32_t>(inner[i], maxCode(second.inBits))];
    }
    dispose(context, second.table);
    second.table = composed.release();
    second.inBits = first.inBits;
    return MOX_OK;
}

EngineError composeCurves(const EngineContext* context, XformList& list) {
    for (const Step& step : Steps(list)) {
        if (!step.is(MOX_ENTRY_CURVES)) continue;
        const CurveEntry& first = step.curves();
        if (step.next().is(MOX_ENTRY_CURVES)) {
            CurveEntry& second = step.next().curves();
            if (first.channels != second.channels) return MOX_ERR_INVALID_PROFILE;
            if (first.outBits != second.inBits) {
                // Curves that write XYZ codes are narrowed by the last pass.
                if (first.xyzOutput != 1 && second.xyzOutput != 1) return MOX_ERR_NOT_SUPPORTED;
                continue;
            }
            if (first.inBits == second.outBits) {
                TRY(compose(context, first, second));
                step.switchOff(context);
                continue;
            }
        }
        if (isIdentity(first)) step.switchOff(context);
    }
    return MOX_OK;
}

// ---- Curves next to matrices ----

// Only XYZ gives parametric curves 11 bits on the normal path. On the other path tone curves have them too,
// and a matrix knows of XYZ from its xyzSide alone.
bool meansXyz(uint16_t bits, XformFlags flags) {
    return bits == kHighBits && !(flags & XFORM_HQ);
}

void alignMatrixOutputs(XformList& list, XformFlags flags) {
    for (const Step& step : Steps(list)) {
        if (!step.isMappedMatrix()) continue;
        const Step next = step.next();
        if (next.is(MOX_ENTRY_CURVES)) {
            if (next.curves().xyzOutput == 1) scaleForXyzOutput(step.matrix());
            step.matrix().outBits = next.curves().inBits;
        } else if (next.is(MOX_ENTRY_GAMMA) && meansXyz(next.inBits(), flags)) {
            scaleForXyzOutput(step.matrix());
        }
    }
}

void absorb(CurveEntry& curves, MatrixEntry& matrix) {
    matrix.curveTable = static_cast<uint16_t*>(std::exchange(curves.table, nullptr));
    matrix.inBits = curves.inBits;
    matrix.midBits = curves.outBits;
}

void absorb(const GammaParams& curves, MatrixEntry& matrix) {
    for (unsigned channel = 0; channel < kMatrixChannels; ++channel) {
        matrix.gamma[channel] = curves.gamma[channel];
        matrix.curveType[channel] = curves.curveType[channel];
        std::ranges::copy(curves.curveParams[channel], matrix.curveParams[channel]);
    }
    matrix.inBits = curves.inBits;
}

void absorbInputCurves(const EngineContext* context, XformList& list, XformFlags flags) {
    const bool floats = flags & XFORM_FLOAT;
    for (const Step& step : Steps(list)) {
        const Step curves = step.previous();
        if (!step.isMappedMatrix() || !isThreeCurves(curves)) continue;
        MatrixEntry& matrix = step.matrix();
        const bool sampled = curves.is(MOX_ENTRY_CURVES);
        const bool writesXyz =
            sampled ? curves.curves().xyzOutput == 1 : !floats && meansXyz(curves.outBits(), flags);
        if (writesXyz) scaleForXyzInput(matrix);
        // The floating-point matrix has no tables to put curves in.
        if (floats) {
            matrix.inBits = curves.outBits();
            continue;
        }
        if (sampled) {
            absorb(curves.curves(), matrix);
        } else {
            absorb(curves.gamma(), matrix);
        }
        curves.switchOff(context);
    }
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError optimizeXformList(EngineContext* context, XformList* list, XformFlags flags) {
    TRY(checkList(context, list));
    mergeMatrices(context, *list);
    TRY(composeCurves(context, *list));
    alignMatrixOutputs(*list, flags);
    absorbInputCurves(context, *list, flags);
    return MOX_OK;
}

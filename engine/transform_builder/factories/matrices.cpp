// Factories of the matrix and masking operators.
#include <zoepcm/lowlevel/float_operators.h>

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/transform_builder/factories/slot.h"
#include "operators/table_matrix.h"

namespace zoepcm {
namespace {

// This and the gamut form differ only in run function and id. They share Init and Kill, so their
// states are built and freed alike; the same holds for the two coarse forms.
constexpr Operator<MtrxParams> kMatrix = {161, initMtrx16WithCurvePerInput, MOX_Mtrx16, MOX_KillMtrx16};
constexpr Operator<MtrxParams> kGamutMatrix = {162, initMtrx16WithCurvePerInput, MOX_Mtrx16Gamut,
                                               MOX_KillMtrx16};
constexpr Operator<MtrxParams> kCoarseMatrix = {30, initMtrxWithCurvePerInput, MOX_Mtrx, MOX_KillMtrx};
constexpr Operator<MtrxParams> kCoarseGamutMatrix = {53, initMtrxWithCurvePerInput, MOX_MtrxGamut,
                                                     MOX_KillMtrx};
constexpr Operator<MtrxParams> kFloatMatrix = {8, MOX_InitFloatMtrx, MOX_FloatMtrx, MOX_KillFloatMtrx};
constexpr Operator<MaskingParams> kMasking = {29, MOX_InitMasking, MOX_Masking, MOX_KillMasking};

MtrxParams paramsOf(const MatrixEntry& entry) {
    // Zeroed first, so that a field of the record which the entry does not supply reaches Init as
    // zero.
    MtrxParams params = {};
    params.inBits = entry.inBits;
    params.outBits = entry.outBits;
    // The pointer is shared, not the table: the record is of use only until fillMatrix disposes of
    // the curves.
    params.curveTable = entry.curveTable;
    params.curveBits = entry.midBits;
    params.scaleCode = entry.scaleCode;
    params.version = entry.formatVersion;
    std::ranges::copy(entry.matrix, params.matrix);
    std::ranges::copy(entry.gamma, params.gamma);
    std::ranges::copy(entry.offset, params.offset);
    std::ranges::copy(entry.curveType, params.curveType);
    // The size is that of the destination, so the entry must hold at least as many bytes.
    std::memcpy(params.curveParams, entry.curveParams, sizeof params.curveParams);
    return params;
}

// The operator only borrows the curves: it multiplies them into tables of its own.
EngineError fillMatrix(const Slot& slot, const Operator<MtrxParams>& oper, void* block) {
    // Checked before the work starts because dispose below is given this context even when filling
    // the slot fails.
    if (!slot.context) return MOX_ERR_NO_CONTEXT;
    auto& entry = *static_cast<MatrixEntry*>(block);
    const MtrxParams params = paramsOf(entry);
    const EngineError error = slot.fillForCodes(oper, &params);
    // Runs after success and failure alike, and must follow Init, which still reads the curves
    // through the record. A caller that gets an error back therefore cannot try again with the
    // same curves.
    dispose(slot.context, entry.curveTable);
    return error;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError createMtrx16Model(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                              XformFlags flags) {
    return fillMatrix({context, slot, xform, flags}, kMatrix, block);
}

EngineError createMtrx16GamutModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                   XformFlags flags) {
    return fillMatrix({context, slot, xform, flags}, kGamutMatrix, block);
}

EngineError createMtrxModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                            XformFlags flags) {
    // The flags are left out of the Slot: with XFORM_FLOAT in it, fillForCodes would refuse the
    // very operator chosen here. The other matrix factories pass their flags on, and so refuse
    // floats.
    return fillMatrix({context, slot, xform}, flags & XFORM_FLOAT ? kFloatMatrix : kCoarseMatrix, block);
}

EngineError createMtrxGamutModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                 XformFlags flags) {
    return fillMatrix({context, slot, xform, flags}, kCoarseGamutMatrix, block);
}

EngineError createMaskModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                            XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    // Comes before the block is read, so a bad slot is reported without touching the entry.
    TRY(place.checkFreeForCodes());
    const auto& entry = *static_cast<const MaskingEntry*>(block);
    // The empty braces hold the place of the matrix, an array that cannot be initialised from
    // another array; the copy below fills it.
    MaskingParams params = {entry.inBits, entry.outBits, entry.crossKind, {}, entry.formatVersion};
    std::memcpy(params.matrix, entry.matrix, sizeof params.matrix);
    return place.fill(kMasking, &params);
}

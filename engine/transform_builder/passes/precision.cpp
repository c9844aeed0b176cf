// The first pass over a list: it chooses between the 8-bit and the 11-bit path and sets every precision.
#include <zoepcm/lowlevel/list_passes.h>

#include "engine/transform_builder/passes/checks.h"
#include "engine/transform_builder/passes/step.h"

namespace zoepcm {
namespace {

// Linear light needs more than either path has. Any precision above this one is provisional.
constexpr uint16_t kLinearBits = 12;
// Dividing by this turns MOX_PROVISIONAL_12_BITS back into 12. The division is between integers,
// so the constant has to stay a multiple of 12.
constexpr uint16_t kProvisionalFactor = MOX_PROVISIONAL_12_BITS / kLinearBits;

// The pointers lead into the block itself, so a write through them changes the entry. The casts
// rely on both fields being 16 bits wide.
template <typename Block>
PrecisionFields bitsOf(void* block) {
    auto* typed = static_cast<Block*>(block);
    return {reinterpret_cast<uint16_t*>(&typed->inBits), reinterpret_cast<uint16_t*>(&typed->outBits)};
}

template <typename Block>
PrecisionFields precisionsOf(void* block) {
    auto* typed = static_cast<Block*>(block);
    return {&typed->inPrecision, &typed->outPrecision};
}

// A gamut matrix is not among these, so the normal path leaves its fields as they stand, and
// setItemPrecision gives it the plain requested precision.
bool mayBeProvisional(uint32_t kind) {
    return kind == MOX_ENTRY_MATRIX || kind == MOX_ENTRY_GAMMA || kind == MOX_ENTRY_CURVES;
}

// The kinds that state no precision, and so cannot be given 11 bits.
bool hasFixedPrecision(uint32_t kind) {
    switch (kind) {
    case MOX_ENTRY_RGB_TO_HLS:
    case MOX_ENTRY_HLS_TO_CMY:
    case MOX_ENTRY_CMY_TO_HLS:
    case MOX_ENTRY_HLS_TO_RGB:
    case MOX_ENTRY_HUE_WARP:
    case MOX_ENTRY_CAM_FORWARD:
    case MOX_ENTRY_CAM_INVERSE: return true;
    default: return false;
    }
}

bool isTableElement(const Step& step) {
    return step.isGrid() || step.is(MOX_ENTRY_GAMMA, MOX_ENTRY_CURVES);
}

// The mappers give a table 11 bits where it meets XYZ, and that is all that tells an unscaled matrix beside
// it to follow the XYZ coding. It is noted in the matrix now, because the high-precision path is about to
// give 11 bits to everything, and the neighbour may be optimised away.
void markXyzBoundaries(XformList& list) {
    for (const Step& step : Steps(list)) {
        if (!step.isMatrix() || step.matrix().scaleCode != MOX_RESCALE_OPEN) continue;
        MatrixEntry& matrix = step.matrix();
        const bool readsXyz = isTableElement(step.previous()) && step.previous().outBits() == kHighBits;
        const bool writesXyz = isTableElement(step.next()) && step.next().inBits() == kHighBits;
        // A provisional value must not survive here. 11 is not above 12, so both paths keep it,
        // while a value still above 12 would end as 12 on the high-precision path.
        if (readsXyz) matrix.inBits = kHighBits;
        if (writesXyz) matrix.outBits = kHighBits;

        // Between two tables the doubling for reading XYZ codes and the halving for writing them
        // cancel, so the matrix is closed to scaling. With one such neighbour it only notes the
        // side: behind a grid that writes 11 bits it gets MOX_XYZ_SIDE_OUTPUT, and so owes a
        // doubling.
        if (readsXyz && writesXyz) {
            matrix.scaleCode = MOX_RESCALE_NEVER;
        } else if (readsXyz || writesXyz) {
            matrix.xyzSide = readsXyz ? MOX_XYZ_SIDE_OUTPUT : MOX_XYZ_SIDE_INPUT;
        }
    }
}

// The order matters: the high-precision flag is settled before a path is chosen by it, and the
// tables are adjusted last, when the precisions are final. Floating-point transforms keep the flag
// as given but take the normal precisions.
EngineError settlePrecisions(EngineContext* context, XformList& list, XformFlags& flags) {
    const bool floats = flags & XFORM_FLOAT;
    if (!floats && !hasHighPrecisionForm(list)) flags &= ~XFORM_HQ;
    markXyzBoundaries(list);
    const bool highPrecision = !floats && (flags & XFORM_HQ);
    TRY(highPrecision ? setPrecisionHQMode(context, &list) : setPrecisionNormalMode(context, &list));
    TRY(adjustUpdtTable(context, &list));
    TRY(adjustIntrpTable(context, &list));
    return adjustBgUcrTable(context, &list);
}

}  // namespace

bool hasHighPrecisionForm(XformList& list) {
    for (const Step& step : Steps(list)) {
        // A single such step bars the whole list. The masking and UCR kinds do have precision
        // fields, so setItemPrecision would give them 11 bits without an error, and only this test
        // keeps them off that path.
        if (hasFixedPrecision(step.entry().kind) ||
            step.is(MOX_ENTRY_MASK_PRODUCT, MOX_ENTRY_MASK_MINIMUM, MOX_ENTRY_UCR_TABLES, MOX_ENTRY_UCR_BLACK,
                    MOX_ENTRY_UCR_MINIMUM)) {
            return false;
        }
    }
    return true;
}

PrecisionFields precisionFields(uint32_t kind, void* block) {
    switch (kind) {
    case MOX_ENTRY_MATRIX:
    case MOX_ENTRY_MATRIX_GAMUT:
    case MOX_ENTRY_MATRIX_ALT:
    case MOX_ENTRY_MATRIX_GAMUT_ALT: return bitsOf<MatrixEntry>(block);
    case MOX_ENTRY_GRID:
    case MOX_ENTRY_GRID_PREC: return bitsOf<GridEntry>(block);
    case MOX_ENTRY_XYZ_TO_LAB:
    case MOX_ENTRY_LAB_TO_XYZ:
    case MOX_ENTRY_RELATIVE_TO_LAB:
    case MOX_ENTRY_LAB_TO_RELATIVE: return bitsOf<LabHQParams>(block);
    case MOX_ENTRY_GAMMA: return bitsOf<GammaParams>(block);
    case MOX_ENTRY_CURVES:
    case MOX_ENTRY_FUDGE:
    case MOX_ENTRY_CURVES_PREC: return bitsOf<CurveEntry>(block);
    case MOX_ENTRY_MASK_PRODUCT:
    case MOX_ENTRY_MASK_MINIMUM: return bitsOf<MaskingEntry>(block);
    case MOX_ENTRY_K_GENERATION: return bitsOf<KGenerationEntry>(block);
    case MOX_ENTRY_UCR_TABLES:
    case MOX_ENTRY_UCR_BLACK:
    case MOX_ENTRY_UCR_MINIMUM: return bitsOf<UcrEntry>(block);
    case MOX_ENTRY_GRAY: return bitsOf<GrayParams>(block);
    case MOX_ENTRY_BLACK: return bitsOf<BlackEntry>(block);
    case MOX_ENTRY_CAT: return precisionsOf<CATParams>(block);
    case MOX_ENTRY_CAM:
    case MOX_ENTRY_CAM02: return precisionsOf<CAMParams>(block);
    // A kind that is neither listed above nor in hasFixedPrecision makes setItemPrecision fail
    // with MOX_ERR_LAYOUT, which ends the high-precision path for its list.
    default: return {};
    }
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError setItemPrecision(uint32_t kind, void* block, uint32_t precision, uint32_t sides) {
    if (hasFixedPrecision(kind)) return MOX_OK;
    const PrecisionFields fields = precisionFields(kind, block);
    // The two ALT matrices have fields but are refused all the same, so a list that holds one
    // fails on the high-precision path.
    if (!fields.in || kind == MOX_ENTRY_MATRIX_ALT || kind == MOX_ENTRY_MATRIX_GAMUT_ALT) {
        return MOX_ERR_LAYOUT;
    }

    const auto set = [&](uint16_t& field) {
        // Asked for 11 bits, curves at 8 or 12 get 11, while curves with a provisional value get
        // 12, whatever precision was asked for.
        field =
            mayBeProvisional(kind) && field > kLinearBits ? kLinearBits : static_cast<uint16_t>(precision);
    };
    if (sides & MOX_SIDE_INPUT) set(*fields.in);
    if (sides & MOX_SIDE_OUTPUT) {
        set(*fields.out);
        const bool matrix = kind == MOX_ENTRY_MATRIX || kind == MOX_ENTRY_MATRIX_GAMUT;
        // midBits is the precision between a matrix's own input curves and the matrix. It moves
        // with the output side, not with the input side.
        if (matrix) set(static_cast<MatrixEntry*>(block)->midBits);
    }
    return MOX_OK;
}

EngineError setPrecisionNormalMode(EngineContext* context, XformList* list) {
    TRY(checkList(context, list));
    const auto resolve = [](uint16_t& field) {
        if (field > kLinearBits) field /= kProvisionalFactor;
    };
    for (const Step& step : Steps(*list)) {
        const PrecisionFields fields = step.precisions();
        if (!fields.in || !mayBeProvisional(step.entry().kind)) continue;
        resolve(*fields.in);
        resolve(*fields.out);
        if (step.isMatrix()) resolve(step.matrix().midBits);
    }
    return MOX_OK;
}

EngineError setPrecisionHQMode(EngineContext* context, XformList* list) {
    TRY(checkList(context, list));
    for (const Step& step : Steps(*list)) {
        XformListEntry& entry = step.entry();
        // An error stops at this entry with the earlier ones already changed, so the list is of no
        // use afterwards.
        TRY(setItemPrecision(entry.kind, &entry.block, kHighBits, MOX_SIDE_INPUT | MOX_SIDE_OUTPUT));
    }
    return MOX_OK;
}

// Once context and list are known to exist, any error disposes the list, a null flags pointer
// included. The caller must not go on using its entries.
EngineError adjustHQXformList(EngineContext* context, XformList* list, XformFlags* flags) {
    TRY(checkList(context, list));
    // The passes work on a copy, so the caller's flags change only on success.
    XformFlags settled = flags ? *flags : 0;
    const EngineError error = flags ? settlePrecisions(context, *list, settled) : MOX_ERR_MISSING_ARGUMENT;
    if (error != MOX_OK) {
        disposeXformList(context, list, 0);
        return error;
    }
    *flags = settled;
    return MOX_OK;
}

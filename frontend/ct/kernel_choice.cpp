// Choosing each object class's kernels from the driver's flags and what the module set.
#include "frontend/ct/context.h"
#include "frontend/ct/sub_objects.h"

namespace zoepcm::ct {
namespace {

// Fills a context's kernel slots, which the conversion calls then use without looking at the
// tables again. For each object class it picks a colour and a line kernel from the table type, the
// pure-colour setting and the precision, and falls back on simpler kernels when something they
// need is absent. The choice is a snapshot: after a change of flags, types or tables,
// ct_LoopInitEx has to run again.
template <typename ColorKernel, typename LineKernel>
struct KernelPair {
    ColorKernel* color;
    LineKernel* line;
};

using InkKernels = KernelPair<CtColorKernel, CtLineKernel>;
using HqKernels = KernelPair<CtHqColorKernel, CtLineKernel>;
using GrayKernels = KernelPair<CtGrayColorKernel, CtGrayLineKernel>;
using BlackKernels = KernelPair<CtBlackColorKernel, CtBlackLineKernel>;

// The fallback for colour output, chosen when a class has no usable table.
constexpr InkKernels kSimple = {ct1C_SIMPLE, ct1R_SIMPLE};

// By table type.
constexpr InkKernels kPlain[] = {
    {ct1C_RF, ct1R_RF},
    {ct1C_LUT_Type1, ct1R_LUT_Type1},
    {ct1C_LUT_Type2, ct1R_LUT_Type2},
    {ct1C_LUT_Type3, ct1R_LUT_Type3},
    {ct1C_LUT_Type4, ct1R_LUT_Type4},
    {ct1C_LUT_Type5, ct1R_LUT_Type5},
    {ct1C_LUT_Type6, ct1R_LUT_Type6},
    {ct1C_LUT_Type7, ct1R_LUT_Type7},
    {ct1C_LUT_Type8, ct1R_LUT_Type8},
};

// Types 3 to 5.
constexpr InkKernels kStrongPureColors[] = {
    {ct1C_LUT_Type3_CAD, ct1R_LUT_Type3_CAD},
    {ct1C_LUT_Type4_CAD, ct1R_LUT_Type4_CAD},
    {ct1C_LUT_Type5_CAD, ct1R_LUT_Type5_CAD},
};
// Same order as the strong ones, since one index serves both arrays.
constexpr InkKernels kWeakPureColors[] = {
    {ct1C_LUT_Type3_CAD_Type2, ct1R_LUT_Type3_CAD_Type2},
    {ct1C_LUT_Type4_CAD_Type2, ct1R_LUT_Type4_CAD_Type2},
    {ct1C_LUT_Type5_CAD_Type2, ct1R_LUT_Type5_CAD_Type2},
};

// By gray-to-black type.
constexpr BlackKernels kBlack[] = {
    {gtok1C_NOT, gtok1R_NOT},
    {gtok1C_LUT_Type1, gtok1R_LUT_Type1},
    {gtok1C_LUT_Type2, gtok1R_LUT_Type2},
};
// Must keep the length and order of kBlack, whose size alone bounds the index into either array.
constexpr BlackKernels kHqBlack[] = {
    {gtok1C_NOT_HQ, gtok1R_NOT_HQ},
    {gtok1C_LUT_Type1_HQ, gtok1R_LUT_Type1_HQ},
    {gtok1C_LUT_Type2_HQ, gtok1R_LUT_Type2_HQ},
};

// The class's table type, or CT_TABLE_NONE if it is unknown or its kernels would lack something.
uint32_t usableTableType(const CtContext& context, uint32_t objectClass) {
    const uint32_t type = context.tableTypes[objectClass];
    // Masking uses built-in tables, so it skips the tests for a module's tables.
    if (type == CT_TABLE_MASKING) return type;

    // Testing the normal set is enough, because a kernel whose keep-gray set has no table uses the
    // normal one.
    const bool hasTable = hasHighPrecision(context) ? context.hqConversions[objectClass].tables[CT_SET_NORMAL]
                                                    : context.conversions[objectClass].tables[CT_SET_NORMAL];
    const bool lacksWideCurves = type >= CT_TABLE_32_LIMITED && !noneIsNull(context.wideCurves[objectClass]);
    const bool lacksFinalCurves =
        (type == CT_TABLE_32_LIMITED || type == CT_TABLE_16_LIMITED) && !context.finalCurves[objectClass];
    // The bound on the type also protects inkKernels, which indexes kPlain with the result.
    if (type >= std::size(kPlain) || !hasTable || lacksWideCurves || lacksFinalCurves) return CT_TABLE_NONE;
    return type;
}

InkKernels inkKernels(const CtContext& context, uint32_t objectClass) {
    constexpr uint32_t kClassWithoutPureColors = 2;
    const uint32_t type = usableTableType(context, objectClass);
    if (type == CT_TABLE_NONE) return kSimple;

    // The module's pure-colour type counts only while the driver's flag is set.
    const uint32_t pure = context.params.flags & CT_FLAG_PURE_COLORS ? context.pureColorType : CT_PURE_NONE;
    switch (pure) {
    case CT_PURE_NONE: return kPlain[type];
    case CT_PURE_STRONG:
    case CT_PURE_WEAK:
        // These kernels exist for three table types only. Any other type, masking included, gets
        // the simple rule and not its plain kernels.
        if (type < CT_TABLE_16_WORDS || type > CT_TABLE_16_BYTES) return kSimple;
        // Comes after the type test, so this class too gets the simple rule for an unsuitable
        // type.
        if (objectClass == kClassWithoutPureColors) return kPlain[type];
        // Type 4 becomes index 1, the Type4 pair.
        return (pure == CT_PURE_STRONG ? kStrongPureColors : kWeakPureColors)[type - CT_TABLE_16_WORDS];
    case CT_PURE_BOOSTED: return type >= CT_TABLE_32_LIMITED ? kPlain[type] : kSimple;
    default: return kSimple;
    }
}

HqKernels hqKernels(const CtContext& context, uint32_t objectClass) {
    switch (usableTableType(context, objectClass)) {
    case CT_TABLE_32_LIMITED: return {ct1C_LUT_Type6HQ, ct1R_LUT_Type6HQ};
    case CT_TABLE_16_LIMITED: return {ct1C_LUT_Type7HQ, ct1R_LUT_Type7HQ};
    case CT_TABLE_16_TEN_BITS: return {ct1C_LUT_Type8HQ, ct1R_LUT_Type8HQ};
    // Masking ends up here as well, as do the table types that have kernels in 8 bits only.
    default: return {ct1C_SIMPLEHQ, ct1R_SIMPLEHQ};
    }
}

GrayKernels grayKernels(const CtContext& context) {
    switch (context.grayType) {
    case CT_GRAY_SRGB: return {gt1C_sRGB, gt1R_sRGB};
    case CT_GRAY_NTSC_PCL: return {gt1C_NTSC_PCL, gt1R_NTSC_PCL};
    default: return {gt1C_NTSC_MORV, gt1R_NTSC_MORV};
    }
}

BlackKernels blackKernels(const CtContext& context, uint32_t objectClass) {
    const uint32_t type = context.blackTypes[objectClass];
    // The bound is tested before the type can index an array. An unknown type or a missing table
    // gives the complement, which is picked without asking for a table.
    const bool usable = type < std::size(kBlack) && context.blackTables[objectClass].table;
    return (hasHighPrecision(context) ? kHqBlack : kBlack)[usable ? type : CT_BLACK_COMPLEMENT];
}

template <typename ColorKernel, typename LineKernel>
void install(KernelPair<ColorKernel, LineKernel> kernels, ColorKernel*& colorSlot, LineKernel*& lineSlot) {
    colorSlot = kernels.color;
    lineSlot = kernels.line;
}

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

void ct_LoopInitEx(CtContext* context) {
    if (!context) return;
    for (uint32_t i = 0; i < kObjectClassCount; ++i) {
        if (hasHighPrecision(*context)) {
            // Both precisions share the line slot, but each has its own colour slot, and the other
            // one is left as it was.
            install(hqKernels(*context, i), context->hqColorKernels[i], context->lineKernels[i]);
        } else {
            install(inkKernels(*context, i), context->colorKernels[i], context->lineKernels[i]);
        }
        install(blackKernels(*context, i), context->blackColorKernels[i], context->blackLineKernels[i]);
    }
    install(grayKernels(*context), context->grayColorKernel, context->grayLineKernel);
    // Has to come last, when all the slots of this context are filled.
    shareKernelsWithSubObjects(*context);
}

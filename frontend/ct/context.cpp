// Making and ending a context.
#include "frontend/ct/context.h"

#include "base/abi.h"
#include "base/exported_table.h"
#include "frontend/common/color_cache.h"
#include "frontend/common/data_directory.h"
#include "frontend/common/sub_objects.h"

namespace zoepcm::ct {
namespace {

// Callers and modules reach into these structures directly, so a changed size or offset would
// break them without any compile error on their side. Where perTarget gives two numbers, the
// layout depends on the size of a pointer.
static_assert(sizeof(CalibRecord0) == 16 && sizeof(CalibRecord1) == 36 && sizeof(CalibRecord2) == 76);
static_assert(sizeof(CtParams) == 192 && offsetof(CtParams, flags) == 8);
static_assert(offsetof(CtParams, calibration0) == 12 && offsetof(CtParams, moduleWord) == 28);
static_assert(offsetof(CtParams, moduleValue) == 32 && offsetof(CtParams, classFlags) == 36);
static_assert(offsetof(CtParams, calibration1) == 44 && offsetof(CtParams, calibration2) == 116);
static_assert(offsetof(CtParams, calibration2.inkLimits) == 172);
static_assert(sizeof(CtConversion) == perTarget(14296, 14304) && sizeof(CtHqConversion) == perTarget(16, 32));
static_assert(sizeof(CtOutputCurves) == 16324 && sizeof(CtHqCacheEntry) == 20);
static_assert(sizeof(CtContext::maskingCaches) == 48 && offsetof(CtContext, maskingCaches) == 1236);
static_assert(offsetof(CtContext, outputCurves) == perTarget(44204, 44264));
static_assert(sizeof(CtContext) == perTarget(93484, 93800));

constexpr uint32_t kDefaultHqBits = 10;

// Divides a level by 16 with rounding: level 7 gives 0, 8 gives 1 and 4080 gives 255.
constexpr auto kDefaultOutputCurve =
    tabulate<uint8_t, CT_CURVE_SIZE>([](int level) { return (level + 8) >> 4; });
// Divides by 4 with rounding, so level 4080 gives 1020, which fits the default depth of 10 bits.
constexpr auto kDefaultWideCurve =
    tabulate<uint16_t, CT_CURVE_SIZE>([](int level) { return (level + 2) >> 2; });

uint32_t defaultGrayType(uint32_t printerId) {
    constexpr uint32_t kFirstSrgbPrinter = 21, kFirstPclPrinter = 100;
    // Ids below 21 take the first type, 21 to 99 sRGB, and 100 upwards the PCL type.
    if (printerId < kFirstSrgbPrinter) return CT_GRAY_NTSC_MORV;
    return printerId < kFirstPclPrinter ? CT_GRAY_SRGB : CT_GRAY_NTSC_PCL;
}

void setDefaults(CtContext& context) {
    // The parameters must already be in the context, because the gray type depends on the printer
    // id.
    context.grayType = defaultGrayType(context.params.printerId);
    context.hasMmx = IsAvailableMMX();
    presetMaskingCaches(context);
    for (uint32_t objectClass = 0; objectClass < kObjectClassCount; ++objectClass) {
        context.tableTypes[objectClass] = CT_TABLE_NONE;
        for (ColorCache& cache : context.conversions[objectClass].caches) {
            // Each entry starts as a true answer: white has no ink. A zeroed entry would instead
            // claim that black has none.
            std::ranges::fill(cache.entries, ColorCacheEntry{kWhiteWord, {}});
        }
        for (auto& curve : context.outputCurves[objectClass]) std::ranges::copy(kDefaultOutputCurve, curve);
    }
}

// All of the blocks, or none.
template <typename T>
bool allocateAll(std::span<HeapOwned<T[]>> blocks, size_t size) {
    for (auto& block : blocks) {
        block = heapArray<T>(size);
        if (block) continue;
        // Blocks made before the failure are given back too, so callers can read null in any of
        // them as failure of all.
        for (auto& made : blocks) made.reset();
        return false;
    }
    return true;
}

void addHqCaches(OwningContext& context) {
    if (!allocateAll<CtHqCacheEntry>(context.hqCacheBlocks, COLOR_CACHE_SIZE)) return;
    auto block = context.hqCacheBlocks.begin();
    for (CtHqConversion& conversion : context.hqConversions) {
        for (CtHqCacheEntry*& cache : conversion.caches) {
            // The conversion only borrows the cache; hqCacheBlocks frees it.
            cache = (block++)->get();
            std::fill_n(cache, COLOR_CACHE_SIZE, CtHqCacheEntry{kWhiteWord, 0, 0, 0, 0});
        }
    }
}

}  // namespace

void presetMaskingCaches(CtContext& context) {
    std::ranges::fill(context.maskingCaches, CtMaskingCache{{kWhiteWord, kWhiteWord}, {}});
}

bool addWideCurves(OwningContext& context) {
    // K is the last ink, so starting there leaves one curve per class, and only the first
    // kObjectClassCount blocks are used.
    const size_t firstInk = hasColor(context) ? CT_INK_Y : CT_INK_K;
    const auto blocks =
        std::span(context.wideCurveBlocks).first(kObjectClassCount * (CT_INK_COUNT - firstInk));
    const bool allocated = allocateAll<uint16_t>(blocks, CT_CURVE_SIZE);
    auto block = blocks.begin();
    for (CtWideCurves& curves : context.wideCurves) {
        for (uint16_t*& curve : std::span(curves).subspan(firstInk)) {
            // Assigned after a failure too, when the blocks are all null, so no class is left with
            // some of its curves.
            curve = (block++)->get();
            if (allocated) std::ranges::copy(kDefaultWideCurve, curve);
        }
    }
    return allocated;
}

void addBoosts(OwningContext& context) {
    // The result is not needed: after a failure the loop stores null everywhere.
    allocateAll<uint16_t>(context.boostBlocks, CT_BOOST_SIZE);
    auto block = context.boostBlocks.begin();
    for (CtBoosts& boosts : context.boosts) {
        for (uint16_t*& boost : boosts) boost = (block++)->get();
    }
}

}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

CtContext* CT_startExExt(const CtParams* params, const char* model, uint16_t pdl, const char* dataDirectory) {
    if (!params) return nullptr;
    // The directory must be set before the info file is looked for.
    setDataDirectory(dataDirectory);
    CtParams identified = *params;
    // Must come before CT_startEx, which derives the default gray type from this id.
    identified.printerId = GetPrnID(model, pdl);
    CtContext* context = CT_startEx(&identified);
    // The context is returned whatever this call answers, and then still has the defaults.
    if (context) ct_GetParamFromInfoFile(context, model, pdl);
    return context;
}

CtContext* CT_startEx(const CtParams* params) {
    if (!params) return nullptr;
    HeapOwned<OwningContext> context = heapCreate<OwningContext>();
    if (!context) return nullptr;
    context->params = *params;
    setDefaults(*context);
    if (hasHighPrecision(*context)) {
        if (hasColor(*context)) addHqCaches(*context);
        // Failure is tolerated: with null curves, the black kernels rescale to `outputBits`
        // instead.
        addWideCurves(*context);
        std::ranges::fill(context->outputBits, kDefaultHqBits);
    }
    ct_LoopInitEx(context.get());
    // The caller now owns the context and must finish it with CT_endEx, or with CT_endExExt if a
    // module was read.
    return context.release();
}

int32_t CT_endExExt(CtContext* context) {
    if (context) {
        // The module and the sub-object blocks are released first, because CT_endEx destroys the
        // context that holds their pointers.
        unloadInfoModule(context->module, context->instance);
        heapDispose(context->subObjects);
        heapDispose(context->subContext);
    }
    return CT_endEx(context);
}

int32_t CT_endEx(CtContext* context) {
    // The cast holds only for contexts made by CT_startEx, which are really OwningContext. The
    // owner frees the context on leaving, after ct_ReleaseMemory has used it and its result is
    // stored.
    const HeapOwned<OwningContext> owner(static_cast<OwningContext*>(context));
    return ct_ReleaseMemory(context);
}

int32_t IsAvailableMMX() {
    return 0;
}

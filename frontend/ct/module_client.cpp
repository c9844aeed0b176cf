// Reading the printer's info module, level by level, and keeping copies of the tables of levels 1 to 5.
#include "frontend/common/info_module.h"
#include "frontend/ct/context.h"
#include "frontend/ct/grid.h"
#include "frontend/ct/sub_objects.h"

namespace zoepcm::ct {
namespace {

// Loads the module for a printer model, asks which level of function table it offers, and has the
// reader for that level pass the context's fields to the module's getParams.
// ct_GetParamFromInfoFile drives this, since the level is asked of the module it loads. Levels 1
// to 5 end in ct_EfficientMemory, which swaps the module's tables for heap copies and gives up the
// instance if no copy failed. Levels 6 to 8 copy no tables, but set ink limits and curves
// beforehand and add sub-objects afterwards. The flags in context->copies tell ct_ReleaseMemory
// which tables to free.
constexpr size_t kGrayRampSize = 256;

template <typename Grid, typename Node>
constexpr size_t tableSize() {
    return sizeof(Node) * Grid::kNodes * Grid::kNodes * Grid::kNodes;
}

// 0 for a table that is not copied.
size_t copySize(uint32_t tableType, uint32_t set) {
    // The gray ramp type has a full grid in the normal set but only 256 bytes in the other, so the
    // size depends on the set as well as on the type.
    switch (tableType) {
    case CT_TABLE_GRAY_RAMP: return set == CT_SET_NORMAL ? tableSize<Grid16, CtByteNode>() : kGrayRampSize;
    case CT_TABLE_SHARED_CURVES:
    case CT_TABLE_16_BYTES: return tableSize<Grid16, CtByteNode>();
    case CT_TABLE_16_WORDS: return tableSize<Grid16, CtWordNode>();
    case CT_TABLE_32_WORDS: return tableSize<Grid32, CtWordNode>();
    default: return 0;
    }
}

// False, with the pointer unchanged, when memory runs out.
template <typename T>
bool replaceWithCopy(const T*& table, size_t size, uint32_t& isCopy) {
    // Having nothing to copy counts as success. An existing copy is left as it is, so another call
    // of ct_EfficientMemory does not leak it by copying it again.
    if (!table || size == 0 || isCopy) return true;
    HeapOwned<uint8_t[]> copy = heapCopy(static_cast<const uint8_t*>(table), size);
    if (!copy) return false;
    // From here on the context owns the copy, and the flag is what later gets it freed.
    table = copy.release();
    isCopy = 1;
    return true;
}

template <typename T>
void freeCopy(const T*& table, uint32_t& isCopy) {
    // Clearing the flag in the same step keeps a second call from freeing the table again. A table
    // without the flag is not the context's own and is left alone.
    if (std::exchange(isCopy, 0)) heapDispose(table);
}

// Modules get the flags sign-extended.
int32_t flagsForModule(const CtContext& context) {
    // Flags of 0x8001 arrive as 0xFFFF8001, not as 0x00008001.
    return static_cast<int16_t>(context.params.flags);
}

template <typename Slot, typename... Arguments>
int32_t askAndCopy(CtContext& context, const InfoClient& module, Slot getParams, Arguments... arguments) {
    if (!getParams) return 0;
    const int32_t answer = module.ask(getParams, arguments...);
    // Copying goes ahead whatever the module answered, and a failure to copy does not change that
    // answer.
    ct_EfficientMemory(&context);
    return answer;
}

// Levels 2 to 5, which begin with the driver's three values.
template <typename Slots, typename... Arguments>
int32_t readFromLevel2(CtContext& context, const char* model, uint16_t pdl, const Slots& slots,
                       Arguments... more) {
    const InfoClient module(context.instance, model, pdl);
    module.startUnchecked(slots.init, slots.release);
    return askAndCopy(context, module, slots.getParams, context.params.moduleValue, flagsForModule(context),
                      context.params.moduleWord, more...);
}

// Levels 3 to 5, each of which adds an argument to the one before.
template <typename Slots, typename... Arguments>
int32_t readFromLevel3(CtContext& context, const char* model, uint16_t pdl, const Slots& slots,
                       Arguments... more) {
    // Where level 2 passes the shared curves, these levels pass the output curves, and they add
    // the class flags.
    return readFromLevel2(context, model, pdl, slots, &context.params.calibration1, context.params.classFlags,
                          context.tableTypes, &context.grayType, context.conversions, context.outputCurves,
                          more...);
}

void prepareForLevel6(OwningContext& context) {
    for (size_t ink = 0; ink < CT_INK_COUNT; ++ink) {
        // The limits come as percentages. Multiplying first keeps the fraction: 50 gives half of
        // CT_FULL_INK, where 50 / 100 in whole numbers would be 0.
        context.inkLimits[ink] =
            static_cast<uint16_t>(context.params.calibration2.inkLimits[ink] * CT_FULL_INK / 100);
    }
    // High precision got its wide curves when the context was made.
    if (hasColor(context) && (hasHighPrecision(context) || addWideCurves(context))) addBoosts(context);
}

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

int32_t ct_GetParamFromInfoFile(CtContext* context, const char* model, uint16_t pdl) {
    context->module = loadInfoModule(model, pdl);
    if (!context->module) return 0;
    // The result is not looked at: an answer of 1 below means that the module was loaded, not that
    // its level was known.
    ct_GetExternalParam(context, model, pdl);
    ct_LoopInitEx(context);
    return 1;
}

int32_t ct_GetExternalParam(CtContext* context, const char* model, uint16_t pdl) {
    const auto [level, table] = askOffer(context->module, model, pdl, INFO_KIND_CT);
    switch (level) {
    case 1: return ct_GetExternalParamL1(context, model, pdl, static_cast<const InfoCtLevel1*>(table));
    case 2: return ct_GetExternalParamL2(context, model, pdl, static_cast<const InfoCtLevel2*>(table));
    case 3: return ct_GetExternalParamL3(context, model, pdl, static_cast<const InfoCtLevel3*>(table));
    case 4: return ct_GetExternalParamL4(context, model, pdl, static_cast<const InfoCtLevel4*>(table));
    case 5: return ct_GetExternalParamL5(context, model, pdl, static_cast<const InfoCtLevel5*>(table));
    // A table of level 7 or 8 is read as one of level 6, so it has to begin with the same slots.
    case 6:
    case 7:
    case 8: return ct_GetExternalParamL6(context, model, pdl, static_cast<const InfoCtLevel6*>(table));
    default: return 0;
    }
}

int32_t ct_GetExternalParamL1(CtContext* context, const char* model, uint16_t pdl,
                              const InfoCtLevel1* table) {
    const InfoClient module(context->instance, model, pdl);
    // A failed start ends the reading before getParams is called. The later levels start
    // unchecked.
    if (!module.start(table->init, table->release)) return 0;
    return askAndCopy(*context, module, table->getParams, context->tableTypes, &context->grayType,
                      context->maskingCaches);
}

int32_t ct_GetExternalParamL2(CtContext* context, const char* model, uint16_t pdl,
                              const InfoCtLevel2* table) {
    return readFromLevel2(*context, model, pdl, *table, &context->params.calibration0, context->tableTypes,
                          &context->grayType, context->conversions, context->sharedCurves);
}

int32_t ct_GetExternalParamL3(CtContext* context, const char* model, uint16_t pdl,
                              const InfoCtLevel3* table) {
    return readFromLevel3(*context, model, pdl, *table);
}

int32_t ct_GetExternalParamL4(CtContext* context, const char* model, uint16_t pdl,
                              const InfoCtLevel4* table) {
    return readFromLevel3(*context, model, pdl, *table, &context->pureColorType);
}

int32_t ct_GetExternalParamL5(CtContext* context, const char* model, uint16_t pdl,
                              const InfoCtLevel5* table) {
    return readFromLevel3(*context, model, pdl, *table, &context->pureColorType, context->grayCurves);
}

int32_t ct_GetExternalParamL6(CtContext* context, const char* model, uint16_t pdl,
                              const InfoCtLevel6* table) {
    const InfoClient module(context->instance, model, pdl);
    module.startUnchecked(table->init, table->release);
    // Has to come before the question, which hands the wide curves and boosts to the module.
    prepareForLevel6(owning(*context));
    CtParams& params = context->params;
    const int32_t answer =
        module.ask(table->getParams, params.moduleValue, flagsForModule(*context), &params.calibration2,
                   params.classFlags, context->tableTypes, context->conversions, context->outputCurves,
                   &context->pureColorType, context->wideCurves, context->blackTypes, context->blackTables,
                   context->hqConversions, context->outputBits, context->boosts, context->finalCurves);
    // Has to follow the question, because sub-objects inherit the class settings that the module
    // was just asked for, and to precede the close, because it puts more questions to the module.
    addSubObjects(*context, module, *table);
    module.close(table->close);
    return answer;
}

int32_t ct_GetExternalParamL7(CtContext* context, const char* model, uint16_t pdl,
                              const InfoCtLevel7* table) {
    return ct_GetExternalParamL6(context, model, pdl, table);
}

int32_t ct_GetExternalParamL8(CtContext* context, const char* model, uint16_t pdl,
                              const InfoCtLevel8* table) {
    return ct_GetExternalParamL6(context, model, pdl, table);
}

int32_t ct_EfficientMemory(CtContext* context) {
    bool allCopied = true;
    for (uint32_t i = 0; i < kObjectClassCount; ++i) {
        auto& tables = context->conversions[i].tables;
        CtCopyFlags& copies = context->copies[i];
        const bool hasBothSets = noneIsNull(tables);
        for (uint32_t set = 0; set < CT_SET_COUNT; ++set) {
            const size_t size = hasBothSets ? copySize(context->tableTypes[i], set) : 0;
            // With &= a failure does not end the loop. The other tables are still tried, and a
            // later call takes up just those without a flag.
            allCopied &= replaceWithCopy(tables[set], size, copies.tables[set]);
        }
        allCopied &= replaceWithCopy(context->grayCurves[i], CT_GRAY_CURVE_SIZE, copies.grayCurve);
    }
    // After a failure some pointers still lead into the module's memory, so the instance has to
    // stay.
    if (allCopied) releaseInstance(context->instance);
    return allCopied;
}

// A null context counts as released. The loop visits the same tables as ct_EfficientMemory, so a
// kind of table added there needs its freeCopy here.
int32_t ct_ReleaseMemory(CtContext* context) {
    if (!context) return 1;
    for (uint32_t i = 0; i < kObjectClassCount; ++i) {
        CtCopyFlags& copies = context->copies[i];
        for (uint32_t set = 0; set < CT_SET_COUNT; ++set) {
            freeCopy(context->conversions[i].tables[set], copies.tables[set]);
        }
        freeCopy(context->grayCurves[i], copies.grayCurve);
    }
    return 1;
}

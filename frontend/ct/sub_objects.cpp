// Filling the sub-object context, looking sub-objects up, and the driver's questions about objects.
#include "frontend/ct/sub_objects.h"

#include <cstring>

#include "frontend/common/sub_objects.h"
#include "frontend/ct/context.h"

namespace zoepcm::ct {
namespace {

// Builds a second context whose class slots hold the settings of sub-objects, and turns object
// numbers into a context and a slot in it. addSubObjects has to run once the module has filled in
// the main context, because each enabled entry takes over the settings of its base class as they
// are then. shareKernelsWithSubObjects follows when the main context has its kernels. Lookups pick
// an entry from the main context's list and fall back on the object's plain class when there is
// none.
void inheritCommonSettings(CtContext& sub, const CtContext& main) {
    sub.params = main.params;
    sub.grayType = main.grayType;
    sub.hasMmx = main.hasMmx;
    sub.grayColorKernel = main.grayColorKernel;
    sub.grayLineKernel = main.grayLineKernel;
    sub.module = main.module;
    sub.instance = main.instance;
    sub.pureColorType = main.pureColorType;
    std::ranges::copy(main.inkLimits, sub.inkLimits);
    presetMaskingCaches(sub);
}

// Copies the class settings but not the kernels, which shareKernelsWithSubObjects brings later.
// Conversion tables are shared through their pointers, so they must live as long as the
// sub-context uses them.
void inheritClass(CtContext& sub, uint32_t slot, const CtContext& main, uint32_t base) {
    sub.tableTypes[slot] = main.tableTypes[base];
    sub.conversions[slot] = main.conversions[base];
    sub.hqConversions[slot] = main.hqConversions[base];
    sub.blackTypes[slot] = main.blackTypes[base];
    sub.blackTables[slot] = main.blackTables[base];
    sub.finalCurves[slot] = main.finalCurves[base];
    sub.outputBits[slot] = main.outputBits[base];
    std::memcpy(sub.outputCurves[slot], main.outputCurves[base], sizeof(CtOutputCurves));
    std::ranges::copy(main.wideCurves[base], sub.wideCurves[slot]);
    std::ranges::copy(main.boosts[base], sub.boosts[slot]);
}

ThresholdColumn columnOf(const CtContext& context, uint32_t objectClass) {
    const uint16_t flags = context.params.classFlags[objectClass];
    if (flags & CT_CLASS_1200_DPI) return ThresholdColumn::Dpi1200;
    // Reached without the 1200 dpi flag, which therefore wins when both are set. A colour context
    // counts as 600 dpi even without a flag, so the 300 dpi column is left to contexts without
    // colour.
    return (flags & CT_CLASS_600_DPI) || hasColor(context) ? ThresholdColumn::Dpi600
                                                           : ThresholdColumn::Dpi300;
}

const SubObjEntry* winnerFor(const CtContext& context, uint32_t object) {
    return findSubObject(entriesOf(context.subObjects), object, columnOf(context, objectClassOf(object)));
}

std::optional<uint32_t> baseClassOf(const CtContext& context, uint32_t object) {
    if (!namesSubObject(object)) return objectClassOf(object);
    // Looks the entry up by its id alone, whereas winnerFor also goes by a threshold column.
    const SubObjEntry* entry = findSubObjectById(entriesOf(context.subObjects), object);
    if (!entry || entry->baseClass >= kObjectClassCount) return std::nullopt;
    return entry->baseClass;
}

// By mode; bit n stands for class n.
constexpr uint8_t kClassesThatKeepGray[] = {0b011, 0b011, 0b001, 0b000, 0b011,
                                            0b010, 0b100, 0b101, 0b110, 0b111};

}  // namespace

void addSubObjects(CtContext& context, const InfoClient& module, const InfoCtLevel6& slots) {
    HeapOwned<SubObjTable> table = createSubObjects(module.ask(slots.subObjectCount));
    // If either allocation fails, what was made is freed on return and the context goes without
    // sub-objects.
    HeapOwned<CtContext> sub = table ? heapCreate<CtContext>() : nullptr;
    if (!sub) return;

    inheritCommonSettings(*sub, context);
    readSubObjects(module, slots.subObject, *table);
    for (const SubObjEntry& entry : entriesOf(table.get())) {
        if (isEnabled(entry)) inheritClass(*sub, slotOf(entry), context, entry.baseClass);
    }
    // Both are handed over together, at the end, so a context with a list of entries also has a
    // sub-context. The functions below rely on that.
    context.subObjects = table.release();
    context.subContext = sub.release();
}

void shareKernelsWithSubObjects(const CtContext& context) {
    for (const SubObjEntry& entry : entriesOf(context.subObjects)) {
        if (!isEnabled(entry)) continue;
        CtContext& sub = *context.subContext;
        const uint32_t slot = slotOf(entry), base = entry.baseClass;
        // Takes the kernels as they are at this moment, so a later change in the main context
        // needs another call.
        sub.colorKernels[slot] = context.colorKernels[base];
        sub.lineKernels[slot] = context.lineKernels[base];
        sub.hqColorKernels[slot] = context.hqColorKernels[base];
        sub.blackColorKernels[slot] = context.blackColorKernels[base];
        sub.blackLineKernels[slot] = context.blackLineKernels[base];
    }
}

Target resolve(CtContext& context, uint32_t object) {
    const SubObjEntry* winner = namesSubObject(object) ? winnerFor(context, object) : nullptr;
    // An object without a usable entry keeps its plain class in the main context. A disabled entry
    // leads to its base class there, and only an enabled one to its slot in the sub-context.
    if (!winner || winner->baseClass >= kObjectClassCount) return {&context, objectClassOf(object)};
    return isEnabled(*winner) ? Target{context.subContext, slotOf(*winner)}
                              : Target{&context, winner->baseClass};
}

}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

// Overwrites the object number with an index that is valid for the returned context, so the two
// must be used together.
CtContext* SetSubObjParamCT(CtContext* context, uint32_t* object) {
    const SubObjEntry* winner = winnerFor(*context, *object);
    *object = winner ? slotOf(*winner) : objectClassOf(*object);
    return winner ? context->subContext : context;
}

int32_t CT_GetSubObjThreshold(CtContext* context, uint16_t id, uint16_t resolution, uint16_t* threshold) {
    return reportThreshold(entriesOf(context ? context->subObjects : nullptr), id, resolution, threshold);
}

// The answer says whether a class was found, and keepGray whether it keeps gray. Mode 7 is 0b101,
// so class 1 gets 0 and classes 0 and 2 get 1. A mode beyond the table gives 0 but does not change
// the answer.
int32_t CT_GetKeepGray(CtContext* context, uint16_t object, uint16_t mode, uint32_t* keepGray) {
    if (!context || !keepGray) return 0;
    const std::optional<uint32_t> objectClass = baseClassOf(*context, object);
    *keepGray = objectClass && mode < std::size(kClassesThatKeepGray) &&
                (kClassesThatKeepGray[mode] >> *objectClass & 1);
    return objectClass.has_value();
}

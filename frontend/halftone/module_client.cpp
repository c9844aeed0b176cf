// Asking the printer's info module for matrices, diffusion curves and sub-objects.
#include "frontend/halftone/handle.h"

namespace zoepcm::halftone {
namespace {

// Asks the module about one context after another, and applies its answers.
class SettingsReader {
public:
    // A reader serves one read: the last answer and the success flag gather over all contexts and
    // are not reset.
    SettingsReader(HtHandle& handle, const char* model, uint16_t pdl)
        : handle_(handle), module_(handle.instance, model, pdl) {}

    // Level 1 has no start or close step; each class context is simply asked for one matrix. The
    // contexts must all exist, as they are dereferenced untested.
    int32_t read(const InfoHtLevel1& table) {
        for (const auto& context : handle_.contexts) readMatrix(table.dither, *context);
        return result();
    }

    int32_t read(const InfoHtLevel2& table) {
        // Nothing is asked of a module that did not start, and the result is then 0.
        if (!module_.start(table.init, table.release)) return 0;
        for (const auto& context : handle_.contexts) readSettings(table.dither, table.curves, *context);
        // The instance is released only after the last context has been asked.
        releaseInstance(handle_.instance);
        return result();
    }

    int32_t read(const InfoHtLevel3& table) {
        if (!module_.start(table.init, table.release)) return 0;
        for (const auto& context : handle_.contexts) readSettings(table.dither, table.curves, *context);
        // Sub-objects come after the classes and before close, since setting them up asks the
        // module again.
        readSubObjects(table);
        module_.close(table.close);
        return result();
    }

private:
    // The value is that of the latest ask, whichever context it was for. It is 0 when nothing was
    // applied, even if the module did answer.
    int32_t result() const { return anythingSet_ ? static_cast<int32_t>(lastAnswer_) : 0; }

    // Whether there is such a slot and it answered.
    template <typename Slot, typename... Arguments>
    bool ask(Slot slot, Arguments... arguments) {
        // An empty slot leaves the last answer untouched.
        if (!slot) return false;
        lastAnswer_ = module_.ask(slot, arguments...);
        return lastAnswer_ != 0;
    }

    bool apply(const HtDither& description, HtContext& context) {
        const bool applied = ht_SetDitherInfo(&context, &description);
        // One success is enough: later failures do not clear the flag.
        anythingSet_ |= applied;
        return applied;
    }

    void readMatrix(InfoHtGetMatrix slot, HtContext& context) {
        const HtParams& params = context.params;
        // These start at zero, so whatever the module leaves unset has a defined value.
        uint32_t size = 0;
        uint32_t rotation = kNoRotation;
        const uint8_t* thresholds = nullptr;
        if (!ask(slot, static_cast<int16_t>(params.methodFlags), params.firstModuleWord,
                 params.secondModuleWord, &size, &rotation, &thresholds)) {
            return;
        }
        // The bare answer is wrapped as a one-plane square description, so that it goes through
        // the same apply step as the richer levels.
        const HtDither1 square{.kind = 1,
                               .planes = 1,
                               .width = size,
                               .height = size,
                               .bits = context.outputBits(),
                               .rotation = rotation,
                               .thresholds = thresholds};
        apply({.kind1 = square}, context);
    }

    bool readDescription(InfoHtGetDither slot, HtContext& context) {
        const HtParams& params = context.params;
        HtDither description{.kind6 = {}};  // the largest, so that all of it is zero
        // The description is applied only if the module answered; a refusal ends the chain before
        // apply.
        return ask(slot, &description, params.planeFlags, params.methodFlags, params.firstModuleWord,
                   params.secondModuleWord) &&
               apply(description, context);
    }

    void readCurves(InfoHtGetCurves slot, HtContext& context) {
        if (!slot || !context.prepare()) return;
        // The module writes straight into the context's own curves, so the context is prepared
        // before they are handed out.
        uint8_t* curves = context.noiseDiffusion.curves.data();
        if (ask(slot, context.params.planeFlags, context.params.methodFlags, curves)) {
            anythingSet_ = true;
        } else {
            // A module that declines may already have written part of the curves, so the default
            // data is copied over them. This does not count as something set.
            std::ranges::copy(TBIC_Convert_Data_Default, curves);
        }
    }

    // False only for ordered dither that got no matrices.
    bool readSettings(InfoHtGetDither ditherSlot, InfoHtGetCurves curvesSlot, HtContext& context) {
        if (context.skipsDither()) return true;
        // Only here can a refusal make the result false. Diffusion has default curves to fall back
        // on, and other methods ask for nothing.
        if (context.method() == Method::Ordered) return readDescription(ditherSlot, context);
        if (context.method() == Method::NoiseDiffusion) readCurves(curvesSlot, context);
        return true;
    }

    // Each sub-object is set up before the next is asked for: the module tells them apart only by that order.
    void readSubObjects(const InfoHtLevel3& table) {
        // The module gives the count first, and the table is sized by it before any entry is
        // requested.
        handle_.subObjects = createSubObjects<SubObjects>(module_.ask(table.subObjectCount));
        const std::span<SubObject> entries = entriesOf(handle_.subObjects.get());
        auto next = entries.begin();
        for (uint32_t number = 1; number <= entries.size(); ++number) {
            const std::optional<SubObjEntry> answer = askSubObject(module_, table.subObject, number);
            if (!answer) continue;
            // The position advances only for an answer, so filled entries stay together at the
            // front. If numbers 1 and 3 of three answer, they land in entries 0 and 1.
            SubObject& entry = *next++;
            // The context starts out null and stays so for an entry that is not enabled.
            entry = {*answer, nullptr, {}};
            if (isEnabled(entry)) setUpSubObject(table, entry);
        }
    }

    // One that cannot be set up loses its id, so that objects run as their class instead.
    void setUpSubObject(const InfoHtLevel3& table, SubObject& entry) {
        // The sub-object starts from the parameters of its base class, in a context of its own, so
        // its settings do not change the class.
        HeapOwned<HtContext> context = heapCreate<HtContext>(handle_.contexts[entry.baseClass]->params);
        if (context && readSettings(table.dither, table.curves, *context)) {
            // From here the table disposes of the context. On the other branch the local owner
            // frees it.
            entry.context = context.release();
        } else {
            entry.id = 0;
        }
    }

    HtHandle& handle_;
    InfoClient module_;
    uint32_t lastAnswer_ = 0;
    bool anythingSet_ = false;
};

}  // namespace
}  // namespace zoepcm::halftone

using namespace zoepcm;
using namespace zoepcm::halftone;

int32_t ht_GetParamFromInfoFile(HtHandle* handle, const char* model, uint16_t pdl) {
    if (!handle) return 0;
    // The old module goes before its pointer is overwritten. The new one stays in the handle, so
    // ht_GetExternalParam can be called again without loading.
    unloadInfoModule(handle->module, handle->instance);
    handle->module = loadInfoModule(model, pdl);
    return ht_GetExternalParam(handle, model, pdl);
}

int32_t ht_GetExternalParam(HtHandle* handle, const char* model, uint16_t pdl) {
    const InfoOffer offer = askOffer(handle ? handle->module : nullptr, model, pdl, INFO_KIND_HT);
    // The level decides which structure the untyped table is read as, so each case must keep its
    // own cast. Levels other than 1 to 3 change nothing and give 0.
    switch (offer.level) {
    case 1: return ht_GetExternalParamL1(handle, model, pdl, static_cast<const InfoHtLevel1*>(offer.table));
    case 2: return ht_GetExternalParamL2(handle, model, pdl, static_cast<const InfoHtLevel2*>(offer.table));
    case 3: return ht_GetExternalParamL3(handle, model, pdl, static_cast<const InfoHtLevel3*>(offer.table));
    default: return 0;
    }
}

int32_t ht_GetExternalParamL1(HtHandle* handle, const char* model, uint16_t pdl, const InfoHtLevel1* table) {
    // Handle and table are dereferenced without a test here and in the two functions below, so
    // callers must pass both.
    return SettingsReader(*handle, model, pdl).read(*table);
}

int32_t ht_GetExternalParamL2(HtHandle* handle, const char* model, uint16_t pdl, const InfoHtLevel2* table) {
    return SettingsReader(*handle, model, pdl).read(*table);
}

int32_t ht_GetExternalParamL3(HtHandle* handle, const char* model, uint16_t pdl, const InfoHtLevel3* table) {
    return SettingsReader(*handle, model, pdl).read(*table);
}

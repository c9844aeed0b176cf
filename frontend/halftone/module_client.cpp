// Asking the printer's info module for matrices, diffusion curves and sub-objects.
#include "frontend/halftone/handle.h"

namespace zoepcm::halftone {
namespace {

bool askMatrix(const InfoClient& client, InfoHtGetMatrix slot, HtContext& context) {
    const HtParams& params = context.params;
    uint32_t size = 0;
    uint32_t rotation = kNoRotation;
    const uint8_t* thresholds = nullptr;
    if (!client.ask(slot, static_cast<int16_t>(params.methodFlags), params.firstModuleWord,
                    params.secondModuleWord, &size, &rotation, &thresholds)) {
        return false;
    }
    const HtDither1 description{.kind = 1,
                                .planes = 1,
                                .width = size,
                                .height = size,
                                .bits = context.outputBits(),
                                .rotation = rotation,
                                .thresholds = thresholds};
    return ht_SetDitherInfo(&context, &description);
}

bool askDither(const InfoClient& client, InfoHtGetDither slot, HtContext& context) {
    const HtParams& params = context.params;
    HtDither description{.kind6 = {}};  // the largest, so that all of it is zero
    return client.ask(slot, &description, params.planeFlags, params.methodFlags, params.firstModuleWord,
                      params.secondModuleWord) &&
           ht_SetDitherInfo(&context, &description);
}

bool askCurves(const InfoClient& client, InfoHtGetCurves slot, HtContext& context) {
    if (!slot || !context.prepare()) return false;
    uint8_t* curves = context.noiseDiffusion.curves.data();
    if (client.ask(slot, context.params.planeFlags, context.params.methodFlags, curves)) return true;
    std::ranges::copy(TBIC_Convert_Data_Default, curves);
    return false;
}

// Whether the module set the context up; nothing for a method that takes no settings.
template <typename Table>
std::optional<bool> askSettings(const InfoClient& client, const Table& table, HtContext& context) {
    if (context.skipsDither() || context.method() == Method::ErrorDiffusion) return std::nullopt;
    if (context.method() == Method::NoiseDiffusion) return askCurves(client, table.curves, context);
    return askDither(client, table.dither, context);
}

template <typename Table>
bool askForClasses(const InfoClient& client, const Table& table, HtHandle& handle) {
    bool lastAnswer = false;
    for (const auto& context : handle.contexts)
        lastAnswer = askSettings(client, table, *context).value_or(lastAnswer);
    return lastAnswer;
}

// A sub-object that would dither with the built-in matrices is no different from its class, and is dropped.
std::optional<bool> setUpSubObject(const InfoClient& client, const InfoHtLevel3& table, const HtContext& base,
                                   SubObject& entry) {
    HeapOwned<HtContext> context = heapCreate<HtContext>(base.params);
    const std::optional<bool> answer = context ? askSettings(client, table, *context) : std::nullopt;
    if (!context || (answer == false && context->method() == Method::Ordered)) {
        entry.id = 0;
    } else {
        entry.context = context.release();
    }
    return answer;
}

// Each sub-object is set up before the next is asked for: the module tells them apart only by that order.
bool askForSubObjects(const InfoClient& client, const InfoHtLevel3& table, HtHandle& handle,
                      bool lastAnswer) {
    handle.subObjects = createSubObjects<SubObjects>(client.ask(table.subObjectCount));
    const std::span<SubObject> entries = entriesOf(handle.subObjects.get());
    auto next = entries.begin();
    for (uint32_t number = 1; number <= entries.size(); ++number) {
        const std::optional<SubObjEntry> answer = askSubObject(client, table.subObject, number);
        if (!answer) continue;
        SubObject& entry = *next++ = {*answer, nullptr, {}};
        if (!isEnabled(entry)) continue;
        lastAnswer =
            setUpSubObject(client, table, *handle.contexts[entry.baseClass], entry).value_or(lastAnswer);
    }
    return lastAnswer;
}

}  // namespace
}  // namespace zoepcm::halftone

using namespace zoepcm;
using namespace zoepcm::halftone;

int32_t ht_GetParamFromInfoFile(HtHandle* handle, const char* model, uint16_t pdl) {
    if (!handle) return false;
    unloadInfoModule(handle->module, handle->instance);
    handle->module = loadInfoModule(model, pdl);
    return ht_GetExternalParam(handle, model, pdl);
}

int32_t ht_GetExternalParam(HtHandle* handle, const char* model, uint16_t pdl) {
    const InfoOffer offer = askOffer(handle ? handle->module : nullptr, model, pdl, INFO_KIND_HT);
    switch (offer.level) {
    case 1: return ht_GetExternalParamL1(handle, model, pdl, static_cast<const InfoHtLevel1*>(offer.table));
    case 2: return ht_GetExternalParamL2(handle, model, pdl, static_cast<const InfoHtLevel2*>(offer.table));
    case 3: return ht_GetExternalParamL3(handle, model, pdl, static_cast<const InfoHtLevel3*>(offer.table));
    default: return false;
    }
}

int32_t ht_GetExternalParamL1(HtHandle* handle, const char* model, uint16_t pdl, const InfoHtLevel1* table) {
    const InfoClient client(handle->instance, model, pdl);
    bool lastAnswer = false;
    for (const auto& context : handle->contexts) lastAnswer = askMatrix(client, table->dither, *context);
    return lastAnswer;
}

int32_t ht_GetExternalParamL2(HtHandle* handle, const char* model, uint16_t pdl, const InfoHtLevel2* table) {
    const InfoClient client(handle->instance, model, pdl);
    if (!client.start(table->init, table->release)) return false;
    const bool lastAnswer = askForClasses(client, *table, *handle);
    releaseInstance(handle->instance);
    return lastAnswer;
}

int32_t ht_GetExternalParamL3(HtHandle* handle, const char* model, uint16_t pdl, const InfoHtLevel3* table) {
    const InfoClient client(handle->instance, model, pdl);
    if (!client.start(table->init, table->release)) return false;
    const bool lastAnswer = askForSubObjects(client, *table, *handle, askForClasses(client, *table, *handle));
    client.close(table->close);
    return lastAnswer;
}

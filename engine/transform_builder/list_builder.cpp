// From a sequence of mappings to the list of a transform.
#include "engine/transform_builder/list_builder.h"

#include "engine/transform_builder/chain_writer.h"

namespace zoepcm {
namespace {

using Mappings = std::span<Mapping* const>;

// The last word that is not 0 wins: 5, 0, 7, 0 gives 7. The result is 0 when no mapping has one.
uint32_t lastAdaptationWord(Mappings mappings) {
    uint32_t word = 0;
    for (const Mapping* mapping : mappings) {
        if (mapping->adaptationWord != 0) word = mapping->adaptationWord;
    }
    return word;
}

// The next mapping takes this one's RGB input directly.
bool isBypassed(Mappings mappings, size_t index) {
    // With three RGB inputs in a row only the third mapping is written. The last mapping is never
    // bypassed, so the chain gets at least one.
    return index + 1 < mappings.size() && mappings[index]->inputSpace == IC_SPACE_RGB &&
           mappings[index + 1]->inputSpace == IC_SPACE_RGB;
}

Result<OwnedList> build(EngineContext* context, Mappings mappings, XformFlags flags, BlackCurve* black) {
    if (mappings.empty()) return MOX_ERR_NO_XFORM;
    // The null array is tested first, since counting would read from it. An empty sequence has
    // already returned, so front and back exist below.
    if (!mappings.data() || std::ranges::count(mappings, nullptr) != 0) return MOX_ERR_NO_MAPPING;
    OwnedList list = createList(context);
    if (!list) return MOX_ERR_NO_MEMORY;
    // Holds even if the first mapping is bypassed, as its successor takes RGB too.
    list->inSpace = mappings.front()->inputSpace;
    list->adaptationWord = lastAdaptationWord(mappings);

    ChainWriter chain(context, *list, withAdaptationWord(flags, list->adaptationWord),
                      mappings.front()->profile);
    for (size_t i = 0; i < mappings.size(); ++i) {
        if (isBypassed(mappings, i)) continue;
        const bool last = i + 1 == mappings.size();
        // Only the last mapping receives the black curve. On failure the owned list is released
        // together with the tables of its active entries.
        TRY(chain.append(*mappings[i], last ? black : nullptr));
    }
    chain.finish();
    list->lastRole = mappings.back()->role;
    return list;
}

EngineError handOut(Result<OwnedList> built, XformList** list) {
    // Without a place for the result, an earlier error takes precedence over the missing pointer,
    // and a finished list is released with its owner.
    if (!list) return built ? MOX_ERR_PARAMETER : built.error();
    *list = built ? built->release() : nullptr;
    return built.error();
}

}  // namespace

Result<OwnedList> buildList(EngineContext* context, Mappings mappings, XformFlags flags) {
    return build(context, mappings, flags, nullptr);
}

Result<OwnedList> buildBlackList(EngineContext* context, Mappings mappings, XformFlags flags,
                                 BlackCurve black) {
    // The curve is a parameter of this function, so the pointer stays valid for the whole build.
    return build(context, mappings, flags, &black);
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError buildXformList(EngineContext* context, XformList** list, Mapping* const* mappings, uint16_t count,
                           XformFlags flags) {
    if (!context) return handOut(MOX_ERR_NO_CONTEXT, list);
    return handOut(buildList(context, {mappings, count}, flags), list);
}

EngineError buildXformListK(EngineContext* context, XformList** list, Mapping* const* mappings,
                            uint16_t count, XformFlags flags, uint16_t* blackTable, uint16_t blackEntries,
                            uint16_t bytesPerEntry) {
    if (!context) return handOut(MOX_ERR_NO_CONTEXT, list);
    // The caller's table goes into an owning Block only after the context check, so that early
    // return leaves it untouched.
    BlackCurve black = {{context, blackTable, blackEntries}, blackEntries, bytesPerEntry};
    return handOut(buildBlackList(context, {mappings, count}, flags, std::move(black)), list);
}

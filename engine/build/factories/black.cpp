// Factories of the operators that make black ink.
#include <zoepcm/lowlevel/black.h>

#include "base/bytes.h"
#include "engine/build/factories/slot.h"

namespace zoepcm {
namespace {

constexpr Operator<KGenParams> kBlackFromMinimum = {28, MOX_InitKGen_minCMY, MOX_kgenMinCMY, MOX_KillKGen};
// The three removals share their parameters, their init and their kill function, so they differ
// just in the number and the function that does the work.
constexpr Operator<BgucrParams> kRemovalByTables = {16, MOX_InitBgucr, MOX_bgucrLut, MOX_KillBgucr};
constexpr Operator<BgucrParams> kRemovalByBlack = {17, MOX_InitBgucr, MOX_bgucrKRemoval, MOX_KillBgucr};
constexpr Operator<BgucrParams> kRemovalByMinimum = {18, MOX_InitBgucr, MOX_bgucrMin, MOX_KillBgucr};
constexpr Operator<BlackParams> kBlackFromLightness = {58, MOX_InitBlack, MOX_lab2black, MOX_KillBlack};

// The three kinds have the same block, so only the entry around it tells them apart.
const Operator<BgucrParams>& removalOperator(const void* block) {
    // Steps back from the block to the start of the entry that holds it. The block must therefore
    // lie inside an XformListEntry; for a copy of the block alone, this would read unrelated
    // memory.
    const uint8_t* entry = static_cast<const uint8_t*>(block) - offsetof(XformListEntry, block);
    switch (loadUnaligned<uint32_t>(entry + offsetof(XformListEntry, kind))) {
    case MOX_ENTRY_UCR_BLACK: return kRemovalByBlack;
    case MOX_ENTRY_UCR_MINIMUM: return kRemovalByMinimum;
    default: return kRemovalByTables;
    }
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError createKGenModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                            XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    const auto& entry = *static_cast<const KGenerationEntry*>(block);
    // A block with a non-zero reserved field is refused before the slot is filled.
    if (entry.reserved != 0) return MOX_ERR_CONFIGURATION;
    const KGenParams params = {entry.inBits, entry.outBits};
    return place.fill(kBlackFromMinimum, &params);
}

EngineError createBgUcrModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                             XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    // The names refer to the entry's own tables and are bound by position, cyan first and black
    // last. They are passed on twice: within the parameters and again after them.
    auto& [cyan, magenta, yellow, black] = static_cast<UcrEntry*>(block)->tables;
    const BgucrParams params = {cyan, magenta, yellow, black};
    // `block` has to be the pointer that came in, since removalOperator finds the kind at a fixed
    // distance before it.
    return place.fill(removalOperator(block), &params, cyan, magenta, yellow, black);
}

EngineError createBlackModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                             XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    const auto& entry = *static_cast<const BlackEntry*>(block);
    // The seven values are matched to BlackParams by position, so the order here and the order of
    // its fields must change together.
    const BlackParams params = {entry.inBits,  entry.outBits,  entry.inChannels, entry.outChannels,
                                entry.inSpace, entry.outSpace, entry.mode};
    return place.fill(kBlackFromLightness, &params);
}

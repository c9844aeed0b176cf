// Factories of the operators that make black ink.
#include "engine/transform_builder/factories/removal.h"

#include <zoepcm/lowlevel/black.h>

#include <algorithm>

#include "engine/transform_builder/factories/slot.h"

namespace zoepcm {
namespace {

constexpr Operator<KGenParams> kBlackFromMinimum = {28, MOX_InitKGen_minCMY, MOX_kgenMinCMY, MOX_KillKGen};
// The three removals share their parameters, their init and their kill functions, and differ in
// their number and in the function that does the work.
constexpr Operator<BgucrParams> kRemovalByTables = {16, MOX_InitBgucr, MOX_bgucrLut, MOX_KillBgucr};
constexpr Operator<BgucrParams> kRemovalByBlack = {17, MOX_InitBgucr, MOX_bgucrKRemoval, MOX_KillBgucr};
constexpr Operator<BgucrParams> kRemovalByMinimum = {18, MOX_InitBgucr, MOX_bgucrMin, MOX_KillBgucr};
constexpr Operator<BlackParams> kBlackFromLightness = {58, MOX_InitBlack, MOX_lab2black, MOX_KillBlack};

// Picks the operator by the kind of the list entry; null stands for a kind that is no removal.
const Operator<BgucrParams>* removalOperator(uint32_t kind) {
    switch (kind) {
    case MOX_ENTRY_UCR_TABLES: return &kRemovalByTables;
    case MOX_ENTRY_UCR_BLACK: return &kRemovalByBlack;
    case MOX_ENTRY_UCR_MINIMUM: return &kRemovalByMinimum;
    default: return nullptr;
    }
}

// Once the slot is known to be free.
EngineError fillRemoval(const Slot& place, const Operator<BgucrParams>& oper, UcrEntry& entry) {
    // Bound by reference, so `fill` is handed the entry's own pointers and not those of a copy.
    // The names follow the order of the array, which must have exactly four elements for this to
    // compile.
    auto& [cyan, magenta, yellow, black] = entry.tables;
    const BgucrParams params = {cyan, magenta, yellow, black};
    return place.fill(oper, &params, cyan, magenta, yellow, black);
}

}  // namespace

EngineError createRemovalModel(uint32_t kind, EngineContext* context, void* block, uint32_t* slot,
                               Xform* xform, XformFlags flags) {
    // An unknown kind is reported before the slot is looked at. The tables are not checked for
    // null, because two of the three kinds have none.
    const Operator<BgucrParams>* oper = removalOperator(kind);
    if (!oper) return MOX_ERR_NOT_SUPPORTED;
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    return fillRemoval(place, *oper, *static_cast<UcrEntry*>(block));
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError createKGenModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                            XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    // Comes before the block is read, so an occupied slot is reported ahead of a bad entry.
    TRY(place.checkFreeForCodes());
    const auto& entry = *static_cast<const KGenerationEntry*>(block);
    if (entry.reserved != 0) return MOX_ERR_CONFIGURATION;
    const KGenParams params = {entry.inBits, entry.outBits};
    return place.fill(kBlackFromMinimum, &params);
}

EngineError createBgUcrModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                             XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    // The two removals without tables have the same block, and only a list knows which of them it holds.
    auto& entry = *static_cast<UcrEntry*>(block);
    // One table is enough: an entry with only the black one passes, and only four nulls are
    // refused. An entry without tables could mean either of the other two removals, and this call
    // is not told the kind, so it serves the table removal alone. createRemovalModel gets the kind
    // and can serve all three.
    if (std::ranges::all_of(entry.tables, [](const uint8_t* table) { return table == nullptr; })) {
        return MOX_ERR_MISSING_ARGUMENT;
    }
    return fillRemoval(place, kRemovalByTables, entry);
}

EngineError createBlackModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                             XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    const auto& entry = *static_cast<const BlackEntry*>(block);
    // Filled by position, so the order must match the members of BlackParams: precisions,
    // channels, spaces, then the mode. Swapping an in and out pair of one type would still
    // compile.
    const BlackParams params = {entry.inBits,  entry.outBits,  entry.inChannels, entry.outChannels,
                                entry.inSpace, entry.outSpace, entry.mode};
    return place.fill(kBlackFromLightness, &params);
}

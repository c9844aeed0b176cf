// Making the black channel of a CMYK pixel, and taking colour out from under it.
#include <zoepcm/lowlevel/black.h>

#include "operators/pixel_loop.h"

namespace zoepcm::operators {
namespace {

constexpr unsigned kBlackSlot = 3;

// The pixel routines that go with these records ignore their state. The record is what Init hands
// out, and the matching Kill must name the same type.
template <typename Params>
Result<Owned<Params>> keepRecord(EngineContext* context, const Params& params) {
    return createState<Params>(context, params);
}

// The colours arrive in slots 1 to 3 and move down one place. Slot 3 holds the third colour until
// the copy is done, so black is written last: 7, 10, 20, 30 becomes 10, 20, 30, 10.
void appendMinimumAsBlack(uint16_t* slots) {
    std::copy_n(slots + 1, 3, slots);
    slots[kBlackSlot] = std::min({slots[0], slots[1], slots[2]});
}

// Slot 1 is read before the fill clears it; what slots 0 and 2 held is dropped.
void lightnessToBlack(uint16_t* slots) {
    slots[kBlackSlot] = slots[1];
    std::fill_n(slots, 3, 0);
}

// With codes up to 32767 the difference fits the signed 16 bits, and an ink smaller than the
// amount ends at 0: 100 less 130 is -30, stored as 0.
void removeColor(uint16_t& slot, int amount) {
    slot = static_cast<uint16_t>(std::max<int>(static_cast<int16_t>(slot - amount), 0));
}

void removeBlack(uint16_t* slots) {
    for (unsigned ink = 0; ink < 3; ++ink) removeColor(slots[ink], slots[kBlackSlot]);
}

// The minimum is fixed before any ink changes, and the black slot is left alone: inks 50, 30, 40
// become 20, 0, 10.
void removeMinimum(uint16_t* slots) {
    const auto at = [&](unsigned ink) { return static_cast<int16_t>(slots[ink]); };
    const int minimum = std::min({at(0), at(1), at(2)});
    for (unsigned ink = 0; ink < 3; ++ink) removeColor(slots[ink], minimum);
}

// By slot: three removal tables, then black generation.
using BlackTables = std::array<Owned<uint8_t>, kNarrowSlots>;

// The state is created first, so a failure there returns before any table is taken over. Null
// tables are accepted here and refused by removeByTables.
Result<Owned<BlackTables>> adoptTables(EngineContext* context, const BgucrParams& params) {
    TRY_ASSIGN(auto tables, createState<BlackTables>(context));
    *tables = {own(context, params.cyanRemoval), own(context, params.magentaRemoval),
               own(context, params.yellowRemoval), own(context, params.blackGeneration)};
    return tables;
}

EngineError removeByTables(const BlackTables& tables, uint16_t* pixels, size_t count) {
    // Checked before the loop, so a missing table leaves the pixels untouched.
    if (std::ranges::any_of(tables, std::logical_not())) return MOX_ERR_MISSING_ARGUMENT;
    forEachPixel(pixels, count, [&](uint16_t* slots) {
        // Black beyond the tables uses their last entry. All four lookups use this incoming black,
        // not the one that replaces it below.
        const int black = std::min<int>(slots[kBlackSlot], MOX_BGUCR_ENTRIES - 1);
        for (unsigned ink = 0; ink < 3; ++ink) removeColor(slots[ink], tables[ink].get()[black]);
        slots[kBlackSlot] = tables[kBlackSlot].get()[black];
    });
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitKGen_minCMY(EngineContext* context, const KGenParams* params, void** state) {
    return initOperator(context, params, state, keepRecord<KGenParams>);
}

EngineError MOX_kgenMinCMY(EngineContext* context, void* pixels, void* /*state*/, uint16_t count) {
    return runStateless<appendMinimumAsBlack>(context, pixels, count);
}

EngineError MOX_KillKGen(EngineContext* context, void* state) {
    return killOperator<KGenParams>(context, state);
}

EngineError MOX_InitBgucr(EngineContext* context, const BgucrParams* params, void** state) {
    return initOperator(context, params, state, adoptTables);
}

EngineError MOX_bgucrLut(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<BlackTables>(context, pixels, state, count, removeByTables);
}

EngineError MOX_bgucrKRemoval(EngineContext* context, void* pixels, void* /*state*/, uint16_t count) {
    return runStateless<removeBlack>(context, pixels, count);
}

EngineError MOX_bgucrMin(EngineContext* context, void* pixels, void* /*state*/, uint16_t count) {
    return runStateless<removeMinimum>(context, pixels, count);
}

EngineError MOX_KillBgucr(EngineContext* context, void* state) {
    return killOperator<BlackTables>(context, state);
}

EngineError MOX_InitBlack(EngineContext* context, const BlackParams* params, void** state) {
    return initOperator(context, params, state, keepRecord<BlackParams>);
}

EngineError MOX_lab2black(EngineContext* context, void* pixels, void* /*state*/, uint16_t count) {
    return runStateless<lightnessToBlack>(context, pixels, count);
}

EngineError MOX_KillBlack(EngineContext* context, void* state) {
    return killOperator<BlackParams>(context, state);
}

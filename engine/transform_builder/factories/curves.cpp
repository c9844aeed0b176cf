// Factories of the operators that send each channel through a curve.
#include <zoepcm/lowlevel/curves.h>
#include <zoepcm/lowlevel/float_operators.h>

#include "engine/transform_builder/factories/slot.h"

namespace zoepcm {
namespace {

// Members of a family share their Init and Kill.
struct Member {
    // Ids follow no rule from the channel count, so each row spells its own out; Slot::fill stores
    // it in the transform beside the run function.
    XformOperId id;
    XformOperRun run;
};
using Family = Member[kFamilySize];

// Rows must keep the order that memberFor indexes: one channel at 0, three at 1, ten at 8, and no
// row for two. A misplaced row would run an operator made for another channel count.
constexpr Family kLookups = {
    {33, MOX_2B1DUpdt},  {34, MOX_2B3DUpdt},  {35, MOX_2B4DUpdt},  {131, MOX_2B5DUpdt},  {132, MOX_2B6DUpdt},
    {133, MOX_2B7DUpdt}, {134, MOX_2B8DUpdt}, {135, MOX_2B9DUpdt}, {136, MOX_2B10DUpdt},
};

constexpr Family kTwoPrecisionLookups = {
    {36, MOX_2B1DUpdt16Prec},  {37, MOX_2B3DUpdt16Prec},  {38, MOX_2B4DUpdt16Prec},
    {143, MOX_2B5DUpdt16Prec}, {144, MOX_2B6DUpdt16Prec}, {145, MOX_2B7DUpdt16Prec},
    {146, MOX_2B8DUpdt16Prec}, {147, MOX_2B9DUpdt16Prec}, {148, MOX_2B10DUpdt16Prec},
};

constexpr Family kFloatLookups = {
    {9, MOX_Float2B1DUpdt},   {10, MOX_Float2B3DUpdt},  {11, MOX_Float2B4DUpdt},
    {137, MOX_Float2B5DUpdt}, {138, MOX_Float2B6DUpdt}, {139, MOX_Float2B7DUpdt},
    {140, MOX_Float2B8DUpdt}, {141, MOX_Float2B9DUpdt}, {142, MOX_Float2B10DUpdt},
};

constexpr Operator<GammaParams> kFloatGamma = {4, MOX_InitFloatGamma, MOX_FloatGamma, MOX_KillFloatGamma};
constexpr Operator<UpdtParams> kFudge = {3, MOX_InitUpdt, MOX_busFudge, MOX_KillUpdt};

template <typename Params, typename... Tables>
EngineError fillMember(const Slot& slot, const Family& family, decltype(Operator<Params>::init) init,
                       XformOperKill kill, const Params& params, Tables*&... tables) {
    // This has to precede the lookup: memberFor would turn 2 channels into index 0, the
    // one-channel member, and 0 channels into an index far outside the family.
    if (!hasMember(params.channels)) return MOX_ERR_NOT_SUPPORTED;
    const Member& member = family[memberFor(params.channels)];
    return slot.fill(Operator<Params>{member.id, init, member.run, kill}, &params, tables...);
}

UpdtParams lookupParams(const CurveEntry& curves) {
    return {static_cast<uint16_t*>(curves.table), curves.channels, curves.inBits};
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError createGammaModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                             XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFree());
    const auto& gamma = *static_cast<const GammaParams*>(block);
    // A floating-point request with an unsupported channel count falls through to fillMember,
    // which refuses it before an Init runs.
    if (place.wantsFloats() && hasMember(gamma.channels)) return place.fill(kFloatGamma, &gamma);
    // Only the Init is particular to gamma. The runs and the Kill are those of the lookups, so the
    // state it builds must be one that they can read and free.
    return fillMember(place, kLookups, MOX_InitGamma, MOX_KillUpdt, gamma);
}

EngineError createUpdtModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                            XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFree());
    auto& curves = *static_cast<CurveEntry*>(block);
    // The record takes its copy of the pointer now, because fill clears curves.table once Init
    // succeeds. If Init fails, the pointer stays in the block.
    const UpdtParams params = lookupParams(curves);
    if (place.wantsFloats()) {
        return fillMember(place, kFloatLookups, MOX_InitFloatUpdt, MOX_KillFloatUpdt, params, curves.table);
    }
    return fillMember(place, kLookups, MOX_InitUpdt, MOX_KillUpdt, params, curves.table);
}

EngineError createUpdt16PrecModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                                  XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    auto& curves = *static_cast<CurveEntry*>(block);
    // Equal widths need no separate output precision: 8 in and 8 out go to the plain lookups, 8 in
    // and 16 out stay here. Floats are already refused, so the call ends in the integer family.
    if (curves.inBits == curves.outBits) return createUpdtModel(context, block, slot, xform, flags);
    const Updt16PrecParams params = {static_cast<uint16_t*>(curves.table), curves.channels, curves.inBits,
                                     curves.outBits};
    return fillMember(place, kTwoPrecisionLookups, MOX_InitUpdt16Prec, MOX_KillUpdt16Prec, params,
                      curves.table);
}

EngineError createFUDGEModel(EngineContext* context, void* block, uint32_t* slot, Xform* xform,
                             XformFlags flags) {
    const Slot place = {context, slot, xform, flags};
    TRY(place.checkFreeForCodes());
    auto& curves = *static_cast<CurveEntry*>(block);
    // The operator has a single run function and no family to choose from, so other counts are
    // turned away here with the table still in the block.
    if (curves.channels != 3) return MOX_ERR_NOT_SUPPORTED;
    const UpdtParams params = lookupParams(curves);
    return place.fill(kFudge, &params, curves.table);
}

// The list for neutral pixels. They take the ordinary way to the printer's inks, then back through the
// printer's profile to the lightness that those inks give, and from there to as much black ink alone as gives
// the same.
#include <zoepcm/match.h>

#include <algorithm>
#include <array>

#include "engine/transform_builder/creation/creation.h"
#include "engine/transform_builder/list_builder.h"
#include "engine/transform_builder/mapping.h"

namespace zoepcm {
namespace {

constexpr uint16_t kInkLevels = 256;
constexpr uint16_t kInkStep = UINT16_MAX / (kInkLevels - 1);
constexpr size_t kBlackChannel = 3;

// The printer's mappings from inks and to inks. In a black list the second stands for the black step.
using RoundTrip = std::array<Mapping*, 2>;

// The lightness of each amount of black ink. Given no curve, the black step passes the lightness on as it is,
// in the black channel.
Result<BlackCurve> measureBlackInk(EngineContext* context, const RoundTrip& printer, XformFlags flags) {
    flags &= ~(kFoldFlags | XFORM_FLOAT);
    TRY_ASSIGN(const OwnedList list, buildBlackList(context, printer, flags, {}));
    TRY(prepareList(context, *list, printer, flags));
    TRY_ASSIGN(const OwnedXform toLightness, assembleXform(context, *list, flags));

    std::array<Color, kInkLevels> ramp = {};
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i].value[kBlackChannel] = i * kInkStep;
    TRY(MOX_MatchColors(context, toLightness.get(), ramp.data(), ramp.data(), ramp.size()));

    Block<uint16_t> table = allocateForOverwrite<uint16_t>(context, kInkLevels);
    if (!table) return MOX_ERR_NO_MEMORY;
    std::ranges::transform(ramp, table.begin(),
                           [](const Color& color) { return color.value[kBlackChannel]; });
    return BlackCurve{std::move(table), kInkLevels};
}

}  // namespace

Result<OwnedList> prepareNeutralList(EngineContext* context, Mappings mappings, XformFlags& flags) {
    ProfileRecord* profile = mappings.back()->profile;
    TRY_ASSIGN(const Owned<Mapping> fromInks,
               makeMapping(context, profile, MOX_ROLE_INPUT, MOX_INTENT_RELATIVE));
    TRY_ASSIGN(const Owned<Mapping> toInks,
               makeMapping(context, profile, MOX_ROLE_OUTPUT, MOX_INTENT_RELATIVE));
    const RoundTrip printer = {fromInks.get(), toInks.get()};
    TRY_ASSIGN(BlackCurve curve, measureBlackInk(context, printer, flags));

    const Block<Mapping*> chain = allocate<Mapping*>(context, mappings.size() + printer.size());
    if (!chain) return MOX_ERR_NO_MEMORY;
    std::ranges::copy(printer, std::ranges::copy(mappings, chain.begin()).out);
    TRY_ASSIGN(OwnedList list, buildBlackList(context, chain.span(), flags, std::move(curve)));
    TRY(prepareList(context, *list, chain.span(), flags));
    return list;
}

}  // namespace zoepcm

// The bypass: a printer profile whose tables were made for one RGB device names that device and its gamma,
// and then takes the device's codes directly, with no way through XYZ.
#include "engine/transform_builder/passes/bypass.h"

#include <zoepcm/lowlevel/list_passes.h>
#include <zoepcm/lowlevel/tables.h>
#include <zoepcm/private_tags.h>

#include <optional>

#include "engine/transform_builder/passes/step.h"
#include "profile/readers/source.h"

namespace zoepcm {
namespace {

// The work has two stages, joined by fields of the mapping. First bypassNamedSource compares a
// source with the device that the destination names, or bypassAnySource looks at the destination
// alone, and setBypass records the outcome as a switch and a gamma. Later bypassElimination reads
// those fields and has replaceXyzInput take the XYZ matrix off the front of the built list. The
// list's curves must be rebuilt before that, since looksLinear reads them as 16-bit entries
// indexed by inBits.
constexpr uint32_t kFirstBypassVersion = 0x01060001;
constexpr uint32_t kGammaOne = 0x10000;

// The private information of a mapping from XYZ, if it names a device.
Result<std::optional<PrivateInfo>> bypassOffer(EngineContext* context, const Mapping& mapping) {
    if (mapping.inputSpace != IC_SPACE_XYZ) return std::optional<PrivateInfo>();
    // A failed read ends the creation rather than quietly building a transform without the bypass.
    TRY_ASSIGN(const std::optional<PrivateInfo> info, profile::readPrivateInfo(context, mapping.profile));
    const bool complete = info && info->bypassModel && info->bypassGamma && info->bypassManufacturer;
    return complete && info->formatVersion >= kFirstBypassVersion ? info : std::nullopt;
}

// With no offer just the switch is cleared, and the gamma and input space stay as they were. With
// one, the mapping declares RGB input from then on.
bool setBypass(Mapping& mapping, const std::optional<PrivateInfo>& offer) {
    mapping.bypassSwitch = offer.has_value();
    if (!offer) return false;
    mapping.bypassGamma = offer->bypassGamma;
    mapping.inputSpace = IC_SPACE_RGB;
    return true;
}

// The test of isLinear, on a table that has been rebuilt to 16-bit entries.
bool looksLinear(const CurveEntry& curves) {
    constexpr size_t kSamples = 16;
    const std::span<const uint16_t> values = curveValues(curves);
    const size_t entries = size_t{1} << curves.inBits;
    // Reads the last entry of each sixteenth: 8 input bits give a stride of 16 and the entries 15,
    // 31 and so on to 255. Below 16 entries the quotient is 0, which would wrap the start index
    // and check nothing, hence the minimum of 1.
    const size_t stride = std::max<size_t>(entries / kSamples, 1);
    for (size_t start = 0; start < values.size(); start += entries) {
        if (values[start] != 0) return false;
        for (size_t i = stride - 1; i < entries; i += stride) {
            // An entry must equal its own index, so a straight ramp passes only if its output
            // codes have the scale of its input codes.
            if (values[start + i] != i) return false;
        }
    }
    return true;
}

EngineError setGamma(EngineContext* context, CurveEntry& curves, uint32_t gamma) {
    uint16_t* table = nullptr;
    TRY(gen1DLUTGamma(context, curves.inBits, curves.outBits, curves.channels, gamma, &table));
    // The old table goes only once the new one exists, so a failed build leaves the curves with a
    // valid table.
    dispose(context, curves.table);
    curves.table = table;
    return MOX_OK;
}

// The slot before the grid is free: at the least the matrix has just left it.
EngineError insertGamma(EngineContext* context, XformList& list, const Step& grid, uint32_t gamma) {
    const bool precise = grid.is(MOX_ENTRY_GRID_PREC);
    XformListEntry entry = blankEntry(precise ? MOX_ENTRY_CURVES_PREC : MOX_ENTRY_CURVES);
    CurveEntry& curves = entry.block.curves;
    curves.inBits = kNormalBits;
    curves.outBits = precise ? kHighBits : kNormalBits;
    curves.channels = grid.grid().inputs;
    TRY(setGamma(context, curves, gamma));
    list.entries[grid.index() - 1] = entry;
    list.active[grid.index() - 1] = MOX_ALL_ONES;
    return MOX_OK;
}

EngineError replaceXyzInput(EngineContext* context, XformList& list, uint32_t gamma) {
    const Step matrix = Steps(list).first();
    if (!matrix.is(MOX_ENTRY_MATRIX)) return MOX_ERR_LAYOUT;
    // An error returned after this point leaves the list without its matrix.
    matrix.switchOff(context);

    const Step step = matrix.next();
    if (step.isGrid()) return insertGamma(context, list, step, gamma);
    if (step.is(MOX_ENTRY_CURVES_PREC)) {
        step.curves().inBits = kNormalBits;
        step.curves().outBits = kHighBits;
        // These curves are rebuilt whatever they held, and with gamma one instead of the device's.
        // Both bit counts are set first because setGamma builds the table from them.
        return setGamma(context, step.curves(), kGammaOne);
    }
    if (!step.is(MOX_ENTRY_CURVES)) return MOX_ERR_LAYOUT;
    if (looksLinear(step.curves())) return setGamma(context, step.curves(), gamma);
    // Curves that are not straight undo the device's gamma, so the two cancel.
    step.switchOff(context);
    return MOX_OK;
}

}  // namespace

Result<bool> bypassNamedSource(EngineContext* context, Mapping** mappings, uint32_t& count) {
    if (count != 2 || !mappings[0] || !mappings[1]) return false;
    Mapping& source = *mappings[0];
    Mapping& destination = *mappings[1];
    TRY_ASSIGN(const ProfileHeader device, profile::readHeader(context, source.profile));
    if (source.inputSpace != IC_SPACE_RGB || source.outputSpace != IC_SPACE_XYZ) {
        source.bypassSwitch = 0;
        return false;
    }

    TRY_ASSIGN(std::optional<PrivateInfo> offer, bypassOffer(context, destination));
    if (offer && (offer->bypassModel != device.model || offer->bypassManufacturer != device.manufacturer)) {
        offer.reset();
    }
    if (!setBypass(destination, offer)) return false;

    // The source reference is dead after this; what was needed of it is in device. The destination
    // moves to the first slot and the second becomes null, so the mapping has one owner in the
    // array.
    MOX_DisposeMapping(context, mappings[0]);
    mappings[0] = std::exchange(mappings[1], nullptr);
    count = 1;
    return true;
}

// Any complete offer is taken, as there is no device to compare. Other kinds of mapping and older
// private versions are turned down before the profile is read, and their switch is cleared.
Result<bool> bypassAnySource(EngineContext* context, Mapping& destination) {
    const bool hasTables = destination.kind == MOX_MAPPING_TABLE || destination.kind == MOX_MAPPING_SEQUENCE;
    if (!hasTables || destination.privateVersion < kFirstBypassVersion) return setBypass(destination, {});
    TRY_ASSIGN(const std::optional<PrivateInfo> offer, bypassOffer(context, destination));
    return setBypass(destination, offer);
}

}  // namespace zoepcm

using namespace zoepcm;

uint32_t bypassAdjustment(EngineContext* context, Mapping** mappings, uint32_t* count) {
    return context && mappings && count && bypassNamedSource(context, mappings, *count).valueOr(false);
}

uint32_t bypassAdjustmentForNULLSrc(EngineContext* context, Mapping* destination) {
    return context && destination && bypassAnySource(context, *destination).valueOr(false);
}

EngineError bypassElimination(EngineContext* context, XformList* list, Mapping* const* mappings,
                              uint16_t count, XformFlags flags) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    // A successful bypassNamedSource leaves one mapping, so a longer array has no bypass to carry
    // out.
    if (count > 1 || (flags & XFORM_HQ)) return MOX_OK;
    if (!mappings || !mappings[0]) return MOX_ERR_MISSING_ARGUMENT;
    if (!mappings[0]->bypassSwitch) return MOX_OK;
    TRY(checkList(context, list));
    return replaceXyzInput(context, *list, mappings[0]->bypassGamma);
}

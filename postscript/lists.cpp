// Choosing between procedures and a table, and building the list for either.
#include "postscript/lists.h"

#include <zoepcm/lowlevel/list_passes.h>
#include <zoepcm/lowlevel/postscript_generators.h>
#include <zoepcm/private_tags.h>

#include <cmath>

#include "engine/transform_builder/chain_writer.h"
#include "engine/transform_builder/mapping.h"
#include "profile/readers/source.h"

namespace zoepcm::postscript {
namespace {

constexpr uint32_t kFirstFormatWithOptions = 0x01050000;

XformFlags optionsOf(const PrivateInfo& info, const Mapping& mapping) {
    const auto& byIntent = mapping.role == MOX_ROLE_INPUT ? info.options.toConnection : info.options.toDevice;
    const uint32_t index = mapping.intent - MOX_INTENT_PERCEPTUAL;
    if (info.formatVersion < kFirstFormatWithOptions || index >= std::size(byIntent)) return 0;
    return (byIntent[index] & MOX_OPTION_HQ ? XFORM_HQ : 0) |
           (byIntent[index] & MOX_OPTION_FINE_GRID ? XFORM_FINE_GRID : 0);
}

// Whether the way from this white to D50 is no more than a matrix.
bool adaptsByMatrix(const Viewing& viewing) {
    constexpr double kNearWhite = 3.0;  // over X, Y and Z together
    double distance = 0;
    for (size_t c = 0; c < kD50White.size(); ++c)
        distance += std::abs(double{viewing.white[c]} - kD50White[c]);
    switch (viewing.conditions.method) {
    case MOX_ADAPT_NONE: return distance < kNearWhite;
    case MOX_ADAPT_VON_KRIES:
    case MOX_ADAPT_BRADFORD: return true;
    // In any mode but 0, CIE 1994 acts between equal whites too, whenever the luminances differ.
    case MOX_ADAPT_CIE1994: return distance < kNearWhite && viewing.conditions.mode == 0;
    default: return false;
    }
}

// A profile that says nothing about adaptation is judged by its own white too.
EngineError chooseForMatrix(EngineContext* context, const Mapping& mapping, bool hasPrivateInfo,
                            ProfileList& choice) {
    const bool adaptationAsked = (choice.flags & XFORM_FORCE_CAT) != 0;
    if (!adaptationAsked && hasPrivateInfo) return MOX_OK;
    choice.flags |= XFORM_FORCE_CAT;
    TRY_ASSIGN(const JointSide side,
               readJointSide(context, mapping.profile, IC_SPACE_XYZ, mapping.kind, choice.flags));
    if (adaptsByMatrix(side.viewing)) return MOX_OK;
    choice.needsTable = true;
    // Its colorants are adapted to D50 already. Undoing that and adapting again by CIE 1994, which is not
    // the model that its maker used, would paint sRGB's blue as (0, 59, 254).
    choice.keepsStoredAdaptation = !adaptationAsked;
    return MOX_OK;
}

EngineError choosePath(EngineContext* context, const Mapping& mapping, ProfileList& choice) {
    // A failed read ends the query: text made without the block's options would depend on whether memory
    // ran out.
    TRY_ASSIGN(const std::optional<PrivateInfo> info, profile::readPrivateInfo(context, mapping.profile));
    if (info) choice.flags |= optionsOf(*info, mapping);
    const bool meetsXyz =
        (mapping.role == MOX_ROLE_INPUT ? mapping.outputSpace : mapping.inputSpace) == IC_SPACE_XYZ;
    if (mapping.kind == MOX_MAPPING_GRAY) return meetsXyz ? MOX_OK : MOX_ERR_CONFIGURATION;

    choice.flags = withAdaptationWord(choice.flags, mapping.adaptationWord);
    switch (mapping.kind) {
    case MOX_MAPPING_SEQUENCE: choice.isSequence = true; return MOX_OK;
    case MOX_MAPPING_MATRIX:
        if (meetsXyz) return chooseForMatrix(context, mapping, info.has_value(), choice);
        [[fallthrough]];
    case MOX_MAPPING_TABLE: choice.needsTable = true; return MOX_OK;
    default: return MOX_ERR_DIRECTION;
    }
}

// An end of the list that no profile stands behind. With space 0 the list ends where its mappings do.
JointSide fixedEnd(ICSignature space, const float* white) {
    if (space == 0) return {};
    const CAMInfo noConditions{};
    return {space, MOX_MAPPING_MATRIX, viewingAt(white, &noConditions)};
}

uint32_t adaptationWordOf(XformFlags flags) {
    return flags & XFORM_FORCE_CAT ? MOX_ADAPTATION_FORCE : MOX_ADAPTATION_CANCEL;
}

// `from` moves on to the output side of the last mapping.
Result<OwnedList> buildJoinedList(EngineContext* context, std::span<Mapping* const> mappings,
                                  XformFlags flags, JointSide& from, const JointSide& to) {
    OwnedList list = createList(context);
    if (!list) return MOX_ERR_NO_MEMORY;
    list->inSpace = from.space != 0 ? from.space : mappings.front()->inputSpace;

    ChainWriter chain(context, *list, flags, mappings.front()->profile, MatrixUse::PostScript, from);
    for (Mapping* mapping : mappings) {
        if (mapping->kind == MOX_MAPPING_MATRIX_GAMUT) return MOX_ERR_NOT_SUPPORTED;
        TRY(chain.append(*mapping, nullptr));
    }
    from = chain.end();
    if (to.space != 0) TRY(chain.joinTo(to));
    chain.finish();
    list->lastRole = mappings.back()->role;
    return list;
}

}  // namespace

Result<ProfileList> makeProfileList(EngineContext* context, ProfileRecord* profile, uint16_t intent,
                                    Direction direction, ProfileList start) {
    const bool fromDevice = direction == Direction::ColorSpace;
    TRY_ASSIGN(const Owned<Mapping> mapping,
               makeMapping(context, profile, fromDevice ? MOX_ROLE_INPUT : MOX_ROLE_OUTPUT, intent));
    ProfileList result = std::move(start);
    TRY(choosePath(context, *mapping, result));

    const JointSide connection = fixedEnd(result.sampled() ? IC_SPACE_LAB : IC_SPACE_XYZ, kD50White.data());
    JointSide from = fromDevice ? JointSide{} : connection;
    const JointSide to = fromDevice ? connection : JointSide{};
    const XformFlags mapperFlags = result.flags & ~(result.keepsStoredAdaptation ? XFORM_FORCE_CAT : 0);
    TRY_ASSIGN(result.list, buildJoinedList(context, std::array{mapping.get()}, mapperFlags, from, to));
    result.list->adaptationWord = adaptationWordOf(result.flags);

    // A procedure holds 256 samples of 8 bits, whatever the profile prefers.
    if (!result.sampled()) result.flags &= ~XFORM_HQ;
    TRY(adjustHQXformList(context, result.list.get(), &result.flags));
    TRY(optimizeXformList(context, result.list.get(), result.flags));
    TRY(adjustPrecXformList(context, result.list.get()));
    return result;
}

}  // namespace zoepcm::postscript

using namespace zoepcm;
using namespace zoepcm::postscript;

EngineError createPS2XformList(EngineContext* context, ProfileRecord* profile, uint16_t intent,
                               XformList** list, uint32_t direction, uint32_t* isSequence, uint32_t* isTable,
                               XformFlags* flags) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!list || !isSequence || !isTable || !flags) return MOX_ERR_PARAMETER;
    TRY_ASSIGN(ProfileList made,
               makeProfileList(context, profile, intent, directionOf(direction == MOX_PS_COLOR_SPACE),
                               {*flags, *isSequence != 0, *isTable != 0}));
    if (made.isSequence) *isSequence = MOX_ALL_ONES;
    if (made.needsTable) *isTable = MOX_ALL_ONES;
    *flags = made.flags;
    *list = made.list.release();
    return MOX_OK;
}

EngineError buildPS2XformList(EngineContext* context, XformList** list, Mapping* const* mappings,
                              uint16_t count, XformFlags flags, float* inWhite, const float* outWhite,
                              ICSignature inSpace, ICSignature outSpace) {
    if (list) *list = nullptr;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!list || !inWhite || (outSpace != 0 && !outWhite)) return MOX_ERR_PARAMETER;
    if (!mappings || count == 0 || std::count(mappings, mappings + count, nullptr) != 0)
        return MOX_ERR_NO_MAPPING;

    JointSide from = fixedEnd(inSpace, inWhite);
    TRY_ASSIGN(OwnedList built,
               buildJoinedList(context, {mappings, count}, flags, from, fixedEnd(outSpace, outWhite)));
    built->adaptationWord = adaptationWordOf(flags);
    std::ranges::copy(from.viewing.white, inWhite);
    *list = built.release();
    return MOX_OK;
}

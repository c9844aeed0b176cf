// Making a mapping: what a profile offers for a role and an intent.
#include "engine/transform_builder/mapping.h"

#include "base/abi.h"
#include "profile/readers/selection.h"
#include "profile/readers/source.h"

static_assert(sizeof(Mapping) == zoepcm::perTarget(64, 72));

namespace zoepcm {
namespace {

constexpr uint32_t kFirstVersionWithAdaptation = 0x01010000;
constexpr uint32_t kLastVersionWithOneAdaptation = 0x01040000;

// The sequence of this id takes the RGB of a bypassed source.
constexpr uint32_t kRgbInputSequence = 1;

uint32_t kindFor(uint32_t model) {
    switch (model) {
    case MOX_MODEL_MATRIX: return MOX_MAPPING_MATRIX;
    case MOX_MODEL_GRAY: return MOX_MAPPING_GRAY;
    case MOX_MODEL_MATRIX_GAMUT: return MOX_MAPPING_MATRIX_GAMUT;
    default: return MOX_MAPPING_TABLE;
    }
}

EngineError chooseTable(EngineContext* context, Mapping& mapping) {
    uint32_t isSequence = 0;
    uint32_t reserved = 0;
    uint32_t model = 0;
    TRY(getProfileSubClass(context, mapping.profile, &mapping.subclass, mapping.role, mapping.intent,
                           &mapping.tableSelector, &isSequence, &reserved, &reserved, &model));
    mapping.kind = isSequence != 0 ? MOX_MAPPING_SEQUENCE : kindFor(model);
    mapping.sequenceId = isSequence != 0 ? mapping.tableSelector : 0;

    // The mappers treat MOX_ROLE_OWN as the input role, but a printer's own direction is its output.
    if (profile::resolveRole(mapping.role, mapping.subclass) == MOX_ROLE_OUTPUT) {
        mapping.role = MOX_ROLE_OUTPUT;
    }
    return MOX_OK;
}

// A preview has the connection space on both sides.
void setConnectionSpace(Mapping& mapping, ICSignature space) {
    const bool output = profile::isOutputRole(mapping.role);
    if (output || mapping.role == MOX_ROLE_PREVIEW) mapping.inputSpace = space;
    if (!output) mapping.outputSpace = space;
}

// The spaces come before the table, so that a profile of a class that serves no role says so first. A
// printer's own direction is its output; one whose space has no subclass fails when its table is chosen.
EngineError chooseSpaces(EngineContext* context, Mapping& mapping) {
    TRY_ASSIGN(const ProfileHeader header, profile::readHeader(context, mapping.profile));
    const bool printer = header.profileClass == IC_CLASS_OUTPUT;
    const uint32_t role = mapping.role != MOX_ROLE_OWN ? mapping.role
                          : printer                    ? MOX_ROLE_OUTPUT
                                                       : MOX_ROLE_INPUT;
    TRY_ASSIGN(const profile::Spaces spaces, profile::spacesFor(header, role));
    mapping.inputSpace = spaces.input;
    mapping.outputSpace = spaces.output;
    return MOX_OK;
}

// Colorants are in XYZ, whatever the header calls the connection space.
void takeColorantSpace(Mapping& mapping) {
    if (mapping.tableSelector == 0 && !hasTag(*mapping.profile, IC_TAG_GRAY_TRC)) {
        setConnectionSpace(mapping, IC_SPACE_XYZ);
    }
}

EngineError takeSequenceSpace(EngineContext* context, Mapping& mapping) {
    if (mapping.kind != MOX_MAPPING_SEQUENCE) return MOX_OK;
    PrivateSequenceInfo sequence;
    TRY(MOX_GetPrivateSequenceInfo(context, mapping.profile, mapping.sequenceId, &sequence));
    if (mapping.subclass != MOX_SUBCLASS_LINK) setConnectionSpace(mapping, sequence.colorSpace);
    if (mapping.sequenceId == kRgbInputSequence) mapping.inputSpace = IC_SPACE_RGB;
    return MOX_OK;
}

// Choosing the table has checked the intent against the private information.
EngineError takePrivateWords(EngineContext* context, Mapping& mapping) {
    TRY_ASSIGN(const std::optional<PrivateInfo> info, profile::readPrivateInfo(context, mapping.profile));
    mapping.privateMode = info ? info->tableMode : MOX_TABLE_MODE_PLAIN;
    mapping.privateVersion = info ? info->formatVersion : 0;
    if (mapping.privateVersion >= kFirstVersionWithAdaptation) {
        const bool byIntent = mapping.privateVersion > kLastVersionWithOneAdaptation;
        mapping.adaptationWord = info->adaptation[byIntent ? mapping.intent - 1 : 0];
    }
    return MOX_OK;
}

}  // namespace

Result<Owned<Mapping>> makeMapping(EngineContext* context, ProfileRecord* profile, uint32_t role,
                                   uint16_t intent) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!profile) return MOX_ERR_INVALID_PROFILE;
    Owned<Mapping> mapping = create<Mapping>(context);
    if (!mapping) return MOX_ERR_NO_MEMORY;
    mapping->role = role;
    mapping->intent = intent == MOX_INTENT_ABSOLUTE ? MOX_INTENT_RELATIVE : intent;
    mapping->profile = profile;
    TRY(chooseSpaces(context, *mapping));
    TRY(chooseTable(context, *mapping));
    takeColorantSpace(*mapping);
    TRY(takePrivateWords(context, *mapping));
    TRY(takeSequenceSpace(context, *mapping));
    return mapping;
}

TagSelector selectorOf(const Mapping& mapping) {
    return {.role = mapping.role,
            .intent = mapping.intent,
            .tableSelector = mapping.tableSelector,
            .kind = mapping.kind,
            .bypassSwitch = mapping.bypassSwitch,
            .bypassGamma = mapping.bypassGamma,
            .privateVersion = mapping.privateVersion};
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_GetMappingFromProfile(EngineContext* context, ProfileRecord* profile, uint32_t role,
                                      uint16_t intent, Mapping** mapping) {
    if (!mapping) return context ? MOX_ERR_PARAMETER : MOX_ERR_NO_CONTEXT;
    *mapping = nullptr;
    TRY_ASSIGN(Owned<Mapping> made, makeMapping(context, profile, role, intent));
    *mapping = made.release();
    return MOX_OK;
}

EngineError MOX_DisposeMapping(EngineContext* context, Mapping* mapping) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    dispose(context, mapping);
    return MOX_OK;
}

EngineError MOXGetMappingFromProfile(ProfileRecord* profile, uint32_t role, uint16_t intent,
                                     Mapping** mapping) {
    return MOX_GetMappingFromProfile(mox_GlobalContext, profile, role, intent, mapping);
}

EngineError MOXDisposeMapping(Mapping* mapping) {
    return MOX_DisposeMapping(mox_GlobalContext, mapping);
}

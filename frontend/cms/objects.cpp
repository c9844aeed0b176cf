// Setting an object class up from the driver's record.
#include "frontend/cms/objects.h"

#include <zoepcm/lowlevel/cms_steps.h>

#include <cstring>

#include "base/abi.h"
#include "frontend/cms/profile_files.h"

// The checked sizes and offsets hold the driver's record in place: a member that moves stops the
// build.
static_assert(sizeof(CmObjParam) == 56 && sizeof(CmViewing) == 56 && sizeof(CmDevMode) == 3500);
static_assert(offsetof(CmObjParam, first.sourceName) == 18 && offsetof(CmObjParam, second.sourceName) == 40);
static_assert(offsetof(CmViewing, luminance) == 12 && offsetof(CmViewing, extraStep) == 20);
static_assert(offsetof(CmDevMode, layout) == 170 && offsetof(CmDevMode, replacementNames) == 180 &&
              offsetof(CmDevMode, viewing) == 3300);
static_assert(offsetof(CmObject, as.match.source) == zoepcm::perTarget(12, 20) &&
              sizeof(CmObject) == zoepcm::perTarget(724, 744));

namespace zoepcm::cms {
namespace {

// Indexed by the record's method. Methods 4 and 5 repeat the intents of 0 and 2.
constexpr uint16_t kIntentOfMethod[] = {MOX_INTENT_PERCEPTUAL, MOX_INTENT_RELATIVE,   MOX_INTENT_SATURATION,
                                        MOX_INTENT_ABSOLUTE,   MOX_INTENT_PERCEPTUAL, MOX_INTENT_SATURATION};

void declareClient(CmMatchSettings& match, uint32_t mode, uint32_t version) {
    match.source.mode = match.destination.mode = mode;
    match.source.clientVersion = match.destination.clientVersion = version;
}

// As yet without profiles.
CmMatchSettings matchSettings(uint8_t method, uint16_t layout) {
    CmMatchSettings match{};
    // A method past the table counts as 0, so 6 or 200 gives the perceptual intent.
    match.intent = kIntentOfMethod[method < std::size(kIntentOfMethod) ? method : 0];
    match.source.version = match.destination.version = MOX_DESCRIPTOR_VERSION;
    match.source.type = match.destination.type = MOX_PROFILE_BLOCK;
    // For records of the first layout, mode and client version stay 0 from the initialisation
    // above.
    if (layout != CM_RECORDS_FIRST) declareClient(match, MOX_OPEN_READ, kLaterClientVersion);
    return match;
}

// Whether the mode selector overrules the record, in which case the object is set up.
bool applyPass(CmObject& object, uint16_t pass, bool inColor) {
    // An unchanged class in colour goes to the engine without profiles, marked by passes. In
    // monochrome it gets the identity curve instead.
    if (pass == CM_PASS_UNCHANGED && inColor) {
        object.kind = CM_KIND_ENGINE;
        object.as.match = {};
        object.passes = true;
        return true;
    }
    // An unmatched class in monochrome is not overruled: false sends it through the ordinary setup
    // from its record.
    const bool unmatched = pass == CM_PASS_UNCHANGED || (pass == CM_PASS_UNMATCHED && inColor);
    if (unmatched) useCurve(object, identityCurve());
    return unmatched;
}

}  // namespace

ObjectChoices choicesOf(const CmObjParam& record, uint16_t layout) {
    const auto read = [](const auto& fields) {
        return ObjectChoices{fields.kind, fields.method, fields.gammaIndex, fields.sourceName};
    };
    return layout == CM_RECORDS_FIRST ? read(record.first) : read(record.second);
}

void leaveModuleKindsToEngine(CmDevMode& devMode) {
    for (CmObjParam& record : devMode.objects) {
        // Only the kind in the layout in use is changed; the other set of fields in the record
        // stays as it is.
        uint8_t& kind = devMode.layout == CM_RECORDS_FIRST ? record.first.kind : record.second.kind;
        if (kind == CM_KIND_MODULE) kind = CM_KIND_ENGINE;
    }
}

uint16_t passOf(const CmState& state, uint32_t objectClass) {
    // With this selector, classes other than 2 are unmatched, while class 2 falls through to
    // CM_PASS_NONE and follows its record.
    if (state.modeSelector == CM_MATCH_CLASS_2 && objectClass != 2) return CM_PASS_UNMATCHED;
    if (state.modeSelector == CM_PASS_CLASS_0 && objectClass == 0) return CM_PASS_UNCHANGED;
    return CM_PASS_NONE;
}

void useCurve(CmObject& object, const uint8_t* table) {
    object.kind = CM_KIND_CURVE;
    // Replaces all curve settings and frees nothing, so it is meant for an object that does not
    // yet own a table or a cache. The table is borrowed and must outlive the object.
    object.as.curve = {.table = table, .ownsTable = false, .deviceTable = nullptr, .cache = nullptr};
}

}  // namespace zoepcm::cms

using namespace zoepcm::cms;

void set_1obj2(CmObject* object, const CmObjParam* record, const wchar_t* sourceDirectory,
               const wchar_t* destinationDirectory, uint16_t layout, const CmState* state, uint16_t pass,
               const wchar_t* replacementName) {
    const ObjectChoices choices = choicesOf(*record, layout);
    // Cleared before applyPass, which may set passes again.
    object->prepared = object->passes = false;
    object->sourceView = object->destinationView = nullptr;

    if (applyPass(*object, pass, state->outputType != CM_OUTPUT_MONOCHROME)) {
        // Records of the first layout leave givenKind untouched when the pass overrules them.
        if (layout == CM_RECORDS_SECOND) object->givenKind = choices.kind;
        return;
    }
    object->kind = object->givenKind = choices.kind;
    // useCurve sets kind to CM_KIND_CURVE, so from here on only givenKind tells what the record
    // asked for.
    if (!isMatched(*object)) return useCurve(*object, Gamm[validGammaIndex(choices.gammaIndex)]);

    object->as.match = matchSettings(choices.method, layout);
    copySource(*object, sourcePath(sourceDirectory, choices.sourceName, replacementName));
    // A default only: an info module that names a destination replaces it later.
    copyDestination(*object, defaultDestinationPath(destinationDirectory, *state));
}

void set_1obj(CmObject* object, const CmObjParam* record, const wchar_t* sourceDirectory,
              const wchar_t* destinationDirectory, uint16_t layout, const CmState* state, uint16_t pass) {
    set_1obj2(object, record, sourceDirectory, destinationDirectory, layout, state, pass, nullptr);
    // Takes back the mode and client version that matchSettings declares for the later record
    // layouts. Objects that need no transform are skipped.
    if (needsXform(*object)) declareClient(object->as.match, 0, 0);
}

void ConvertDevMode(CmDevMode* destination, const CmDevMode* source) {
    if (!destination || !source) return;
    // Copies up to spare and leaves the rest of the destination as it was. memmove lets source and
    // destination be the same record, which is then converted in place.
    std::memmove(destination, source, offsetof(CmDevMode, spare));
    leaveModuleKindsToEngine(*destination);
}

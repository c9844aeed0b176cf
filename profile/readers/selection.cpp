// The rules by which a profile's class, tags and private information decide how it plays a role.
#include "profile/readers/selection.h"

#include "profile/readers/colorants.h"
#include "profile/readers/curves.h"
#include "profile/readers/source.h"

// Sorts a profile into a subclass by its class and colour space, then picks the private sequence,
// the ICC tag or the gray or matrix model that serves a role and intent. getProfileSubClass runs
// the whole path: it passes a Request to choose, which fills a Choice through chooseTable and, if
// no table is found, chooseWithoutTable. A private sequence goes before a tag, and a tag before a
// model. getSignature enters at chooseTable, so it neither resolves roles nor falls back to a
// model. A Choice may be partly filled when an error comes back.
static_assert(sizeof(TagSelector) == 28);

namespace zoepcm::profile {
namespace {

constexpr uint32_t kPrivateIntents = 3;        // private information has no words for the absolute intent
constexpr ICSignature kStemBits = 0xFFFFFF00;  // of a table's tag: all but the intent's digit

struct Choice {
    uint32_t table = 0;  // a tag or a sequence
    bool isSequence = false;
    uint32_t model = 0;
};

// choose and chooseOneWay take this by value because they rewrite role or intentIndex for the
// steps below them. intentIndex counts from 0, and info is borrowed from the caller.
struct Request {
    EngineContext* context;
    ProfileRecord* profile;
    const PrivateInfo* info;  // null if the profile has none
    uint32_t role;
    uint32_t intentIndex;
};

bool isMulticolor(ICSignature space) {
    return std::ranges::count(std::array{IC_SPACE_5CLR, IC_SPACE_6CLR, IC_SPACE_7CLR, IC_SPACE_8CLR,
                                         IC_SPACE_9CLR, IC_SPACE_10CLR},
                              space) != 0;
}

// An "nCLR" space is sound but not supported; any other does not belong to the class.
EngineError refuseSpace(ICSignature space) {
    constexpr ICSignature kColorCountBits = IC_SIGNATURE(0, 'C', 'L', 'R');
    // '3CLR' passes the test and gives MOX_ERR_CONFIGURATION; 'Lab ' does not and gives
    // MOX_ERR_INVALID_PROFILE.
    return (space & kColorCountBits) == kColorCountBits ? MOX_ERR_CONFIGURATION : MOX_ERR_INVALID_PROFILE;
}

Result<uint32_t> inputSubclass(ICSignature space) {
    if (space == IC_SPACE_GRAY) return MOX_SUBCLASS_GRAY_INPUT;
    if (space == IC_SPACE_RGB) return MOX_SUBCLASS_RGB_INPUT;
    if (space == IC_SPACE_CMYK) return MOX_SUBCLASS_CMYK_INPUT;
    if (isMulticolor(space)) return MOX_SUBCLASS_MULTICOLOR_INPUT;
    return refuseSpace(space);
}

Result<uint32_t> displaySubclass(ICSignature space) {
    if (space == IC_SPACE_GRAY) return MOX_SUBCLASS_GRAY_DISPLAY;
    if (space == IC_SPACE_RGB) return MOX_SUBCLASS_RGB_DISPLAY;
    return refuseSpace(space);
}

Result<uint32_t> printerSubclass(ICSignature space) {
    if (space == IC_SPACE_GRAY) return MOX_SUBCLASS_GRAY_PRINTER;
    if (space == IC_SPACE_RGB || space == IC_SPACE_CMY || space == IC_SPACE_CMYK || isMulticolor(space)) {
        return MOX_SUBCLASS_COLOR_PRINTER;
    }
    return refuseSpace(space);
}

ICSignature intentTag(uint32_t role, uint32_t intentIndex) {
    if (role == MOX_ROLE_GAMUT_CHECK) return IC_TAG_GAMUT;
    // Index 1 for the output role turns 'B2A0' into 'B2A1'. The cast keeps an index that is out of
    // range from spilling into the three stem letters.
    return (baseTag(role) & kStemBits) | static_cast<uint8_t>('0' + intentIndex);
}

// 0 where an ICC tag serves.
uint32_t sequenceFor(const Request& request) {
    // With private information, intentIndex must already be below kPrivateIntents, as it indexes
    // the arrays below; choose and getSignature both check that first.
    if (!request.info) return 0;
    switch (request.role) {
    case MOX_ROLE_OUTPUT: return request.info->sequenceIds.toDevice[request.intentIndex];
    case MOX_ROLE_PREVIEW: return request.info->sequenceIds.preview[request.intentIndex];
    case MOX_ROLE_GAMUT_CHECK: return request.info->sequenceIds.gamut;
    default: return request.info->sequenceIds.toConnection[request.intentIndex];
    }
}

enum class Fallback { None, Perceptual };

EngineError chooseTable(const Request& request, Fallback fallback, Choice& choice) {
    if (const uint32_t sequence = sequenceFor(request)) {
        // The sequence is taken on the word of the private information, without looking whether it
        // exists.
        choice = {sequence, true, MOX_MODEL_TABLE};
        return MOX_OK;
    }
    ICSignature tag = intentTag(request.role, request.intentIndex);
    if (fallback == Fallback::None) {
        TRY(probeTag(request.context, request.profile, tag));
    } else {
        // On failure the macro returns before choice is assigned, so a model that the caller set
        // beforehand survives.
        TRY_ASSIGN(tag, findTableTag(request.context, request.profile, request.role, request.intentIndex));
    }
    choice = {tag, false, MOX_MODEL_TABLE};
    return MOX_OK;
}

bool playsOneWay(uint32_t subclass, uint32_t role) {
    if (subclass == MOX_SUBCLASS_LINK) return role == MOX_ROLE_OWN || role == MOX_ROLE_INPUT;
    // Of the named roles this leaves an abstract profile MOX_ROLE_OWN and MOX_ROLE_PREVIEW.
    return role != MOX_ROLE_INPUT && !isOutputRole(role);
}

// A link or abstract profile has tables in one direction only, which it files as those of the input role.
EngineError chooseOneWay(Request request, uint32_t subclass, Choice& choice) {
    if (!playsOneWay(subclass, request.role)) return MOX_ERR_DIRECTION;
    // Must follow the check above, which judges the role that was asked for. From here on the
    // lookups use the toConnection sequences and the 'A2B' tags.
    request.role = MOX_ROLE_INPUT;
    // The perceptual intent's sequence goes before any tag.
    if (request.info && sequenceFor(request) == 0 && request.info->sequenceIds.toConnection[0] != 0) {
        // With toConnection = {7, 0, 0} and index 2, sequence 7 is chosen even if the profile has
        // an 'A2B2' tag.
        request.intentIndex = 0;
    }
    return chooseTable(request, Fallback::Perceptual, choice);
}

// How the subclass works where it has no table.
uint32_t basicModel(uint32_t subclass) {
    switch (subclass) {
    case MOX_SUBCLASS_GRAY_INPUT:
    case MOX_SUBCLASS_GRAY_DISPLAY:
    case MOX_SUBCLASS_GRAY_PRINTER: return MOX_MODEL_GRAY;
    case MOX_SUBCLASS_RGB_INPUT:
    case MOX_SUBCLASS_RGB_DISPLAY: return MOX_MODEL_MATRIX;
    // Here this means that there is no other way: chooseWithoutTable then reports the table as
    // missing.
    default: return MOX_MODEL_TABLE;
    }
}

EngineError chooseWithoutTable(const Request& request, uint32_t model, Choice& choice) {
    const bool gamutCheck = request.role == MOX_ROLE_GAMUT_CHECK;
    if (request.role == MOX_ROLE_PREVIEW) {
        // The model is reported along with the error, so the caller still learns how the profile
        // works in other roles.
        choice.model = model;
        return MOX_ERR_NO_PREVIEW;
    }
    if (model == MOX_MODEL_MATRIX) {
        // Probed before the model is set: a profile that lacks a curve or colorant leaves
        // choice.model at 0.
        TRY(checkRGBMatrixModel(request.context, request.profile));
        choice.model = gamutCheck ? MOX_MODEL_MATRIX_GAMUT : model;
        return MOX_OK;
    }
    // A gray profile has no substitute for a gamut table, whereas a matrix profile gets a model of
    // its own for that check.
    if (model != MOX_MODEL_GRAY || gamutCheck) return MOX_ERR_TAG_NOT_FOUND;
    TRY(probeTag(request.context, request.profile, IC_TAG_GRAY_TRC));
    choice.model = model;
    return MOX_OK;
}

EngineError choose(Request request, uint32_t subclass, Choice& choice) {
    // Comes before everything that reads a sequence. It also stops the index that wrapped round
    // from an intent of 0.
    if (request.info && request.intentIndex >= kPrivateIntents) return MOX_ERR_PARAMETER;
    if (subclass == MOX_SUBCLASS_LINK || subclass == MOX_SUBCLASS_ABSTRACT) {
        return chooseOneWay(request, subclass, choice);
    }
    if (request.role < MOX_ROLE_OWN || request.role > MOX_ROLE_GAMUT_CHECK) return MOX_ERR_PARAMETER;
    // Needed before the table search, where an unresolved MOX_ROLE_OWN would count as the input
    // role, even for a printer.
    request.role = resolveRole(request.role, subclass);

    // A colour printer can only be a table, and no other intent's table stands in for a missing one.
    const bool colorPrinter = subclass == MOX_SUBCLASS_COLOR_PRINTER;
    // Set ahead of the search, so that the table model is reported even if the printer's table is
    // missing.
    if (colorPrinter) choice.model = MOX_MODEL_TABLE;
    const EngineError error =
        chooseTable(request, colorPrinter ? Fallback::None : Fallback::Perceptual, choice);
    // Only an absent tag leads on to the basic model. Any other error is returned as it is, or a
    // passing failure to read could change the colours. An RGB display profile without 'A2B0' thus
    // ends with the matrix model, if its curves and colorants are there.
    return error == MOX_ERR_TAG_NOT_FOUND ? chooseWithoutTable(request, basicModel(subclass), choice) : error;
}

void handOut(const Choice& choice, uint32_t* table, uint32_t* isSequence) {
    *table = choice.table;
    *isSequence = choice.isSequence ? MOX_ALL_ONES : 0;
}

}  // namespace

Result<uint32_t> subclassOf(const ProfileHeader& header) {
    switch (header.profileClass) {
    case IC_CLASS_INPUT: return inputSubclass(header.dataSpace);
    case IC_CLASS_DISPLAY: return displaySubclass(header.dataSpace);
    case IC_CLASS_OUTPUT: return printerSubclass(header.dataSpace);
    // For this class and the two below it the data space is not examined, so an unusual one is not
    // refused here.
    case IC_CLASS_COLOR_SPACE: return MOX_SUBCLASS_COLOR_SPACE;
    case IC_CLASS_LINK: return MOX_SUBCLASS_LINK;
    case IC_CLASS_ABSTRACT: return MOX_SUBCLASS_ABSTRACT;
    case IC_CLASS_NAMED_COLOR: return MOX_ERR_CONFIGURATION;
    default: return MOX_ERR_UNKNOWN_CLASS;
    }
}

Result<Spaces> spacesFor(const ProfileHeader& header, uint32_t role) {
    const Spaces forward = {header.dataSpace, header.connectionSpace};
    const Spaces backward = {header.connectionSpace, header.dataSpace};
    // Comes before the switch because such a profile runs one way: the role makes no difference to
    // its spaces.
    if (header.profileClass == IC_CLASS_LINK || header.profileClass == IC_CLASS_ABSTRACT) return forward;
    if (header.profileClass == IC_CLASS_NAMED_COLOR) return MOX_ERR_CONFIGURATION;
    switch (role) {
    case MOX_ROLE_INPUT: return forward;
    case MOX_ROLE_OUTPUT: return backward;
    // A preview starts and ends in the connection space, so the device's space does not appear.
    case MOX_ROLE_PREVIEW: return Spaces{header.connectionSpace, header.connectionSpace};
    case MOX_ROLE_GAMUT_CHECK: return Spaces{header.connectionSpace, IC_SPACE_GAMUT};
    default: return header.profileClass == IC_CLASS_COLOR_SPACE ? backward : forward;
    }
}

uint32_t resolveRole(uint32_t role, uint32_t subclass) {
    if (role != MOX_ROLE_OWN) return role;
    const bool printer = subclass == MOX_SUBCLASS_GRAY_PRINTER || subclass == MOX_SUBCLASS_COLOR_PRINTER;
    // Neither result is MOX_ROLE_OWN, so resolving a role twice does no harm.
    return printer ? MOX_ROLE_OUTPUT : MOX_ROLE_INPUT;
}

ICSignature baseTag(uint32_t role) {
    switch (role) {
    case MOX_ROLE_OUTPUT: return IC_TAG_B2A0;
    case MOX_ROLE_PREVIEW: return IC_TAG_PREVIEW0;
    case MOX_ROLE_GAMUT_CHECK: return IC_TAG_GAMUT;
    default: return IC_TAG_A2B0;
    }
}

bool isToConnectionTag(ICSignature tag) {
    // The last character is not checked: 'A2B0' and 'A2B2' match, and so would 'A2B9'.
    return (tag & kStemBits) == (IC_TAG_A2B0 & kStemBits);
}

Result<ICSignature> findTableTag(EngineContext* context, ProfileRecord* profile, uint32_t role,
                                 uint32_t intentIndex) {
    ICSignature tag = intentTag(role, intentIndex);
    // For output and index 2, a missing 'B2A2' is replaced by 'B2A0'. Any other error keeps the
    // first tag, and the probe below returns that error instead of hiding it behind the fallback.
    if (probeTag(context, profile, tag) == MOX_ERR_TAG_NOT_FOUND) tag = baseTag(role);
    TRY(probeTag(context, profile, tag));
    return tag;
}

}  // namespace zoepcm::profile

using namespace zoepcm;
using namespace zoepcm::profile;

EngineError getSubClass(const ProfileHeader* header, uint32_t* subclass) {
    TRY_ASSIGN(*subclass, subclassOf(*header));
    return MOX_OK;
}

EngineError getProfileSubClass(EngineContext* context, ProfileRecord* profile, uint32_t* subclass,
                               uint32_t role, uint32_t intent, uint32_t* choice, uint32_t* isSequence,
                               uint32_t* reservedA, uint32_t* reservedB, uint32_t* model) {
    *choice = *isSequence = *reservedA = *reservedB = *model = 0;
    TRY_ASSIGN(const ProfileHeader header, readHeader(context, profile));
    TRY_ASSIGN(const std::optional<PrivateInfo> info, readPrivateInfo(context, profile));
    TRY_ASSIGN(*subclass, subclassOf(header));

    Choice chosen;
    const EngineError result =
        choose({context, profile, info ? &*info : nullptr, role, intent - 1}, *subclass, chosen);
    // Done before the result is returned, since choose may fail and still have set the model, as
    // it does with MOX_ERR_NO_PREVIEW.
    handOut(chosen, choice, isSequence);
    *model = chosen.model;
    return result;
}

EngineError getSignature(EngineContext* context, ProfileRecord* profile, const PrivateInfo* info,
                         uint32_t role, uint32_t intentIndex, uint32_t* choice, uint32_t* isSequence) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (info && intentIndex >= kPrivateIntents) return MOX_ERR_PARAMETER;
    Choice chosen;
    // Unlike choose, this lets the perceptual table stand in for any profile, colour printers
    // included. The outputs stay untouched on failure.
    TRY(chooseTable({context, profile, info, role, intentIndex}, Fallback::Perceptual, chosen));
    handOut(chosen, choice, isSequence);
    return MOX_OK;
}

EngineError GetProfileFormatVersion(EngineContext* context, ProfileRecord* profile, uint32_t* version) {
    *version = 0;
    TRY_ASSIGN(const std::optional<PrivateInfo> info, readPrivateInfo(context, profile));
    if (!info) return MOX_ERR_TAG_NOT_FOUND;
    *version = info->formatVersion;
    return MOX_OK;
}

EngineError checkRGBMatrixModel(EngineContext* context, ProfileRecord* profile) {
    // The first failing probe ends the check, so its error is the one reported; curves are probed
    // before colorants.
    for (const ICSignature tag : kToneCurveTags) TRY(probeTag(context, profile, tag));
    for (const ICSignature tag : kColorantTags) TRY(probeTag(context, profile, tag));
    return MOX_OK;
}

EngineError getProfileSpace(EngineContext* context, ProfileRecord* profile, uint32_t role,
                            ICSignature* inputSpace, ICSignature* outputSpace) {
    TRY_ASSIGN(const ProfileHeader header, readHeader(context, profile));
    // The role goes in unresolved, so spacesFor itself decides what MOX_ROLE_OWN means here.
    TRY_ASSIGN(const Spaces spaces, spacesFor(header, role));
    *inputSpace = spaces.input;
    *outputSpace = spaces.output;
    return MOX_OK;
}

// From a sequence of mappings to a list: each mapping's own entries, with a joint in front of them.
#include "engine/build/joints/joint.h"
#include "engine/build/mappers/mappers.h"

namespace zoepcm {
namespace {

using Mappings = std::span<Mapping* const>;

// The last word that is not 0 wins, so a mapping without one never cancels an earlier choice:
// FORCE, 0, CANCEL gives CANCEL. The result is 0 when no mapping has a word.
uint32_t lastAdaptationWord(Mappings mappings) {
    uint32_t word = 0;
    for (const Mapping* mapping : mappings) {
        if (mapping->adaptationWord != 0) word = mapping->adaptationWord;
    }
    return word;
}

// FORCE sets the flag and CANCEL clears it. Any other word, 0 included, leaves the caller's choice
// alone.
XformFlags withAdaptationWord(XformFlags flags, uint32_t word) {
    if (word == MOX_ADAPTATION_FORCE) return flags | XFORM_FORCE_CAT;
    return word == MOX_ADAPTATION_CANCEL ? flags & ~XFORM_FORCE_CAT : flags;
}

// The next mapping takes this one's RGB input directly.
bool isBypassed(Mappings mappings, size_t index) {
    // The last mapping has no successor and so is never skipped. With the inputs RGB, RGB, Lab,
    // only the first is.
    return index + 1 < mappings.size() && mappings[index]->inputSpace == IC_SPACE_RGB &&
           mappings[index + 1]->inputSpace == IC_SPACE_RGB;
}

// A link is used backwards when what arrives matches its output and not its input: an RGB to Lab
// link reached by Lab becomes Lab to RGB. The change is made in the caller's mapping and stays
// there after the build.
void turnLinkToFit(Mapping& mapping, ICSignature arriving) {
    if (mapping.subclass != MOX_SUBCLASS_LINK) return;
    if (mapping.inputSpace == arriving || mapping.outputSpace != arriving) return;
    std::swap(mapping.inputSpace, mapping.outputSpace);
    // The same link word names either a sequence or a table, and the flag decides which. The kind
    // has to change with it, because appendOwnEntries picks the mapper by kind.
    if (mapping.linkSequenceFlag != 0) {
        mapping.kind = MOX_MAPPING_SEQUENCE;
        mapping.sequenceId = mapping.linkTableSelector;
    } else {
        mapping.kind = MOX_MAPPING_TABLE;
        mapping.tableSelector = mapping.linkTableSelector;
    }
}

class ChainWriter {
public:
    ChainWriter(EngineContext* context, XformList& list, XformFlags flags, ProfileRecord* firstProfile)
        : context_(context), out_(context, list.entries, 0), flags_(flags), previousProfile_(firstProfile) {}

    // With `black`, a mapping that is joined to the one before it becomes the step from Lab to black ink.
    EngineError append(Mapping& mapping, BlackCurve* black) {
        // Turning comes first, since the joint, the mapper and the new end all read the spaces and
        // kind that it may change.
        turnLinkToFit(mapping, end_.space);
        // An input mapping starts afresh, and the first mapping has nothing in front of it, so
        // neither gets a joint. Such a mapping also ignores `black` and writes its own entries.
        const bool joined = mapping.role != MOX_ROLE_INPUT && end_.space != 0;
        if (joined && black) {
            TRY(join(mapping, IC_SPACE_LAB));
            TRY(mapBlack(out_, mapping.role, mapping.inputSpace, mapping.outputSpace, std::move(*black)));
        } else {
            if (joined) TRY(join(mapping, mapping.inputSpace));
            TRY(appendOwnEntries(mapping));
        }
        // This has to follow the joint, which still needs the old end. The next mapping is joined
        // to the side read here.
        TRY_ASSIGN(end_, sideOf(mapping, mapping.outputSpace));
        previousProfile_ = mapping.profile;
        return MOX_OK;
    }

    // build calls this after the last mapping and stores the result as the list's count.
    uint32_t finish() { return out_.keep(); }

private:
    Result<JointSide> sideOf(const Mapping& mapping, ICSignature space) const {
        return readJointSide(context_, mapping.profile, space, mapping.kind, flags_);
    }

    // The side is read for the mapping's own input space, and only then is its space replaced. For
    // black ink the joint therefore delivers Lab, while the rest of the side still comes from the
    // mapping's profile.
    EngineError join(const Mapping& mapping, ICSignature space) {
        TRY_ASSIGN(JointSide start, sideOf(mapping, mapping.inputSpace));
        start.space = space;
        return appendJoint(out_, end_, start, flags_);
    }

    EngineError appendOwnEntries(const Mapping& mapping) {
        const MapperInput input = {context_, mapping.profile, selectorOf(mapping), flags_};
        switch (mapping.kind) {
        case MOX_MAPPING_MATRIX: return mapMatrix(out_, input, MatrixUse::Match);
        case MOX_MAPPING_MATRIX_GAMUT: return mapMatrix(out_, input, MatrixUse::GamutCheck);
        case MOX_MAPPING_GRAY: return mapGray(out_, input, mapping.inputSpace, mapping.outputSpace);
        case MOX_MAPPING_SEQUENCE: return mapSequence(out_, input, previousProfile_, mapping.sequenceId);
        case MOX_MAPPING_TABLE:
            return mapTable(out_, input,
                            {mapping.inputSpace == IC_SPACE_XYZ, mapping.outputSpace == IC_SPACE_XYZ});
        default: return MOX_ERR_NOT_SUPPORTED;
        }
    }

    EngineContext* context_;
    EntryWriter out_;
    XformFlags flags_;
    // Profile of the mapping appended last, which mapSequence receives. It starts as the first
    // mapping's profile, even if that mapping is bypassed.
    ProfileRecord* previousProfile_;
    JointSide end_;  // of the chain so far
};

Result<OwnedList> build(EngineContext* context, Mappings mappings, XformFlags flags, BlackCurve* black) {
    if (mappings.empty()) return MOX_ERR_NO_XFORM;
    // The null test must precede the count, which would read through the array. A null array with
    // a count of 0 has already been answered with MOX_ERR_NO_XFORM.
    if (!mappings.data() || std::ranges::count(mappings, nullptr) != 0) return MOX_ERR_NO_MAPPING;
    OwnedList list = createList(context);
    if (!list) return MOX_ERR_NO_MEMORY;
    list->inSpace = mappings.front()->inputSpace;
    list->adaptationWord = lastAdaptationWord(mappings);

    // The word found in one mapping governs the flags of the whole chain, including mappings
    // before it.
    ChainWriter chain(context, *list, withAdaptationWord(flags, list->adaptationWord),
                      mappings.front()->profile);
    // A bypassed mapping leaves no trace in the chain: no entries, no joint, and the end stays
    // where it was. Only the last mapping is offered the black curve, which append moves from and
    // so can use only once.
    for (size_t i = 0; i < mappings.size(); ++i) {
        if (!isBypassed(mappings, i))
            TRY(chain.append(*mappings[i], i + 1 == mappings.size() ? black : nullptr));
    }
    list->count = static_cast<uint16_t>(chain.finish());
    std::fill_n(list->active, list->count, MOX_ALL_ONES);
    // Read after the loop, because a link turned on the way has exchanged its spaces.
    list->outSpace = mappings.back()->outputSpace;
    list->lastRole = mappings.back()->role;
    return list;
}

// Without a place for the list, a successful build is reported as MOX_ERR_PARAMETER and its list
// is freed with `built`. An error of the build itself takes precedence.
EngineError handOut(Result<OwnedList> built, XformList** list) {
    if (!list) return built ? MOX_ERR_PARAMETER : built.error();
    *list = built ? built->release() : nullptr;
    return built.error();
}

}  // namespace

Result<OwnedList> buildList(EngineContext* context, Mappings mappings, XformFlags flags) {
    return build(context, mappings, flags, nullptr);
}

Result<OwnedList> buildBlackList(EngineContext* context, Mappings mappings, XformFlags flags,
                                 BlackCurve black) {
    return build(context, mappings, flags, &black);
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError buildXformList(EngineContext* context, XformList** list, Mapping* const* mappings, uint16_t count,
                           XformFlags flags) {
    // Checked here because allocation reads the callbacks through the context.
    if (!context) return handOut(MOX_ERR_NO_CONTEXT, list);
    return handOut(buildList(context, {mappings, count}, flags), list);
}

EngineError buildXformListK(EngineContext* context, XformList** list, Mapping* const* mappings,
                            uint16_t count, XformFlags flags, uint16_t* blackTable, uint16_t blackEntries,
                            uint16_t bytesPerEntry) {
    if (!context) return handOut(MOX_ERR_NO_CONTEXT, list);
    // From here the table belongs to the builder, even if the build fails, so it must come from
    // this context's allocator and the caller must not free it. With a null context it is not
    // taken over.
    BlackCurve black = {{context, blackTable, blackEntries}, blackEntries, bytesPerEntry};
    return handOut(buildBlackList(context, {mappings, count}, flags, std::move(black)), list);
}

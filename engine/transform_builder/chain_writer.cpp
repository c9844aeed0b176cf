// Joining a mapping to the chain, and choosing its mapper.
#include "engine/transform_builder/chain_writer.h"

#include "engine/transform_builder/mapping.h"

namespace zoepcm {
namespace {

// A link is used backwards when the chain arrives in its output space instead of its input space.
void turnLinkToFit(Mapping& mapping, ICSignature arriving) {
    if (mapping.subclass != MOX_SUBCLASS_LINK) return;
    // A link that already fits, or fits at neither end, stays as it is. A link from RGB to CMYK is
    // turned only when the chain arrives in CMYK, and then runs from CMYK to RGB.
    if (mapping.inputSpace == arriving || mapping.outputSpace != arriving) return;
    std::swap(mapping.inputSpace, mapping.outputSpace);
    if (mapping.linkSequenceFlag != 0) {
        mapping.kind = MOX_MAPPING_SEQUENCE;
        mapping.sequenceId = mapping.linkTableSelector;
    } else {
        mapping.kind = MOX_MAPPING_TABLE;
        mapping.tableSelector = mapping.linkTableSelector;
    }
}

}  // namespace

// Any word but FORCE and CANCEL keeps the flag as it was.
XformFlags withAdaptationWord(XformFlags flags, uint32_t word) {
    if (word == MOX_ADAPTATION_FORCE) return flags | XFORM_FORCE_CAT;
    return word == MOX_ADAPTATION_CANCEL ? flags & ~XFORM_FORCE_CAT : flags;
}

// The link is turned first, because joining and mapping both read the spaces and kind that turning
// changes. `black` is used only when there is a chain to join, and is moved from; otherwise the
// mapping adds its own entries.
EngineError ChainWriter::append(Mapping& mapping, BlackCurve* black) {
    turnLinkToFit(mapping, end_.space);
    // The input role takes the device values of the mapping before it as they are.
    const bool joined = mapping.role != MOX_ROLE_INPUT && end_.space != 0;
    if (joined && black) {
        // The black curve is mapped from Lab, whatever the mapping's own input space.
        TRY(join(mapping, IC_SPACE_LAB));
        TRY(mapBlack(out_, mapping.role, mapping.inputSpace, mapping.outputSpace, std::move(*black)));
    } else {
        if (joined) TRY(join(mapping, mapping.inputSpace));
        TRY(appendOwnEntries(mapping));
    }
    // Both members change only after the entries are written, since mapSequence still needs the
    // profile of the mapping before this one.
    TRY_ASSIGN(end_, sideOf(mapping, mapping.outputSpace));
    previousProfile_ = mapping.profile;
    return MOX_OK;
}

EngineError ChainWriter::joinTo(JointSide side) {
    TRY(appendJoint(out_, end_, side, flags_));
    end_ = side;
    return MOX_OK;
}

// Call it after the last append or joinTo, as the count and the output space are taken from where
// the chain then ends.
void ChainWriter::finish() {
    list_.count = static_cast<uint16_t>(out_.keep());
    std::fill_n(list_.active, list_.count, MOX_ALL_ONES);
    list_.outSpace = end_.space;
}

Result<JointSide> ChainWriter::sideOf(const Mapping& mapping, ICSignature space) const {
    return readJointSide(context_, mapping.profile, space, mapping.kind, flags_);
}

EngineError ChainWriter::join(const Mapping& mapping, ICSignature space) {
    // The side is read for the mapping's real input space, and only its space is then replaced, so
    // a join in Lab keeps the rest of what was read.
    TRY_ASSIGN(JointSide start, sideOf(mapping, mapping.inputSpace));
    start.space = space;
    return joinTo(start);
}

EngineError ChainWriter::appendOwnEntries(const Mapping& mapping) {
    const MapperInput input = {context_, mapping.profile, selectorOf(mapping), flags_};
    switch (mapping.kind) {
    case MOX_MAPPING_MATRIX: return mapMatrix(out_, input, matrixUse_);
    // A gamut matrix ignores matrixUse_, which steers only the plain matrix kind.
    case MOX_MAPPING_MATRIX_GAMUT: return mapMatrix(out_, input, MatrixUse::GamutCheck);
    case MOX_MAPPING_GRAY: return mapGray(out_, input, mapping.inputSpace, mapping.outputSpace);
    case MOX_MAPPING_SEQUENCE: return mapSequence(out_, input, previousProfile_, mapping.sequenceId);
    case MOX_MAPPING_TABLE:
        return mapTable(out_, input,
                        {mapping.inputSpace == IC_SPACE_XYZ, mapping.outputSpace == IC_SPACE_XYZ});
    default: return MOX_ERR_NOT_SUPPORTED;
    }
}

}  // namespace zoepcm

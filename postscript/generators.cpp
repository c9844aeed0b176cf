// A profile's list becomes procedures and matrices if it is simple enough, and is folded into a table if not.
#include "postscript/generators.h"

#include <zoepcm/lowlevel/postscript_generators.h>

#include <algorithm>

#include "engine/transform_builder/assembly.h"
#include "engine/transform_builder/passes/checks.h"
#include "postscript/gray_table.h"
#include "postscript/lists.h"
#include "postscript/openings.h"
#include "postscript/procedures.h"
#include "postscript/sampled_curve.h"
#include "postscript/stages.h"
#include "profile/readers/source.h"

namespace zoepcm::postscript {
namespace {

// Whether a table can have this space at one end. XYZ would be folded at 11 bits on either path. An unknown
// space is left to the fold, which has an error of its own for it.
bool fitsTable(ICSignature space) {
    const unsigned channels = computNumComps(space);
    return space != IC_SPACE_XYZ && (channels <= kNarrowSlots || channels == MOX_UNKNOWN_CHANNELS);
}

Result<OwnedXform> fold(EngineContext* context, XformList& list, XformFlags flags) {
    // Refused first: sampling ten inks would take a hundred megabytes.
    if (!fitsTable(list.inSpace) || !fitsTable(list.outSpace)) return MOX_ERR_CONFIGURATION;
    // Whether neighbours fit is settled before the assembly, which does the sampling.
    TRY(checkNeighborsFit(list, flags));
    // Composing is asked for whatever the source's flags say, because the readers below take a
    // single grid from the first state.
    TRY_ASSIGN(OwnedXform xform, assembleXform(context, list, flags | XFORM_COMPOSE));
    if (xform->cost <= kCostOfShortChain) return MOX_ERR_CHAIN_TOO_SHORT;
    return xform;
}

// Borrows the grid without owning it, so the xform must outlive the result. Both callers keep
// `folded` in scope until the samples or the table have been read.
FoldedGrid gridOf(const Xform& folded) {
    return {folded.state[0], folded.flags, codeBits(IC_SPACE_LAB, folded.flags), folded.inChannels,
            folded.outChannels};
}

EngineError writeEntries(Text& text, const XformList& list, Direction direction) {
    for (unsigned i = 0; i < list.count; ++i) {
        // An entry that is not active writes nothing, and the first failure ends the walk.
        if (list.active[i] != 0) TRY(writeEntry(text, list.entries[i], direction));
    }
    return MOX_OK;
}

// The opening states how many keys follow, so the body is measured first.
template <typename Opening, typename Body>
Result<Fragment> enclose(const EngineContext* context, Opening open, Body writeBody,
                         std::string_view closing) {
    // The body runs here just to count its keys and again to be written, so it must give the same
    // text each time. Folding and reading the grid are therefore done outside it, before this
    // call.
    TRY_ASSIGN(const Text body, measure(writeBody));
    return render(context, [&](Text& text) {
        open(text, body.keys());
        writeBody(text);
        text << closing;
    });
}

// Three shapes come out: the list's own entries if nothing is sampled, one curve and a gray step
// for a sampled gray device, and a table for the others.
Result<Fragment> colorSpaceOf(EngineContext* context, ProfileList& source, bool binary) {
    const unsigned components = computNumComps(source.list->inSpace);
    const auto asArray = [&](auto writeBody) {
        const auto open = [&](Text& text, uint32_t keys) {
            openColorSpace(text, keys, source.sampled(), components);
        };
        return enclose(context, open, writeBody, "end ] ");
    };
    if (!source.sampled()) {
        return asArray([&](Text& text) { return writeEntries(text, *source.list, Direction::ColorSpace); });
    }

    TRY_ASSIGN(const OwnedXform folded, fold(context, *source.list, source.flags));
    const FoldedGrid grid = gridOf(*folded);
    if (components == 1) {
        // If the list ends in Lab, these samples come back as luminance, so the text goes straight
        // from gray to XYZ without a Lab step.
        TRY_ASSIGN(const GraySamples samples, readDecodingSamples(grid, source.list->outSpace));
        return asArray([&](Text& text) {
            writeDecodeA(text, samples.bytes());
            writeGrayToXyz(text);
        });
    }
    TRY_ASSIGN(const Table table, readTable(context, grid));
    return asArray([&](Text& text) {
        writeTable(text, table, table.inputs, Direction::ColorSpace, binary);
        writeLabToXyz(text);
    });
}

Result<Fragment> renderingOf(EngineContext* context, ProfileList& source, const ProfileHeader& header,
                             bool binary) {
    const auto asDictionary = [&](auto writeBody) {
        const auto open = [&](Text& text, uint32_t keys) { openRendering(text, keys, header); };
        return enclose(context, open, writeBody, "end ");
    };
    if (!source.sampled()) {
        return asDictionary(
            [&](Text& text) { return writeEntries(text, *source.list, Direction::Rendering); });
    }

    TRY_ASSIGN(const OwnedXform folded, fold(context, *source.list, source.flags));
    const FoldedGrid grid = gridOf(*folded);
    // The device is at the output end here, so a gray one shows in the grid's outputs and not in
    // the list's input space.
    if (grid.outputs == 1) {
        TRY_ASSIGN(const GraySamples samples, readEncodingSamples(context, grid));
        return asDictionary([&](Text& text) {
            // The curves stand inside the array that this opens, and the bracket written after
            // them closes it.
            openXyzToGray(text);
            writeEncodingCurves(text, samples);
            text << "] def \r";
        });
    }
    TRY_ASSIGN(const Table table, readTable(context, grid));
    return asDictionary([&](Text& text) {
        // XYZ must have become Lab before the table can look it up, so this part goes first.
        writeXyzToLab(text);
        writeTable(text, table, table.inputs, Direction::Rendering, binary);
    });
}

// The exported generators clear their results first.
template <typename Generate>
EngineError deliverWhole(const EngineContext* context, Output output, Generate generate) {
    // With no context or no place for the results, nothing is cleared and nothing is generated.
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!output.text || !output.length) return MOX_ERR_PARAMETER;
    *output.text = nullptr;
    *output.length = 0;
    // The work comes as a callable so that it starts only after the checks and the clearing.
    return output.take(generate());
}

}  // namespace

Result<Fragment> generateColorSpace(EngineContext* context, ProfileRecord* profile, BinaryFlag binary) {
    TRY_ASSIGN(const ProfileHeader header, profile::readHeader(context, profile));
    // The header counts intents from 0. The limit keeps a wild value from wrapping into a valid one.
    const auto intent = static_cast<uint16_t>(std::min(header.renderingIntent, MOX_INTENT_ABSOLUTE) + 1);
    TRY_ASSIGN(ProfileList source, makeProfileList(context, profile, intent, Direction::ColorSpace));
    // The request must be read before the answer overwrites it in the same word. A failure returns
    // before the answer, so the word then keeps the request.
    TRY_ASSIGN(Fragment text, colorSpaceOf(context, source, binary.asked()));
    // The samples of a gray device are always hexadecimal.
    binary.answer(binary.asked() && source.sampled() && computNumComps(source.list->inSpace) != 1);
    return text;
}

Result<Fragment> generateRendering(EngineContext* context, ProfileRecord* profile, uint16_t intent,
                                   BinaryFlag binary) {
    // The intent is the caller's and is used as given. The header serves only the opening of the
    // dictionary.
    TRY_ASSIGN(ProfileList source, makeProfileList(context, profile, intent, Direction::Rendering));
    TRY_ASSIGN(const ProfileHeader header, profile::readHeader(context, profile));
    TRY_ASSIGN(Fragment text, renderingOf(context, source, header, binary.asked()));
    // The answer replaces the request, so a caller that wants another text cannot count on the old
    // request still being there.
    binary.answer(binary.asked() && source.sampled());
    return text;
}

}  // namespace zoepcm::postscript

using namespace zoepcm;
using namespace zoepcm::postscript;

EngineError genPS2ColorSpace(EngineContext* context, ProfileRecord* profile, uint8_t** text, uint32_t* length,
                             uint32_t* binary) {
    // A null `binary` is allowed: it does not count as a request and gets no answer.
    return deliverWhole(context, {text, length},
                        [&] { return generateColorSpace(context, profile, {binary}); });
}

EngineError genPS2CRD(EngineContext* context, ProfileRecord* profile, uint16_t intent, uint8_t** text,
                      uint32_t* length, uint32_t* binary) {
    return deliverWhole(context, {text, length},
                        [&] { return generateRendering(context, profile, intent, {binary}); });
}

EngineError disposePS2ColorSpace(EngineContext* context, uint8_t* text) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    dispose(context, text);
    return MOX_OK;
}

EngineError disposePS2CRD(EngineContext* context, uint8_t* text) {
    // Both kinds of text are released in the same way.
    return disposePS2ColorSpace(context, text);
}

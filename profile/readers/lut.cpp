// Finding a lookup-table tag, and handing out copies of its parts.
#include "profile/readers/lut.h"

#include <zoepcm/lowlevel/xform.h>

#include "profile/readers/selection.h"
#include "profile/readers/source.h"

namespace zoepcm::profile {
namespace {

// Picks a lookup-table tag by role and intent, loads it, and hands out copies of its parts to C
// callers. The header of the profile decides both which tag is taken and which channel counts it
// must have. A LutTag keeps the bytes together with a view into them, so whatever leaves through a
// C entry point is either copied or released from it. The entry points that take a whole selector
// go through readLutForRole, except GetCLUTTables, which reads the named tag directly, without the
// checks on role, intent and colour spaces.
Result<ICSignature> tagForRole(EngineContext* context, ProfileRecord* profile, const ProfileHeader& header,
                               const TagSelector& selector) {
    TRY_ASSIGN(const uint32_t subclass, subclassOf(header));
    // An abstract profile takes the tag that the selector names, and returns before the intent is
    // looked at.
    if (subclass == MOX_SUBCLASS_ABSTRACT) return selector.tableSelector;
    const bool knownIntent =
        selector.intent >= MOX_INTENT_PERCEPTUAL && selector.intent <= MOX_INTENT_ABSOLUTE;
    // A gamut check passes with any intent, while other roles need one of the known range.
    if (!knownIntent && selector.role != MOX_ROLE_GAMUT_CHECK) return MOX_ERR_PARAMETER;
    // findTableTag counts intents from one lower than the selector does.
    return findTableTag(context, profile, selector.role, selector.intent - 1);
}

// A space without a channel count passes here; no transform can be made for it anyway.
bool fitsSpace(uint16_t channels, ICSignature space) {
    return computNumComps(space) == channels || computNumComps(space) == MOX_UNKNOWN_CHANNELS;
}

Result<LutTag> readFittingLut(EngineContext* context, ProfileRecord* profile, const ProfileHeader& header,
                              uint32_t role, ICSignature signature) {
    TRY_ASSIGN(LutTag tag, readLut(context, profile, signature));
    // Any role without tags of its own reads those of the input role.
    const uint32_t tagRole = isToConnectionTag(baseTag(role)) ? MOX_ROLE_INPUT : role;
    // The spaces must be those of the tag actually read. Taking them for the original role could
    // compare the channels in the wrong direction.
    TRY_ASSIGN(const Spaces spaces, spacesFor(header, tagRole));
    if (!fitsSpace(tag.view.inputs, spaces.input) || !fitsSpace(tag.view.outputs, spaces.output)) {
        return MOX_ERR_INVALID_PROFILE;
    }
    return tag;
}

enum class Side { Input, Output };

EngineError copyCurves(EngineContext* context, ProfileRecord* profile, const TagSelector& selector, Side side,
                       uint8_t** tables, uint16_t* channels, uint32_t* entries, uint16_t* bytesPerEntry) {
    TRY_ASSIGN(const LutTag tag, readLutForRole(context, profile, selector));
    // Modular tables keep their curves as 'curv' or 'para' elements, which can't be described by
    // one entry count and width.
    if (!tag.view.isLegacy()) return MOX_ERR_INVALID_PROFILE;
    const SampledCurves& curves = side == Side::Input ? tag.view.inputCurves : tag.view.outputCurves;
    // Parsing accepts lengths outside the permitted range, so they are refused here, before
    // anything is copied.
    TRY(curves.checkLength());

    Block<uint8_t> copy;
    // Linear input curves are reported by a null table, with channels, entries and width still
    // filled in. Output curves are copied even if they are linear.
    if (side == Side::Output || !tag.view.hasLinearInputCurves()) {
        TRY_ASSIGN(copy, copyOf(context, curves.values));
    }
    *tables = copy.release();
    *channels = curves.channels;
    *entries = curves.entries;
    *bytesPerEntry = curves.bytesPerEntry;
    return MOX_OK;
}

}  // namespace

Result<LutTag> readLut(EngineContext* context, ProfileRecord* profile, ICSignature tag) {
    TRY_ASSIGN(Block<uint8_t> bytes, readTag(context, profile, tag));
    TRY_ASSIGN(const LutView view, LutView::parse(viewOf(bytes)));
    // The view points into the buffer, which the move hands over without copying it.
    return LutTag{std::move(bytes), view};
}

Result<LutTag> readLutForRole(EngineContext* context, ProfileRecord* profile, const TagSelector& selector) {
    TRY_ASSIGN(const ProfileHeader header, readHeader(context, profile));
    TRY_ASSIGN(const ICSignature signature, tagForRole(context, profile, header, selector));
    return readFittingLut(context, profile, header, selector.role, signature);
}

Result<LutTag> readSelectedLut(EngineContext* context, ProfileRecord* profile, const TagSelector& selector) {
    TRY_ASSIGN(const ProfileHeader header, readHeader(context, profile));
    // Only the error matters here; the tag found is dropped. A profile that has no tag for the
    // role and intent therefore fails, even if the named tag exists.
    TRY(tagForRole(context, profile, header, selector).error());
    return readFittingLut(context, profile, header, selector.role, selector.tableSelector);
}

}  // namespace zoepcm::profile

using namespace zoepcm;
using namespace zoepcm::profile;

EngineError GetLutFromICProfile(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                                uint8_t** tag, uint32_t* size) {
    // The whole tag is given away, not a copy, so its size is read before the release. The caller
    // then owns the bytes.
    TRY_ASSIGN(LutTag lut, readLutForRole(context, profile, selector));
    *size = static_cast<uint32_t>(lut.bytes.size());
    *tag = lut.bytes.release();
    return MOX_OK;
}

// The answer is the type signature of the tag, not a number of bits. The tag is fully loaded and
// checked to get it.
EngineError GetLutPrecision(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                            ICSignature* type) {
    TRY_ASSIGN(const LutTag tag, readLutForRole(context, profile, selector));
    *type = tag.view.type;
    return MOX_OK;
}

EngineError GetInputTables(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                           uint8_t** tables, uint16_t* channels, uint32_t* entries, uint16_t* bytesPerEntry) {
    return copyCurves(context, profile, selector, Side::Input, tables, channels, entries, bytesPerEntry);
}

EngineError GetOutputTables(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                            uint8_t** tables, uint16_t* channels, uint32_t* entries,
                            uint16_t* bytesPerEntry) {
    return copyCurves(context, profile, selector, Side::Output, tables, channels, entries, bytesPerEntry);
}

EngineError GetCLUTTables(EngineContext* context, ProfileRecord* profile, TagSelector selector,
                          uint8_t** grid, uint32_t* reserved, uint16_t* gridPoints, uint16_t* inputs,
                          uint16_t* outputs, uint16_t* bytesPerEntry) {
    TRY_ASSIGN(const LutTag tag, readLut(context, profile, selector.tableSelector));
    const GridView& view = tag.view.grid;
    // A modular table may do without a grid. That is a success which writes nothing, so the caller
    // must set its outputs beforehand to notice it.
    if (view.values.empty()) return MOX_OK;
    TRY_ASSIGN(Block<uint8_t> copy, copyOf(context, view.values));
    *grid = copy.release();
    *reserved = 0;
    // A legacy table has the same number of points on all axes, and one number is written. A
    // modular one writes a number for each input, four for CMYK, and the array needs room for
    // them.
    std::copy_n(view.points.begin(), tag.view.isLegacy() ? 1 : view.inputs, gridPoints);
    *inputs = view.inputs;
    *outputs = view.outputs;
    *bytesPerEntry = view.bytesPerEntry;
    return MOX_OK;
}

// Meant to be called twice: without a destination it gives the size, and with one it copies the
// nodes. The entry width is written in the second case only.
EngineError GetCLUTParentTag(EngineContext* context, ProfileRecord* profile, ICSignature tag,
                             uint8_t* destination, uint32_t* size, uint16_t* bytesPerEntry) {
    TRY_ASSIGN(const LutTag parent, readLut(context, profile, tag));
    if (!parent.view.isLegacy()) return MOX_ERR_INVALID_PROFILE;
    const GridView& grid = parent.view.grid;
    if (destination) {
        // On entry `size` is the room at the destination. If that is too small, it stays unchanged
        // and nothing is copied.
        if (*size < grid.values.size()) return MOX_ERR_PARAMETER;
        std::ranges::copy(grid.values, destination);
        *bytesPerEntry = grid.bytesPerEntry;
    }
    *size = static_cast<uint32_t>(grid.values.size());
    return MOX_OK;
}

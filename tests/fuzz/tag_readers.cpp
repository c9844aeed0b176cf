/*
 * Calls the engine's low-level tag readers on an open profile and adds their return codes to the
 * digest. One random selector serves all four groups of calls, which run in turn whatever the
 * earlier ones returned. Where a reader hands out a table whose size can be told, take copies that
 * many bytes into the digest and frees it. Other allocations are only freed.
 */
#include "tests/fuzz/tag_readers.h"

#include <zoepcm/lowlevel/tag_readers.h>
#include <zoepcm/lowlevel/viewing.h>

#include "engine/core/memory.h"
#include "tests/fuzz/target.h"
#include "tests/support/profile_builder.h"

namespace zoepcm::test {
namespace {

// Reads all that a reader says it handed out, so that the sanitizer checks the claim, and frees it.
template <typename T>
void take(EngineContext* context, T*& table, size_t bytes) {
    const auto* first = reinterpret_cast<const uint8_t*>(table);
    // A table that is still null adds nothing, whatever size was claimed. Copying touches all the
    // bytes, so a claim larger than the allocation is caught.
    if (table) observe(Bytes(first, first + bytes));
    dispose(context, table);
}

void readCurves(EngineContext* context, ProfileRecord* profile, const TagSelector& selector) {
    for (const auto reader : {GetInputTables, GetOutputTables}) {
        uint8_t* tables = nullptr;
        uint16_t channels = 0, width = 0;
        uint32_t entries = 0;
        observe(reader(context, profile, selector, &tables, &channels, &entries, &width));
        // Three channels of 256 entries with 2 bytes each, for example, make 1536 bytes.
        take(context, tables, channels * entries * width);
    }

    LutCurves tone{};
    observe(GetTRCs(context, profile, &tone.table, tone.gamma, &tone.entries, &tone.bytesPerEntry,
                    tone.curveType, tone.curveParams));
    // One block holds the curves of all three channels, hence the fixed 3.
    take(context, tone.table, 3 * tone.entries * tone.bytesPerEntry);

    // These are three allocations whose sizes are not reported, so they can be freed but not read.
    uint8_t* tags[3] = {};
    observe(GetTRCsFromICProfile(context, profile, tags));
    for (uint8_t*& tag : tags) dispose(context, tag);
}

void readTag(Choices& choose, EngineContext* context, ProfileRecord* profile, const TagSelector& selector) {
    ICSignature type = 0;
    observe(GetLutPrecision(context, profile, selector, &type));
    uint8_t* tag = nullptr;
    uint32_t size = 0;
    // The rest works on the tag's bytes, so it ends here without them.
    if (observe(GetLutFromICProfile(context, profile, selector, &tag, &size)) != MOX_OK) return;

    // A multiple of four up to 124, cut to the tag's size so that the subtraction below cannot
    // wrap. In a tag of 100 bytes a draw of 31 gives offset 100 and length 0.
    const uint32_t offset = std::min(4 * choose.below(32), size);
    LutCurves curves{};
    observe(GetTRCsFromLut(context, tag, offset, size - offset, choose.below(12), &curves));
    take(context, curves.table, curves.count * curves.entries * curves.bytesPerEntry);
    take(context, tag, size);
}

void readGrids(Choices& choose, EngineContext* context, ProfileRecord* profile, const TagSelector& selector) {
    uint8_t* table = nullptr;
    uint16_t points[MOX_MAX_CHANNELS] = {}, inputs = 0, outputs = 0, width = 0;
    uint32_t size = 0;
    observe(GetCLUTTables(context, profile, selector, &table, &size, points, &inputs, &outputs, &width));
    // Replaces the reported size by one worked out from the dimensions, so that it is those which
    // get checked against the allocation.
    size = outputs * width;
    // An axis with zero points has as many as the first. Points of 9, 0, 0 with three outputs of 2
    // bytes give 6 * 9 * 9 * 9 = 4374 bytes.
    for (int axis = 0; axis < inputs; ++axis) size *= points[axis] != 0 ? points[axis] : points[0];
    take(context, table, size);

    observe(GetInterpolationSubTable(context, profile, selector, points[0], 0, outputs, &table));
    dispose(context, table);

    // The first call has no buffer and only asks for the size. The second gets a buffer of just
    // that size, so that the sanitizer notices a write past it.
    if (observe(GetCLUTParentTag(context, profile, selector.tableSelector, nullptr, &size, &width)) ==
        MOX_OK) {
        Bytes grid(size);
        observe(GetCLUTParentTag(context, profile, selector.tableSelector, grid.data(), &size, &width));
    }

    // Drawn ahead of the call, which draws once more: two draws among the arguments of one call
    // could swap places between compilers.
    const uint32_t kind = choose.below(8);
    observe(GetBgUcrTable(context, profile, kind, choose.below(8), &table, &size, &width));
    // Here size counts entries, not bytes.
    take(context, table, size * width);
}

void readColorimetry(Choices& choose, EngineContext* context, ProfileRecord* profile,
                     const TagSelector& selector) {
    const XformFlags flags = choose.among({0U, XFORM_FORCE_CAT});
    float matrix[9] = {}, white[3] = {}, other[3] = {};
    uint32_t colorants[9];
    CAMInfo conditions;
    observe(GetMatrix(context, profile, selector, matrix, other, flags));
    observe(GetColorantsFromICProfile(context, profile, colorants));
    observe(GetMediaWhitePoint(context, profile, white, MOX_WHITE_MEDIA));
    observe(GetWhitePointFromICProfile(context, profile, white));
    observe(GetViewingCondition(context, profile, white, other));
    observe(GetChromaticAdaptation(context, profile, matrix));
    // Comes after the calls that are given matrix and white to fill, and passes both on.
    observe(UpdateWhite(context, profile, matrix, white));
    const ICSignature space = choose.among({IC_SPACE_XYZ, IC_SPACE_LAB, IC_SPACE_CRGB});
    observe(GetCAMInfo(context, choose.below(2), profile, space, white, &conditions, flags));
}

}  // namespace

void callTagReaders(Choices& choose, EngineContext* context, ProfileRecord* profile) {
    // The table selector may name a tag that is no table, such as "desc", so the readers also meet
    // the wrong type. The braces fix the order of the draws.
    const TagSelector selector = {
        .role = choose.mostlyBelow(6),
        .intent = choose.mostlyBelow(5),
        .tableSelector = signature(choose.among({"A2B0", "A2B1", "B2A0", "B2A1", "pre0", "gamt", "desc"})),
        .kind = choose.mostlyBelow(12),
        .bypassSwitch = choose.below(2),
        .bypassGamma = choose.word(),
        .privateVersion = choose.among({0U, 0x01060001U, MOX_ENGINE_VERSION})};
    readCurves(context, profile, selector);
    readTag(choose, context, profile, selector);
    readGrids(choose, context, profile, selector);
    readColorimetry(choose, context, profile, selector);
}

}  // namespace zoepcm::test

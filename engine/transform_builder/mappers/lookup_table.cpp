// The mappers of lookup-table tags. A 16-bit grid with an XYZ end keeps 11 bits between its elements, because
// linear light cannot spare them; every other table works at 8.
#include "engine/transform_builder/entries.h"
#include "engine/transform_builder/mappers/mappers.h"
#include "profile/readers/lut.h"
#include "profile/readers/selection.h"
#include "profile/readers/source.h"

namespace zoepcm {
namespace {

using profile::CurveSet;
using profile::LutView;

// The exported names differ in the tags that they take, and in whether they insist on 11 bits.
enum class Family { Any, Legacy, Modular };
// AsNeeded leaves the choice to mapTag, which looks at the grid and the XYZ ends; High asks for 11
// bits whatever the tag holds.
enum class Precision { AsNeeded, High };

// A tag and everything else that its entries depend on.
struct Table {
    const EngineContext* context;
    // Refers to the view inside the tag that mapTag has loaded, so a Table must not outlive that
    // tag.
    const LutView& lut;
    TagSelector selector;
    XyzEnds ends;
    bool labConnection;
    // Comes from the profile's private information, and is 0 without it.
    uint32_t formatVersion;
    bool precise;  // 11 bits between the elements

    uint16_t innerBits() const { return precise ? kHighBits : kNormalBits; }
    // The ends depend only on XYZ, not on precise. An 8-bit grid with XYZ input gets 11 bits at
    // the input, but 8 between its elements and at the output.
    uint16_t inputBits() const { return ends.input ? kHighBits : kNormalBits; }
    uint16_t outputBits() const { return ends.output ? kHighBits : kNormalBits; }
};

int16_t gridEncoding(const Table& table) {
    if (table.precise || !table.labConnection) return MOX_GRID_PLAIN;
    const LutView& lut = table.lut;
    // 'mft1' and 'mft2' serve both directions under the same type, so the selected tag has to tell
    // the direction; the modular types tell it themselves.
    const bool toConnection = lut.isLegacy() ? profile::isToConnectionTag(table.selector.tableSelector)
                                             : lut.type == IC_TYPE_LUT_A_TO_B;
    // A gamut tag may have the type 'mAB ' too, but its one output is not Lab.
    const bool holdsLab = toConnection && lut.outputs == 3;
    // Three outputs alone do not mean Lab, as an RGB device has three too; the direction settles
    // it. For a Lab connection space, a 16-bit 'mft2' grid towards it is MOX_GRID_LAB_LEGACY and
    // one away from it MOX_GRID_DEVICE_LEGACY.
    if (lut.grid.bytesPerEntry == 1) return holdsLab ? MOX_GRID_LAB_8 : MOX_GRID_PLAIN;
    if (lut.isLegacy()) return holdsLab ? MOX_GRID_LAB_LEGACY : MOX_GRID_DEVICE_LEGACY;
    return holdsLab ? MOX_GRID_LAB_16 : MOX_GRID_DEVICE_16;
}

EngineError appendGrid(EntryWriter& out, const Table& table, Bits bits) {
    TRY_ASSIGN(XformListEntry entry, gridEntry(table.context, table.lut.grid, bits));
    if (table.precise) entry.kind = MOX_ENTRY_GRID_PREC;
    entry.block.grid.encoding = gridEncoding(table);
    return out.append(entry);
}

// ---- 'mft1' and 'mft2' ----

Result<XformListEntry> legacyCurveEntry(const Table& table, const profile::SampledCurves& curves, Bits bits) {
    TRY_ASSIGN(XformListEntry entry, curveTableEntry(table.context, curves, bits));
    // Only the kind changes; the table stays in the same member of the block, where releaseTables
    // looks for it.
    if (table.precise) entry.kind = MOX_ENTRY_CURVES_PREC;
    return entry;
}

EngineError appendLegacy(EntryWriter& out, const Table& table) {
    const LutView& lut = table.lut;
    // Both lengths are checked before the first append, so a bad curve adds no entries.
    TRY(lut.inputCurves.checkLength());
    TRY(lut.outputCurves.checkLength());
    const uint16_t inner = table.innerBits();

    // Even an identity is written: a matrix in front of the table merges into it and learns of the XYZ side.
    XformListEntry matrix = matrixEntry(lut.affine(), kNormalToNormal, MOX_RESCALE_NEVER,
                                        table.precise ? 0 : table.formatVersion);
    // Only the input side can be marked here, because the matrix comes first; an XYZ output is
    // marked on the last curves instead.
    matrix.block.matrix.xyzSide = table.ends.input ? MOX_XYZ_SIDE_INPUT : MOX_XYZ_SIDE_NONE;
    TRY(out.append(matrix));

    // Linear curves would change nothing, so the grid then follows the matrix directly.
    if (!lut.hasLinearInputCurves()) {
        // A precise table with XYZ only at its output gets {8, 11} here, and one with XYZ input
        // {11, 11}. Without precision it is {8, 8}, even for XYZ input.
        const Bits bits = {table.precise ? table.inputBits() : inner, inner};
        TRY_ASSIGN(const XformListEntry inputCurves, legacyCurveEntry(table, lut.inputCurves, bits));
        TRY(out.append(inputCurves));
    }
    TRY(appendGrid(out, table, {inner, inner}));

    // Written even when linear, since this entry brings the values to the output's precision and
    // carries the XYZ and gamut marks. A 16-bit grid with XYZ input only has {11, 8}; an 8-bit
    // grid with XYZ output has {8, 11}.
    TRY_ASSIGN(XformListEntry last, legacyCurveEntry(table, lut.outputCurves, {inner, table.outputBits()}));
    last.block.curves.xyzOutput = table.ends.output ? 1 : 0;
    last.block.curves.gamutOutput = table.selector.role == MOX_ROLE_GAMUT_CHECK ? MOX_MARKED : 0;
    return out.append(last);
}

// ---- 'mAB ' and 'mBA ' ----

struct Element {
    enum Kind { kCurves, kMatrix, kGrid };

    // Curves are the default, so readChain sets the kind only for a matrix or a grid.
    Kind kind = kCurves;
    CurveSet curves = {};
    // Filled in by appendModular, once the order of the elements is final.
    Bits bits = {};
};

// The elements that the tag has, from its device side to its connection-space side.
struct Chain {
    // Room for the longest chain: A curves, grid, M curves, matrix, B curves.
    std::array<Element, 5> slots;
    size_t length = 0;

    std::span<Element> elements() { return std::span(slots).first(length); }
};

Result<Chain> readChain(const Table& table) {
    const LutView& lut = table.lut;
    Chain chain;
    const auto addCurves = [&](const profile::CurveSetView& view) -> EngineError {
        // An absent element takes no slot, so the chain has no gaps.
        if (view.bytes.empty()) return MOX_OK;
        TRY_ASSIGN(CurveSet curves, profile::readCurveSet(table.context, view.bytes, view.count));
        // Curves without a table are given by their gammas alone, which then all have to be
        // positive.
        if (!curves.table && !curves.hasPositiveGammas()) return MOX_ERR_CONFIGURATION;
        chain.slots[chain.length++].curves = std::move(curves);
        return MOX_OK;
    };
    TRY(addCurves(lut.aCurves));
    if (!lut.grid.values.empty()) chain.slots[chain.length++].kind = Element::kGrid;
    TRY(addCurves(lut.mCurves));
    if (!lut.matrix.empty()) chain.slots[chain.length++].kind = Element::kMatrix;
    TRY(addCurves(lut.bCurves));

    // Identity B curves could only change the precision at this end, which the matrix does by itself.
    if (!lut.matrix.empty() && !lut.bCurves.bytes.empty() && chain.elements().back().curves.isIdentity()) {
        // The condition asks for B curves as well as a matrix, because otherwise the last slot
        // would not hold them. The matrix becomes the last element, so the chain cannot end up
        // empty.
        --chain.length;
    }
    return chain;
}

EngineError appendModularMatrix(EntryWriter& out, const Table& table, Bits bits) {
    XformListEntry entry = matrixEntry(table.lut.affine(), bits, MOX_RESCALE_NEVER, table.formatVersion);
    MatrixEntry& matrix = entry.block.matrix;
    // The entry's own bits describe its two ends, which may be ends of the whole table; this one
    // is the precision inside.
    matrix.midBits = table.innerBits();
    // The matrix sits on the connection-space side: towards the output in 'mAB ', towards the
    // input in 'mBA '. An XYZ end on the device side therefore leaves the mark as matrixEntry set
    // it.
    if (table.lut.type == IC_TYPE_LUT_A_TO_B && table.ends.output) matrix.xyzSide = MOX_XYZ_SIDE_OUTPUT;
    if (table.lut.type == IC_TYPE_LUT_B_TO_A && table.ends.input) matrix.xyzSide = MOX_XYZ_SIDE_INPUT;
    return out.append(entry);
}

EngineError appendElement(EntryWriter& out, const Table& table, Element& element) {
    const Bits bits = element.bits;
    if (element.kind == Element::kGrid) return appendGrid(out, table, bits);
    if (element.kind == Element::kMatrix) return appendModularMatrix(out, table, bits);

    // Identity curves may be dropped only if they also leave the precision alone. With 8 bits
    // inside and an XYZ output, a last identity curve has {8, 11} and must stay to make that step.
    const bool changesBits = bits.in != table.innerBits() || bits.out != table.innerBits();
    if (element.curves.isIdentity() && !changesBits) return MOX_OK;
    // Moves the curves out of the element, so the identity test has to come before.
    XformListEntry entry = curveSetEntry(std::move(element.curves), bits);
    // Depends on the bits alone, so in a precise table it also marks table curves between two
    // elements.
    if (entry.kind == MOX_ENTRY_CURVES && bits.out == kHighBits) entry.block.curves.xyzOutput = 1;
    return out.append(entry);
}

EngineError appendModular(EntryWriter& out, const Table& table) {
    const LutView& lut = table.lut;
    // Only a grid can change the number of channels.
    if (lut.grid.values.empty() && lut.inputs != lut.outputs) return MOX_ERR_INVALID_PROFILE;
    TRY_ASSIGN(Chain chain, readChain(table));
    const std::span<Element> elements = chain.elements();
    // The chain was read from the device side, but 'mBA ' starts at the connection space: B,
    // matrix, M, grid, A. This must precede the bits, whose first and last elements are those of
    // processing order.
    if (lut.type == IC_TYPE_LUT_B_TO_A) std::ranges::reverse(elements);

    for (Element& element : elements) element.bits = {table.innerBits(), table.innerBits()};
    // Overrides the inner precision at the two ends. A 16-bit 'mAB ' with all elements and XYZ
    // output gets {8, 11} for its A curves and {11, 11} for the rest; a lone element receives both
    // ends.
    elements.front().bits.in = table.inputBits();
    elements.back().bits.out = table.outputBits();
    for (Element& element : elements) TRY(appendElement(out, table, element));
    return MOX_OK;
}

EngineError mapTag(EntryWriter& out, const MapperInput& input, XyzEnds ends, Family family,
                   Precision precision) {
    // Comes first because it also checks the context and profile that the later reads use.
    TRY_ASSIGN(const uint32_t version, formatVersionOf(input));
    TRY_ASSIGN(const profile::LutTag tag,
               profile::readSelectedLut(input.context, input.profile, input.selector));
    const LutView& lut = tag.view;
    // A tag of the other family is an error here, not a reason to fall back.
    if (family != Family::Any && lut.isLegacy() != (family == Family::Legacy)) return MOX_ERR_INVALID_PROFILE;
    TRY_ASSIGN(const ProfileHeader header, profile::readHeader(input.context, input.profile));

    // Either XYZ end is enough, but an 8-bit grid never asks for 11 bits by itself.
    const bool needsHighBits = lut.grid.bytesPerEntry == 2 && (ends.input || ends.output);
    const Table table = {.context = input.context,
                         .lut = lut,
                         .selector = input.selector,
                         .ends = ends,
                         .labConnection = header.connectionSpace == IC_SPACE_LAB,
                         .formatVersion = version,
                         .precise = precision == Precision::High || needsHighBits};
    return lut.isLegacy() ? appendLegacy(out, table) : appendModular(out, table);
}

// The exported functions pass the output flag before the input flag, the reverse of XyzEnds, so
// the fields are set by name.
constexpr XyzEnds endsFrom(uint32_t outputIsXyz, uint32_t inputIsXyz) {
    return {.input = inputIsXyz != 0, .output = outputIsXyz != 0};
}

}  // namespace

EngineError mapTable(EntryWriter& out, const MapperInput& input, XyzEnds ends) {
    return mapTag(out, input, ends, Family::Any, Precision::AsNeeded);
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError mappingIntrpModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                              ProfileRecord* profile, TagSelector selector, ProfileRecord* /*previous*/,
                              uint32_t outputIsXyz, uint32_t inputIsXyz) {
    // Takes both families through mapTable; the previous profile plays no part.
    return runMapper(entries, count, mapTable, {context, profile, selector},
                     endsFrom(outputIsXyz, inputIsXyz));
}

EngineError mappingIntrpPrecModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                  ProfileRecord* profile, TagSelector selector, ProfileRecord* /*previous*/,
                                  uint32_t outputIsXyz, uint32_t inputIsXyz) {
    // Legacy tags only, with 11 bits between the elements even for an 8-bit grid or without an XYZ
    // end.
    return runMapper(entries, count, mapTag, {context, profile, selector}, endsFrom(outputIsXyz, inputIsXyz),
                     Family::Legacy, Precision::High);
}

EngineError mappingIntrpCurveModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                   ProfileRecord* profile, TagSelector selector, ProfileRecord* /*previous*/,
                                   uint32_t outputIsXyz, uint32_t inputIsXyz) {
    return runMapper(entries, count, mapTag, {context, profile, selector}, endsFrom(outputIsXyz, inputIsXyz),
                     Family::Modular, Precision::AsNeeded);
}

EngineError mappingIntrpCurvePrecModel(EngineContext* context, XformListEntry* entries, uint32_t* count,
                                       ProfileRecord* profile, TagSelector selector,
                                       ProfileRecord* /*previous*/, uint32_t outputIsXyz,
                                       uint32_t inputIsXyz) {
    // As above for the modular tags: identity curves at a non-XYZ end are kept, since {8, 11}
    // changes the bits.
    return runMapper(entries, count, mapTag, {context, profile, selector}, endsFrom(outputIsXyz, inputIsXyz),
                     Family::Modular, Precision::High);
}

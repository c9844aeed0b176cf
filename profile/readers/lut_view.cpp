// Finding and checking the parts of the four lookup-table types.
#include "profile/readers/lut_view.h"

#include "engine/core/checked_size.h"
#include "profile/layout.h"
#include "profile/readers/curves.h"

namespace zoepcm::profile {
namespace {

namespace legacy {
// Splits the bytes of a lookup-table tag into views of its matrix, curves and grid, without
// copying them. LutView::parse looks at the type and takes one of two ways. In a legacy table the
// parts follow one another, so each position results from the sizes before it; in a modular one, a
// list of offsets leads to them. Both ways read the channel counts first, since the sizes of
// curves and grid depend on them, and both use locateNodes for the grid. The views stay valid only
// as long as the bytes that were parsed.
constexpr size_t kMatrixSize = 36;
constexpr size_t kLut8HeadSize = layout::lut::kAfterMatrix;
constexpr size_t kInputEntriesOffset = layout::lut::kAfterMatrix;  // 'mft2' only, like the next
constexpr size_t kOutputEntriesOffset = kInputEntriesOffset + sizeof(uint16_t);
// The two counts make the contents of an 'mft2' start four bytes later than those of an 'mft1'.
constexpr size_t kLut16HeadSize = kOutputEntriesOffset + sizeof(uint16_t);
constexpr size_t kLeastContents = 5;  // with fewer bytes after its head, a tag is cut whatever the head says
constexpr uint32_t kLut8Entries = 256;
// Applied by checkLength, not while parsing.
constexpr uint32_t kMostEntries = 4096;
}  // namespace legacy

namespace modular = layout::modular;
using Offsets = std::array<uint32_t, modular::kElementCount>;

Result<ByteView> part(ByteView tag, uint64_t offset, uint64_t size) {
    if (const auto bytes = tag.slice(offset, size)) return *bytes;
    return MOX_ERR_TAG_TRUNCATED;
}

EngineError readChannels(ByteView tag, LutView& lut) {
    // The grid gets its own copy of the counts, so that it can work out its size without the
    // LutView.
    lut.inputs = lut.grid.inputs = tag.u8(layout::lut::kInputs);
    lut.outputs = lut.grid.outputs = tag.u8(layout::lut::kOutputs);
    if (lut.inputs == 0 || lut.outputs == 0) return MOX_ERR_INVALID_PROFILE;
    // Later steps fill `points` by the number of inputs, so an unsupported count has to stop here.
    const bool supported = isSupportedChannelCount(lut.inputs) && isSupportedChannelCount(lut.outputs);
    return supported ? MOX_OK : MOX_ERR_CONFIGURATION;
}

EngineError locateNodes(ByteView tag, uint64_t offset, GridView& grid) {
    const auto axes = std::span(grid.points).first(grid.inputs);
    // Interpolation needs two points on an axis. There must be at least one axis to take the
    // minimum of, which readChannels ensures by refusing zero inputs.
    if (std::ranges::min(axes) < 2) return MOX_ERR_INVALID_PROFILE;
    // The points and the entry width must be set by now. Three axes of 33 points with three
    // outputs of two bytes take 35937 * 6 = 215622 bytes.
    TRY_ASSIGN(grid.values, part(tag, offset, grid.nodesSize()));
    return MOX_OK;
}

EngineError parseLegacy(ByteView tag, LutView& lut) {
    using namespace legacy;
    const bool wide = lut.type == IC_TYPE_LUT16;
    const uint16_t width = wide ? 2 : 1;
    uint64_t offset = wide ? kLut16HeadSize : kLut8HeadSize;
    if (!tag.holds(offset, kLeastContents)) return MOX_ERR_TAG_TRUNCATED;
    TRY(readChannels(tag, lut));
    lut.matrix = tag.from(layout::lut::kMatrix, kMatrixSize);

    // Each call moves `offset` past the curves it found, so the calls must keep the order of the
    // tag: input curves, grid, output curves.
    const auto nextCurves = [&](uint16_t channels, size_t countOffset) -> Result<SampledCurves> {
        const uint32_t entries = wide ? tag.u16(countOffset) : kLut8Entries;
        // For three channels of an 'mft1' this is 256 * 3 * 1 = 768 bytes.
        TRY_ASSIGN(const ByteView values, part(tag, offset, uint64_t{entries} * channels * width));
        offset += values.size();
        return SampledCurves{values, channels, entries, width};
    };
    TRY_ASSIGN(lut.inputCurves, nextCurves(lut.inputs, kInputEntriesOffset));

    // The head has a single number of points, which holds for all axes.
    std::fill_n(lut.grid.points.begin(), lut.inputs, tag.u8(layout::lut::kGridPoints));
    lut.grid.bytesPerEntry = width;
    TRY(locateNodes(tag, offset, lut.grid));
    offset += lut.grid.values.size();

    TRY_ASSIGN(lut.outputCurves, nextCurves(lut.outputs, kOutputEntriesOffset));
    return MOX_OK;
}

EngineError parseModularGrid(ByteView tag, uint32_t offset, GridView& grid) {
    using namespace modular;
    TRY_ASSIGN(const ByteView head, part(tag, offset, kGridHeadSize));
    std::copy_n(head.begin(), grid.inputs, grid.points.begin());
    grid.bytesPerEntry = head.u8(kGridPrecision);
    // The width is a factor of the grid's size, so it is checked before the nodes are located.
    if (grid.bytesPerEntry != 1 && grid.bytesPerEntry != 2) return MOX_ERR_INVALID_PROFILE;
    return locateNodes(tag, uint64_t{offset} + kGridHeadSize, grid);
}

Result<CurveSetView> parseCurveSet(ByteView tag, const Offsets& offsets, modular::Element element,
                                   unsigned count) {
    const uint32_t start = offsets[element];
    // Offset zero marks an element that the table does not have.
    if (start == 0) return CurveSetView();
    if (start == tag.size()) return MOX_ERR_INVALID_PROFILE;
    // Run for its checks alone: it makes sure that `count` whole curves start here. The extent of
    // the view comes from the offsets below.
    TRY(CurveElements::locate(tag.from(start), count).error());

    // The elements may lie in any order.
    size_t end = tag.size();
    for (const uint32_t other : offsets) {
        // The set ends at the nearest later element. With offsets 32, 200 and 300, the one at 32
        // gets 168 bytes. Elements sharing an offset don't cut each other short, and absent ones,
        // being zero, are never later.
        if (other > start) end = std::min<size_t>(end, other);
    }
    return CurveSetView{tag.from(start, end - start), count};
}

EngineError parseModular(ByteView tag, LutView& lut) {
    using namespace modular;
    if (!tag.holds(0, kHeadSize)) return MOX_ERR_TAG_TRUNCATED;
    const auto offsets = tag.read<Offsets>(kOffsets);
    if (offsets == Offsets{}) return MOX_ERR_INVALID_PROFILE;
    TRY(readChannels(tag, lut));

    const bool toConnection = lut.type == IC_TYPE_LUT_A_TO_B;
    // The A curves lie on the device side, the M and B curves on the connection side, whichever
    // way the table runs.
    const unsigned deviceChannels = toConnection ? lut.inputs : lut.outputs;
    const unsigned connectionChannels = toConnection ? lut.outputs : lut.inputs;
    TRY_ASSIGN(lut.aCurves, parseCurveSet(tag, offsets, kACurves, deviceChannels));
    TRY_ASSIGN(lut.mCurves, parseCurveSet(tag, offsets, kMCurves, connectionChannels));
    TRY_ASSIGN(lut.bCurves, parseCurveSet(tag, offsets, kBCurves, connectionChannels));
    if (offsets[kMatrix] != 0) {
        TRY_ASSIGN(lut.matrix, part(tag, offsets[kMatrix], kMatrixWords * sizeof(int32_t)));
    }
    // A table without a grid is accepted, and its grid values stay empty.
    return offsets[kGrid] != 0 ? parseModularGrid(tag, offsets[kGrid], lut.grid) : MOX_OK;
}

}  // namespace

EngineError SampledCurves::checkLength() const {
    return entries >= 2 && entries <= legacy::kMostEntries ? MOX_OK : MOX_ERR_INVALID_PROFILE;
}

uint64_t GridView::nodesSize() const {
    uint64_t size = uint64_t{outputs} * bytesPerEntry;
    // The product can exceed 64 bits: eight axes of 255 points nearly fill them before the entry
    // size is counted.
    for (unsigned axis = 0; axis < inputs; ++axis) size = checkedProduct(size, points[axis]);
    return size;
}

uint64_t GridView::centersSize() const {
    GridView cells = *this;
    // There is one cell fewer than points on an axis, so 33 points give 32 centers. This works on
    // a copy and relies on the axes having points.
    for (unsigned axis = 0; axis < inputs; ++axis) --cells.points[axis];
    return cells.nodesSize();
}

bool LutView::isLegacy() const {
    return type == IC_TYPE_LUT8 || type == IC_TYPE_LUT16;
}

bool LutView::hasLinearInputCurves() const {
    return isLinear(inputCurves.values.data(), inputCurves.entries, type, inputs) != 0;
}

Affine LutView::affine() const {
    if (matrix.empty()) return {};
    // The nine matrix numbers take 36 bytes, and a modular matrix has its three offsets right
    // after them. The view of a legacy matrix ends there.
    return {readFixed<9>(matrix), readFixed<3>(matrix, legacy::kMatrixSize)};
}

Result<LutView> LutView::parse(ByteView tag) {
    LutView lut;
    lut.type = tag.u32(0);
    if (!lut.isLegacy() && lut.type != IC_TYPE_LUT_A_TO_B && lut.type != IC_TYPE_LUT_B_TO_A) {
        return MOX_ERR_INVALID_PROFILE;
    }
    TRY(lut.isLegacy() ? parseLegacy(tag, lut) : parseModular(tag, lut));
    return lut;
}

}  // namespace zoepcm::profile

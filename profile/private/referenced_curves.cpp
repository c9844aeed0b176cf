// Cutting one set of curves out of a curve, lut8 or lut16 tag.
#include "profile/private/referenced_curves.h"

#include <array>
#include <bit>

#include "engine/core/checked_size.h"
#include "profile/layout.h"

namespace zoepcm {
namespace {

// Copies curves out of an ICC tag and puts a three-byte head before them, so that they look like
// parameters carried by the operation itself. loadReferencedCurves runs checkReference first,
// because the functions that locate the curves take anything that isn't lut8 for lut16, and any
// variant that isn't a lut one for a curve tag. The place they compute comes from counts in the
// tag and is checked against its size before anything is copied.
constexpr uint32_t kLut8CurveEntries = 256;
constexpr uint32_t kLut16InputEntries = layout::lut::kAfterMatrix;
constexpr uint32_t kLut16OutputEntries = kLut16InputEntries + sizeof(uint16_t);
// Two 16-bit counts precede the tables of a lut16, which thus start four bytes later than those of
// a lut8.
constexpr uint32_t kLut16Tables = kLut16OutputEntries + sizeof(uint16_t);

struct Curves {
    unsigned channels;
    uint32_t entries;
    unsigned entrySize;
    uint64_t offset;

    // Widened before multiplying: a 32-bit count of two-byte entries can pass 4 GiB.
    uint64_t size() const { return uint64_t{channels} * entries * entrySize; }
};

EngineError checkReference(const OperationInfo& operation, ICSignature type) {
    if (operation.type != MOX_OPERATION_CURVES && operation.type != MOX_OPERATION_FUDGE_CURVES) {
        return MOX_ERR_OPERATION_TYPE;
    }
    switch (operation.variant) {
    case MOX_CURVES_LUT_INPUT:
    case MOX_CURVES_LUT_OUTPUT:
        return type == IC_TYPE_LUT8 || type == IC_TYPE_LUT16 ? MOX_OK : MOX_ERR_TAG_TYPE;
    case MOX_CURVES_CURVE_TAG: return type == IC_TYPE_CURVE ? MOX_OK : MOX_ERR_TAG_TYPE;
    default: return MOX_ERR_CURVE_ENTRY_SIZE;
    }
}

Curves inputCurvesOf(ByteView lut) {
    using namespace layout::lut;
    const unsigned channels = lut.u8(kInputs);
    if (lut.u32(0) == IC_TYPE_LUT8) return {channels, kLut8CurveEntries, sizeof(uint8_t), kAfterMatrix};
    return {channels, lut.u16(kLut16InputEntries), sizeof(uint16_t), kLut16Tables};
}

// They follow the input curves and the grid.
Curves outputCurvesOf(ByteView lut) {
    using namespace layout::lut;
    const Curves input = inputCurvesOf(lut);
    const unsigned channels = lut.u8(kOutputs);
    const uint32_t entries = lut.u32(0) == IC_TYPE_LUT8 ? kLut8CurveEntries : lut.u16(kLut16OutputEntries);
    // The grid has a value per output at each node. A lut8 with 3 inputs, 3 outputs and 17 grid
    // points has 768 bytes of input curves and 17 * 17 * 17 * 3 = 14739 of grid, so its output
    // curves start 15507 bytes after kAfterMatrix.
    const uint64_t gridSize = checkedPower(lut.u8(kGridPoints), input.channels) * channels * input.entrySize;
    return {channels, entries, input.entrySize, input.offset + input.size() + gridSize};
}

Curves locateCurves(ByteView tag, uint32_t variant) {
    switch (variant) {
    case MOX_CURVES_LUT_INPUT: return inputCurvesOf(tag);
    case MOX_CURVES_LUT_OUTPUT: return outputCurvesOf(tag);
    default: return {1, tag.u32(layout::curve::kCount), sizeof(uint16_t), layout::curve::kEntries};
    }
}

}  // namespace

Result<Block<uint8_t>> loadReferencedCurves(EngineContext* context, const ProfileRecord& profile,
                                            const OperationInfo& operation) {
    TRY_ASSIGN(const Block<uint8_t> block, loadTag(context, profile, operation.referencedTag));
    const ByteView tag = viewOf(block);
    TRY(checkReference(operation, tag.u32(0)));
    const Curves curves = locateCurves(tag, operation.variant);
    if (curves.channels == 2 || curves.channels > 4) return MOX_ERR_CONFIGURATION;
    if (!tag.holds(curves.offset, curves.size())) return MOX_ERR_TAG_TRUNCATED;

    // Halving first makes 0 and 1 entries both give 0. 256 gives bit_width(128) = 8, and so does
    // 300.
    const auto log2OfEntries = static_cast<uint8_t>(std::bit_width(curves.entries / 2));  // rounded down
    const std::array head = {static_cast<uint8_t>(curves.channels), log2OfEntries,
                             static_cast<uint8_t>(8 * curves.entrySize)};
    // Three lut8 curves take 3 + 768 = 771 bytes, with the head 3, 8, 8. The two copies fill the
    // block completely, so it needs no clearing.
    Block<uint8_t> parameters = allocateForOverwrite<uint8_t>(context, head.size() + curves.size());
    if (!parameters) return MOX_ERR_NO_MEMORY;
    std::ranges::copy(head, parameters.begin());
    std::ranges::copy(tag.from(curves.offset, curves.size()), parameters.begin() + head.size());
    return parameters;
}

}  // namespace zoepcm

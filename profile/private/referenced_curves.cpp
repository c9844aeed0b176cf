// Cutting one set of curves out of a curve, lut8 or lut16 tag.
#include "profile/private/referenced_curves.h"

#include <array>
#include <bit>

#include "engine/core/checked_size.h"
#include "profile/layout.h"

namespace zoepcm {
namespace {

constexpr uint32_t kLut8CurveEntries = 256;

struct Curves {
    unsigned channels;
    uint32_t entries;
    unsigned entrySize;
    uint64_t offset;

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

Curves locateCurves(ByteView tag, uint32_t variant) {
    using namespace layout::lut;
    if (variant == MOX_CURVES_CURVE_TAG)
        return {1, tag.u32(layout::curve::kCount), 2, layout::curve::kEntries};

    const bool isWide = tag.u32(0) == IC_TYPE_LUT16;
    const Curves input = isWide ? Curves{tag.u8(kInputs), tag.u16(kAfterMatrix), 2, kAfterMatrix + 4}
                                : Curves{tag.u8(kInputs), kLut8CurveEntries, 1, kAfterMatrix};
    if (variant == MOX_CURVES_LUT_INPUT) return input;

    const unsigned outputs = tag.u8(kOutputs);
    const uint64_t gridSize = checkedPower(tag.u8(kGridPoints), input.channels) * outputs * input.entrySize;
    return {outputs, isWide ? tag.u16(kAfterMatrix + 2) : kLut8CurveEntries, input.entrySize,
            input.offset + input.size() + gridSize};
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

    const std::array head = {static_cast<uint8_t>(curves.channels),
                             static_cast<uint8_t>(std::bit_width(curves.entries / 2)),
                             static_cast<uint8_t>(8 * curves.entrySize)};
    Block<uint8_t> parameters = allocateForOverwrite<uint8_t>(context, head.size() + curves.size());
    if (!parameters) return MOX_ERR_NO_MEMORY;
    std::ranges::copy(tag.from(curves.offset, curves.size()),
                      std::ranges::copy(head, parameters.begin()).out);
    return parameters;
}

}  // namespace zoepcm

// Samples a transform for a device link: at the nodes of a grid and, with three inputs, at the centres of
// its cells as well.
#include <zoepcm/lowlevel/sampling.h>

#include "engine/core/checked_size.h"
#include "engine/core/pixel.h"
#include "engine/transform_builder/sampling/folding.h"
#include "engine/transform_builder/sampling/sampler.h"

namespace zoepcm {
namespace {

// In a profile 16-bit values fill their range, so each code is widened by repeating its top bits.
template <typename Sample>
Result<Block<Sample>> sampleFullScale(EngineContext* context, Xform& xform, const SampleAxis& axis) {
    TRY_ASSIGN(Block<Sample> table, sampleGrid<Sample>(context, xform, axis));
    // Byte samples already use their whole range and are returned as sampled.
    if constexpr (sizeof(Sample) > 1) {
        const unsigned bits = codeBits(xform.outSpace, xform.flags);
        // The table holds one group of output samples per node. With three inputs and 17 points
        // that is 17 x 17 x 17 = 4913 groups, and only these samples are widened.
        const uint64_t nodes = checkedPower(axis.count, xform.inChannels);
        for (Sample& code : table.span().first(nodes * xform.outChannels)) {
            // With 11 bits, 2047 becomes 65504 | 31 = 65535 and 1024 becomes 32768 | 16 = 32784,
            // so the top code reaches full scale. A plain shift would stop at 65504. The second
            // shift needs at least 8 bits.
            code = static_cast<Sample>((code << (kWordBits - bits)) | (code >> (2 * bits - kWordBits)));
        }
    }
    return table;
}

template <typename Sample>
EngineError sampleLink(EngineContext* context, Xform* xform, Sample** grid, Sample** centers,
                       uint32_t* points, ICSignature* inSpace, ICSignature* outSpace) {
    constexpr bool kBytes = sizeof(Sample) == 1;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!grid || !centers || !points || !inSpace || !outSpace) return MOX_ERR_PARAMETER;
    *grid = *centers = nullptr;
    if (!xform) return MOX_ERR_MISSING_ARGUMENT;
    // A chain this cheap gets no link. Both table pointers have already been cleared, so the
    // caller finds null and not stale values.
    if (xform->cost <= kCostOfShortChain) return MOX_ERR_CHAIN_TOO_SHORT;
    *inSpace = xform->inSpace;
    *outSpace = xform->outSpace;
    // Byte tables are not made for XYZ on either end; the 16-bit variant takes it.
    if (kBytes && (*inSpace == IC_SPACE_XYZ || *outSpace == IC_SPACE_XYZ)) return MOX_ERR_CONFIGURATION;

    // This is the depth of the input axis. The output depth is worked out separately in
    // sampleFullScale, as the two spaces can differ.
    const unsigned bits = kBytes ? kNormalBits : codeBits(xform->inSpace, xform->flags);
    const uint16_t axisPoints = samplePoints(xform->inChannels, xform->in3 == 1, xform->flags);
    Block<Sample> centerTable;
    if (xform->in3 == 1) {
        // There is one cell fewer than there are nodes along each axis: 17 points give 16 centres,
        // or 4096 cells for three inputs.
        TRY_ASSIGN(centerTable, sampleFullScale<Sample>(context, *xform, centerAxis(axisPoints - 1, bits)));
    }
    // Both tables stay in their blocks until the second one has succeeded, so a failure here hands
    // nothing to the caller. After the release below the caller owns them.
    TRY_ASSIGN(Block<Sample> nodeTable, sampleFullScale<Sample>(context, *xform, nodeAxis(axisPoints, bits)));
    *grid = nodeTable.release();
    *centers = centerTable.release();
    *points = axisPoints;
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

// The type of the table pointers selects the sample type, so this call samples bytes and
// findComposeTblHQ 16-bit words.
EngineError findComposeTbl(EngineContext* context, Xform* xform, uint8_t** grid, uint8_t** centers,
                           uint32_t* points, ICSignature* inSpace, ICSignature* outSpace) {
    return sampleLink(context, xform, grid, centers, points, inSpace, outSpace);
}

EngineError findComposeTblHQ(EngineContext* context, Xform* xform, uint16_t** grid, uint16_t** centers,
                             uint32_t* points, ICSignature* inSpace, ICSignature* outSpace) {
    return sampleLink(context, xform, grid, centers, points, inSpace, outSpace);
}

// Multilinear interpolation of float pixels in a grid of 8-bit nodes, for three and four inputs.
#include <zoepcm/lowlevel/float_operators.h>

#include "engine/core/checked_size.h"
#include "operators/arithmetic.h"
#include "operators/pixel_loop.h"

namespace zoepcm::operators {
namespace {

// Converts float pixels by blending the grid nodes around each one, linearly along every input
// axis. Init checks the shape of the grid and derives a stride for each axis and the width of a
// cell. A Run finds the cell and the distance into it for each input, which together give one
// corner node, and then interpolates recursively from that corner for each output. Inputs are
// codes from 0 to 255, but an axis is 256 long so that it divides evenly into cells.
constexpr uint32_t kAxisLength = 1 << kNormalBits;

template <unsigned Inputs>
struct FloatGrid {
    Block<uint8_t> nodes;
    // How many bytes apart two neighboring nodes are along each axis.
    std::array<uint32_t, Inputs> strides = {};
    uint32_t outputs = 0;
    // The width of a cell in input codes, 16 for 17 grid points.
    uint32_t cellSize = 0;

    // The cell along one axis, and the distance into it in codes.
    std::pair<uint32_t, float> locate(float input) const {
        // Inputs outside the range are moved to its ends, so no cell outside the grid can be
        // selected.
        input = limited<float>(input, 0, kTopNormalCode);
        // With cells of 16, the input 31.7 rounds to 32, a node, and is truncated to 31 instead.
        // That gives cell 1 and distance 15.7.
        const uint32_t nearest = nearestCode(input);
        // A value just below a node belongs to the cell before it, though it rounds to the node.
        const uint32_t code = nearest % cellSize == 0 ? truncated<uint32_t>(input) : nearest;
        // The code is at most 255, so this is at most the last cell, and the node after it exists.
        // With 17 points, code 255 falls in cell 15 and its distance of 16 reaches node 16.
        const uint32_t cell = code / cellSize;
        // The last node is at 256, but the top code has to reach it.
        return {cell, code == kTopNormalCode ? cellSize : input - static_cast<float>(cell * cellSize)};
    }

    // Interpolates along this axis between the results of all later ones.
    template <unsigned Axis = 0>
    float interpolate(const uint8_t* corner, const std::array<float, Inputs>& distances) const {
        // All axes are settled, and `corner` has been moved to one node of the cell.
        if constexpr (Axis == Inputs) {
            return *corner;
        } else {
            // Each axis doubles the calls, so three inputs read 8 nodes and four read 16.
            const float lower = interpolate<Axis + 1>(corner, distances);
            const float upper = interpolate<Axis + 1>(corner + strides[Axis], distances);
            const auto size = static_cast<float>(cellSize);
            // The weights add up to the cell size. With a size of 16 and a distance of 4, the
            // nodes 10 and 30 give (10 x 12 + 30 x 4) / 16 = 15.
            return (lower * (size - distances[Axis]) + upper * distances[Axis]) / size;
        }
    }

    // The outputs overwrite the inputs in the same slots, so all inputs are located before the
    // first output is written.
    void convert(float* slots) const {
        const uint8_t* corner = nodes.data();
        std::array<float, Inputs> distances;
        for (unsigned axis = 0; axis < Inputs; ++axis) {
            const auto [cell, distance] = locate(slots[firstSlot(Inputs) + axis]);
            corner += cell * strides[axis];
            distances[axis] = distance;
        }
        // The outputs of a node lie side by side, so adding k to the corner selects output k
        // throughout the cell.
        for (unsigned k = 0; k < outputs; ++k) {
            slots[firstSlot(outputs) + k] = interpolate(corner + k, distances);
        }
    }
};

template <unsigned Inputs>
Result<Owned<FloatGrid<Inputs>>> adoptGrid(EngineContext* context, const FloatTriIntrpParams& params) {
    if (params.outputs == 0 || params.outputs > kNarrowSlots) return MOX_ERR_CONFIGURATION;
    // The test for two points comes first because it prevents a division by zero. Nine points
    // pass, as 256 is a multiple of 8; ten fail, as it is not one of 9.
    if (params.gridPoints < 2 || kAxisLength % (params.gridPoints - 1) != 0) return MOX_ERR_CONFIGURATION;
    // Bounds the size of the grid before it is multiplied up in 32 bits below.
    if (checkedPower(params.gridPoints, Inputs) * params.outputs > kMaxAllocation) {
        return MOX_ERR_CONFIGURATION;
    }
    TRY_ASSIGN(auto grid, createState<FloatGrid<Inputs>>(context));
    grid->outputs = params.outputs;
    grid->cellSize = kAxisLength / (params.gridPoints - 1);
    uint32_t size = params.outputs;
    // The last input varies fastest. For three inputs, 17 points and 3 outputs, the strides from
    // last to first are 3, 51 and 867, and `size` ends as the whole grid, 14739 bytes.
    for (unsigned axis = Inputs; axis-- > 0; size *= params.gridPoints) grid->strides[axis] = size;
    grid->nodes = Block<uint8_t>(context, params.table, size);
    return grid;
}

template <unsigned Inputs>
EngineError interpolateAll(const FloatGrid<Inputs>& grid, float* pixels, size_t count) {
    // Init accepts a missing table, so this is where it is reported.
    if (!grid.nodes) return MOX_ERR_MISSING_ARGUMENT;
    forEachPixel(pixels, count, [&](float* slots) { grid.convert(slots); });
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitFloat3DtoNDTriIntrp(EngineContext* context, const FloatTriIntrpParams* params,
                                        void** state) {
    return initOperator(context, params, state, adoptGrid<3>);
}

EngineError MOX_Float3DtoNDTriInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<FloatGrid<3>, float>(context, pixels, state, count, interpolateAll<3>);
}

EngineError MOX_KillFloat3DtoNDTriIntrp(EngineContext* context, void* state) {
    return killOperator<FloatGrid<3>>(context, state, MOX_ERR_MISSING_ARGUMENT);
}

EngineError MOX_InitFloat4DtoNDTriIntrp(EngineContext* context, const FloatTriIntrpParams* params,
                                        void** state) {
    return initOperator(context, params, state, adoptGrid<4>);
}

// The number of inputs is part of the state's type, so this needs a state from the Init for four
// inputs.
EngineError MOX_Float4DtoNDTriInterp(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<FloatGrid<4>, float>(context, pixels, state, count, interpolateAll<4>);
}

EngineError MOX_KillFloat4DtoNDTriIntrp(EngineContext* context, void* state) {
    return killOperator<FloatGrid<4>>(context, state);
}

// The draft operator: each of three channels is interpolated along its own axis, the other two being cut down
// to their cells.
#include <zoepcm/lowlevel/interpolation.h>

#include "base/abi.h"
#include "kernels/grid_state.h"
#include "kernels/pixel_walk.h"

// Converts 8-bit three-channel pixels in place through a grid whose nodes hold three bytes each.
// The init call builds the state, the run call applies convertDraft to it as often as needed, and
// the kill call ends it. Each output follows its own input smoothly but jumps when another input
// enters a new cell.
static_assert(sizeof(DraftRGB2CMYParams) == zoepcm::perTarget(8, 16));

namespace zoepcm::kernels {
namespace {

constexpr unsigned kChannels = 3;
constexpr unsigned kCellShift = 3;
constexpr unsigned kCell = 1 << kCellShift;
// With 8-bit codes this means 33 points, or 32 cells of 8 codes. Code 255 lies in cell 31, so its
// upper neighbour, node 32, exists without a clamp.
static_assert(kCell * (MOX_DRAFT_GRID_POINTS - 1) == maxCode(kNormalBits) + 1);

NewGridState newDraftState(EngineContext* context, const DraftRGB2CMYParams& params) {
    // The cell shift is fixed at compile time and would index a grid of another size wrongly.
    if (params.gridPoints != MOX_DRAFT_GRID_POINTS) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(const Lattice lattice,
               evenLattice(kChannels, params.gridPoints, kNormalBits, kChannels, sizeof *params.grid));
    return newGridState(context, lattice, params.grid);
}

EngineError convertDraft(GridState& grid, uint8_t* pixels, size_t count) {
    // Comes before the table check, so an empty run succeeds even without nodes.
    if (count == 0) return MOX_OK;
    const uint8_t* nodes = grid.tables<uint8_t>().nodes.data();
    if (!nodes) return MOX_ERR_MISSING_ARGUMENT;

    const auto interpolate = [nodes, axes = grid.lattice.axes](const auto& codes, unsigned,
                                                               uint8_t* results) {
        const uint8_t* base = nodes;
#pragma GCC unroll 3
        for (unsigned a = 0; a < kChannels; ++a) base += (codes[a] >> kCellShift) * axes[a].stride;
#pragma GCC unroll 3
        for (unsigned a = 0; a < kChannels; ++a) {
            const unsigned fraction = codes[a] % kCell;
            // Code 101 gives cell 12 and fraction 5. Between node values 40 and 50 the sum is 3 *
            // 40 + 5 * 50 = 370; adding 4 before the shift rounds it to 46.
            const unsigned sum = (kCell - fraction) * base[a] + fraction * base[axes[a].stride + a];
            results[a] = static_cast<uint8_t>((sum + kCell / 2) >> kCellShift);
        }
    };
    walkPixels<kChannels>(pixels, count, kChannels, Leading::Kept, interpolate);
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm;
using namespace zoepcm::kernels;

EngineError MOX_InitDraftRGB2CMY(EngineContext* context, const DraftRGB2CMYParams* params, void** state) {
    return initGridOperator(context, params, state, newDraftState);
}

EngineError MOX_DraftRGB2CMY(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<GridState, uint8_t>(context, pixels, state, count, convertDraft, MOX_ERR_NO_XFORM);
}

EngineError MOX_KillDraftRGB2CMY(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

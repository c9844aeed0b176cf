// The draft operator: each of three channels is interpolated along its own axis, the other two being cut down
// to their cells.
#include <zoepcm/lowlevel/interpolation.h>

#include "base/abi.h"
#include "kernels/grid_state.h"

static_assert(sizeof(DraftRGB2CMYParams) == zoepcm::perTarget(8, 16));

namespace zoepcm::kernels {
namespace {

constexpr unsigned kChannels = 3;
constexpr unsigned kCellShift = 3;
constexpr unsigned kCell = 1 << kCellShift;
static_assert(kCell * (MOX_DRAFT_GRID_POINTS - 1) == maxCode(kNormalBits) + 1);

NewGridState newDraftState(EngineContext* context, const DraftRGB2CMYParams& params) {
    if (params.gridPoints != MOX_DRAFT_GRID_POINTS) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(const Lattice lattice, evenLattice(kChannels, params.gridPoints, kNormalBits, kChannels, 1));
    return newGridState(context, lattice, params.grid);
}

EngineError convertDraft(const Lattice& lattice, const uint8_t* nodes, uint8_t* pixels, size_t count) {
    const auto interpolate = [nodes, axes = lattice.axes](const auto& codes, unsigned, uint8_t* results) {
        const uint8_t* base = nodes;
#pragma GCC unroll 3
        for (unsigned a = 0; a < kChannels; ++a) base += (codes[a] >> kCellShift) * axes[a].stride;
#pragma GCC unroll 3
        for (unsigned a = 0; a < kChannels; ++a) {
            const unsigned fraction = codes[a] % kCell;
            const unsigned sum = (kCell - fraction) * base[a] + fraction * base[axes[a].stride + a];
            results[a] = static_cast<uint8_t>((sum + kCell / 2) >> kCellShift);
        }
    };
    walkPixels<kChannels>(pixels, count, kChannels, Leading::Kept, interpolate);
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm::kernels

using namespace zoepcm::kernels;

EngineError MOX_InitDraftRGB2CMY(EngineContext* context, const DraftRGB2CMYParams* params, void** state) {
    return initGridOperator(context, params, state, newDraftState);
}

EngineError MOX_DraftRGB2CMY(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runGridOperator<uint8_t, uint8_t>(context, pixels, state, count, convertDraft);
}

EngineError MOX_KillDraftRGB2CMY(EngineContext* context, void* state) {
    return killGridOperator(context, state);
}

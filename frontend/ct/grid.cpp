// The exported tables of the grid of 32 nodes.
#include "frontend/ct/grid.h"

#include <zoepcm/lowlevel/ct_tables.h>

#include "base/exported_table.h"

namespace zoepcm::ct {
namespace {

// Tabulates where a channel's code falls on the 32-node grid: its position, then that position's
// node and remainder. Code 128 gives position 124, so node 15 and remainder 4. Code 255 gives 248,
// hence 249 entries.
constexpr size_t kPositions = kLastPosition<Grid32> + 1;

constexpr uint32_t cellOf(uint32_t position) {
    return position / Grid32::kStep;
}

constexpr uint32_t fractionOf(uint32_t position) {
    return position % Grid32::kStep;
}

// The last node is its own neighbour, so a lookup at position 248 stays inside the grid.
constexpr uint32_t nextNode(uint32_t node) {
    return std::min(node + 1, Grid32::kNodes - 1);
}

}  // namespace
}  // namespace zoepcm::ct

using namespace zoepcm;
using namespace zoepcm::ct;

ZOEPCM_DEFINE_TABLE(dt_Lut32TBL, tabulate<uint32_t, 256>(positionOf<Grid32>));
ZOEPCM_DEFINE_TABLE(dt_Lut8Up5TBL, tabulate<uint32_t, kPositions>(cellOf));
ZOEPCM_DEFINE_TABLE(dt_Lut8Low3TBL, tabulate<uint32_t, kPositions>(fractionOf));
ZOEPCM_DEFINE_TABLE(dt_Lut8add1TBL, tabulate<uint32_t, Grid32::kNodes>(nextNode));

// The private tables that operations refer to: grids with their cell centres, and black-generation curves.
#pragma once

#include <zoepcm/lowlevel/tag_readers.h>

#include "engine/core/memory.h"
#include "profile/readers/lut_view.h"

namespace zoepcm::profile {

// For a private table's bit counts, which must be 1 to 16: how many entries so many input bits index, and how
// many bytes an entry of so many bits takes.
Result<uint32_t> entriesFor(uint8_t inputBits);
Result<uint16_t> bytesFor(uint8_t outputBits);

struct PiGrid {
    Block<uint8_t> table;
    Block<uint8_t> parentTag;  // null unless the grid is borrowed from an ICC tag
    GridView grid;             // into one of the two
    ByteView centers;          // may be empty
};

// The kinds of PI table for removing cyan, magenta and yellow, and for generating black.
inline constexpr std::array<uint32_t, 4> kUcrTableKinds = {3, 4, 5, 6};

struct UcrCurve {
    Block<uint8_t> table;
    uint32_t entries = 0;
    uint16_t bytesPerEntry = 0;
};

Result<PiGrid> readPiGrid(EngineContext* context, ProfileRecord* profile, uint32_t id);
Result<UcrCurve> readUcrCurve(EngineContext* context, ProfileRecord* profile, uint32_t kind, uint32_t id);

}  // namespace zoepcm::profile

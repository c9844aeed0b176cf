// A folded grid of three or four inputs as the /Table of a colour space or the /RenderTable of a dictionary.
#pragma once

#include <zoepcm/transform.h>

#include "postscript/text.h"

namespace zoepcm::postscript {

// The operator that a fold left, and what is needed to read its grid.
struct FoldedGrid {
    void* state;
    XformFlags flags;  // of the fold
    unsigned bits;     // of its codes: kNormalBits or kHighBits
    unsigned inputs;
    unsigned outputs;
};

struct Table {
    Block<uint8_t> nodes;  // first input slowest, outputs innermost
    unsigned inputs;
    unsigned outputs;
    unsigned points;
};

// MOX_ERR_MISSING_ARGUMENT without a grid of that precision, MOX_ERR_CONFIGURATION for one that is too small.
Result<Table> readTable(const EngineContext* context, const FoldedGrid& grid);

// `axesListed` is how often the table's opening states the number of points.
void writeTable(Text& text, const Table& table, unsigned axesListed, Direction direction, bool binary);

}  // namespace zoepcm::postscript

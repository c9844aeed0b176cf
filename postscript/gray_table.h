// A gray device's table as a sampled curve, in either direction.
#pragma once

#include <array>

#include "engine/core/pixel.h"
#include "postscript/table.h"

namespace zoepcm::postscript {

inline constexpr unsigned kGraySamples = 33;

struct GraySamples {
    std::array<uint8_t, kGraySamples> values;
    unsigned count;

    Bytes bytes() const { return Bytes(values).first(count); }
};

// The first output of each node of a one-input grid. Lightness is first turned into luminance, in the grid.
Result<GraySamples> readDecodingSamples(const FoldedGrid& grid, ICSignature outSpace);

// What a grid from Lab to gray gives for neutrals that are evenly spaced in Y.
Result<GraySamples> readEncodingSamples(EngineContext* context, const FoldedGrid& grid);

// One procedure for each component of /EncodeABC.
void writeEncodingCurves(Text& text, const GraySamples& samples);

}  // namespace zoepcm::postscript

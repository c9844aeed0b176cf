// Small tags in host byte order. Each block is null when memory runs out.
#pragma once

#include <string_view>

#include "engine/core/memory.h"

namespace zoepcm {

Block<uint8_t> makeTextTag(EngineContext* context, std::string_view text);
Block<uint8_t> makeDescriptionTag(EngineContext* context, std::string_view text);
Block<uint8_t> makeCurveTag(EngineContext* context, std::span<const uint16_t> entries);

// From s15.16 numbers, three to a colour.
Block<uint8_t> makeXyzTag(EngineContext* context, std::span<const int32_t> values);

// Truncates toward zero and saturates; NaN gives 0.
int32_t truncateToInt32(double value);

}  // namespace zoepcm

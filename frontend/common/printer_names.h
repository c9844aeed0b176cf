// The driver families, each with an info module of its own.
#pragma once

#include <cstdint>

namespace zoepcm {

// The word in the module's file name, lib<word>.so. `model` may be null.
const char* driverFamilyOf(const char* model, uint16_t pdl);

}  // namespace zoepcm

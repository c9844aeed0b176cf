// The printer that is known by name, and the driver families, each with an info module of its own.
#pragma once

#include <cstdint>

namespace zoepcm {

// It has a colour profile of its own.
inline constexpr uint16_t kListedPrinterId = 200;

// The word in the module's file name, lib<word>.so. `model` may be null.
const char* driverFamilyOf(const char* model, uint16_t pdl);

}  // namespace zoepcm

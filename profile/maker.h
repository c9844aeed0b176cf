// How the profiles that come with the engine, or are made by it, identify themselves.
#pragma once

#include <zoepcm/base.h>

namespace zoepcm {

inline constexpr ICSignature kEngineSignature = IC_SIGNATURE('M', 'X', 'C', 'M');
inline constexpr ICSignature kMakerSignature = IC_SIGNATURE('Z', 'O', 'R', 'V');

}  // namespace zoepcm

// Runs of one colour, which make up most of an office page and need converting only once.
#pragma once

#include <cstdint>
#include <cstring>

namespace zoepcm {

// For a count of 1 or more.
inline bool isRun(const uint8_t* pixels, size_t pixelSize, size_t count) {
    return std::memcmp(pixels, pixels + pixelSize, (count - 1) * pixelSize) == 0;
}

}  // namespace zoepcm

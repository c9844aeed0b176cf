// The lines that the driver hands over: their pixel formats and their pads.
#pragma once

#include <zoepcm/ct.h>

#include <algorithm>
#include <cstring>

#include "frontend/common/color_cache.h"

namespace zoepcm::ct {

constexpr size_t pixelCount(int32_t count) {
    return std::max(count, 0);
}

constexpr bool isGray(Rgb color) {
    return color.r == color.g && color.g == color.b;
}

class RgbLine {
public:
    RgbLine(const uint8_t* pixels, uint32_t format)
        : pixels_(pixels),
          pixelSize_(format == CT_FORMAT_BGRX ? 4 : 3),
          red_(format == CT_FORMAT_RGB ? 0 : 2) {}

    const uint8_t* data() const { return pixels_; }
    size_t pixelSize() const { return pixelSize_; }
    bool redFirst() const { return red_ == 0; }

    Rgb operator[](size_t index) const {
        const uint8_t* pixel = pixels_ + index * pixelSize_;
        return {pixel[red_], pixel[1], pixel[2 - red_]};
    }

    RgbLine from(size_t index) const {
        RgbLine rest = *this;
        rest.pixels_ += index * pixelSize_;
        return rest;
    }

private:
    const uint8_t* pixels_;
    size_t pixelSize_;
    size_t red_;
};

// Clears the pads of an output line around `convert`, which is told where the converted pixels go.
template <typename Convert>
void writePadded(void* destination, size_t pixelSize, int32_t leftPad, int32_t count, int32_t rightPad,
                 Convert convert) {
    auto* line = static_cast<uint8_t*>(destination);
    uint8_t* pixels = std::fill_n(line, pixelCount(leftPad) * pixelSize, 0);
    convert(pixels);
    std::fill_n(pixels + pixelCount(count) * pixelSize, pixelCount(rightPad) * pixelSize, 0);
}

}  // namespace zoepcm::ct

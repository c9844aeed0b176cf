// The six pixel formats, and running a pixel rule over a colour word or a line. A rule maps an Rgb to an Rgb
// or to a gray byte.
#pragma once

#include <zoepcm/cms.h>

#include <cstring>
#include <type_traits>

#include "frontend/common/color_cache.h"

namespace zoepcm::cms {

// Green is always byte 1.
struct PixelLayout {
    size_t size, red, blue;
};

inline constexpr PixelLayout kRgb{.size = 3, .red = 0, .blue = 2};
inline constexpr PixelLayout kBgr{.size = 3, .red = 2, .blue = 0};
inline constexpr PixelLayout kBgrx{.size = 4, .red = 2, .blue = 0};

constexpr bool isGrayFormat(uint32_t format) {
    return format >= CM_FORMAT_RGB_TO_GRAY && format <= CM_FORMAT_BGRX_TO_GRAY;
}

// Of the source pixels.
constexpr PixelLayout layoutOf(uint32_t format) {
    switch (format) {
    case CM_FORMAT_RGB:
    case CM_FORMAT_RGB_TO_GRAY: return kRgb;
    case CM_FORMAT_BGR:
    case CM_FORMAT_BGR_TO_GRAY: return kBgr;
    default: return kBgrx;
    }
}

// A colour word holds the bytes of a pixel, the first one lowest.
constexpr Rgb unpackColor(uint32_t word, PixelLayout layout) {
    const auto byte = [word](size_t index) { return static_cast<uint8_t>(word >> 8 * index); };
    return {byte(layout.red), byte(1), byte(layout.blue)};
}

constexpr uint32_t packColor(Rgb color, PixelLayout layout) {
    return uint32_t{color.r} << 8 * layout.red | uint32_t{color.g} << 8 |
           uint32_t{color.b} << 8 * layout.blue;
}

constexpr Rgb unpackForGray(uint32_t word, uint32_t format) {
    return unpackColor(word, format == CM_FORMAT_RGB_TO_GRAY ? kRgb : kBgr);
}

constexpr Rgb asRgb(Rgb color) {
    return color;
}

constexpr Rgb asRgb(uint8_t gray) {
    return {gray, gray, gray};
}

// A colour keeps the word's top byte; a gray does not.
uint32_t convertColor(uint32_t word, uint32_t format, auto rule) {
    const PixelLayout layout = format == CM_FORMAT_RGB ? kRgb : kBgr;
    const auto result = rule(unpackColor(word, layout));
    const uint32_t kept = std::is_same_v<decltype(result), const Rgb> ? word & ~kWhiteWord : 0;
    return kept | packColor(asRgb(result), layout);
}

template <PixelLayout layout>
void convertPixels(const uint8_t* source, uint8_t* destination, int32_t count, auto rule) {
    for (; count > 0; --count, source += layout.size, destination += layout.size) {
        const Rgb result = asRgb(rule(Rgb{source[layout.red], source[1], source[layout.blue]}));
        destination[layout.red] = result.r;
        destination[1] = result.g;
        destination[layout.blue] = result.b;
    }
}

template <PixelLayout layout>
void convertPixelsToGray(const uint8_t* source, uint8_t* destination, int32_t count, auto rule) {
    for (; count > 0; --count, source += layout.size) {
        *destination++ = rule(Rgb{source[layout.red], source[1], source[layout.blue]});
    }
}

void convertLine(const uint8_t* source, uint8_t* destination, int32_t count, uint32_t format, auto rule) {
    switch (format) {
    case CM_FORMAT_RGB: return convertPixels<kRgb>(source, destination, count, rule);
    case CM_FORMAT_BGR: return convertPixels<kBgr>(source, destination, count, rule);
    case CM_FORMAT_BGRX: return convertPixels<kBgrx>(source, destination, count, rule);
    default: return;
    }
}

void convertLineToGray(const uint8_t* source, uint8_t* destination, int32_t count, uint32_t format,
                       auto rule) {
    switch (format) {
    case CM_FORMAT_RGB_TO_GRAY: return convertPixelsToGray<kRgb>(source, destination, count, rule);
    case CM_FORMAT_BGR_TO_GRAY: return convertPixelsToGray<kBgr>(source, destination, count, rule);
    default: return convertPixelsToGray<kBgrx>(source, destination, count, rule);
    }
}

inline void copyLine(const uint8_t* source, uint8_t* destination, size_t count, uint32_t format) {
    if (source != destination) std::memmove(destination, source, count * layoutOf(format).size);
}

}  // namespace zoepcm::cms

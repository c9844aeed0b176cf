// The pixel rule that leads to the printer's own RGB, through the info module's device table.
#pragma once

#include "frontend/common/color_cache.h"

namespace zoepcm::cms {

// Without a table the colour stays as it is.
Rgb interpolateDeviceTable(const uint8_t* table, Rgb color);

struct DeviceRgb {
    const uint8_t* table;
    ColorCache* cache;  // or null

    Rgb operator()(Rgb color) const { return (*this)(color, colorWordOf(color)); }

    // A new cache is all zero, so black stays black until another colour takes its entry.
    Rgb operator()(Rgb color, uint32_t key) const {
        if (!cache) return interpolateDeviceTable(table, color);
        ColorCacheEntry& entry = cache->entries[cacheIndexOf(color)];
        if (entry.key != key) {
            const Rgb result = interpolateDeviceTable(table, color);
            entry = {key, {result.r, result.g, result.b}};
        }
        return {entry.value[0], entry.value[1], entry.value[2]};
    }
};

}  // namespace zoepcm::cms

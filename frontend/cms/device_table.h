// The pixel rule that leads to the printer's own RGB, through the info module's device table.
#pragma once

#include "base/bytes.h"
#include "frontend/common/color_cache.h"

namespace zoepcm::cms {

// Takes and returns a colour word, because passing an Rgb goes through memory and is slower. Without a table
// the colour stays as it is.
uint32_t interpolateDeviceTable(const uint8_t* table, uint32_t color);

struct DeviceRgb {
    const uint8_t* table;
    ColorCache* cache;  // or null

    Rgb operator()(Rgb color) const { return (*this)(color, colorWordOf(color)); }

    // A new cache is all zero, so black stays black until another colour takes its entry.
    Rgb operator()(Rgb color, uint32_t key) const {
        if (!cache) return rgbOf(interpolateDeviceTable(table, colorWordOf(color)));
        ColorCacheEntry& entry = cache->entries[cacheIndexOf(color)];
        if (entry.key != key) {
            entry.key = key;
            storeUnaligned(entry.value, interpolateDeviceTable(table, colorWordOf(color)));
        }
        return {entry.value[0], entry.value[1], entry.value[2]};
    }
};

}  // namespace zoepcm::cms

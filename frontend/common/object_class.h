// The object argument of the conversion calls: an object class in its low bits, or a sub-object.
#pragma once

#include <zoepcm/info_module.h>

namespace zoepcm {

inline constexpr uint32_t kObjectClassCount = OBJECT_CLASS_COUNT;
inline constexpr uint32_t kObjectClassBits = 0x3;
inline constexpr uint32_t kObjectBits = SUB_OBJECT_BY_ID - 1;

// Two bits can also spell 3, which is no class.
constexpr uint32_t objectClassOf(uint32_t object) {
    const uint32_t bits = object & kObjectClassBits;
    return bits < kObjectClassCount ? bits : 0;
}

constexpr bool namesSubObject(uint32_t object) {
    return (object & kObjectBits) >= kObjectClassCount;
}

constexpr uint32_t objectSizeOf(uint32_t object) {
    return (object & kObjectBits) >> 8;
}

}  // namespace zoepcm

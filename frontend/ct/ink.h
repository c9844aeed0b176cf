// The four inks: as a record, as levels that index a curve, and packed into words.
#pragma once

#include <zoepcm/info_module_ct.h>

#include <algorithm>

namespace zoepcm::ct {

template <typename T>
struct PerInk {
    T y, m, c, k;
};

template <typename T, typename Element>
constexpr PerInk<T> perInk(const Element (&elements)[CT_INK_COUNT]) {
    return {elements[CT_INK_Y], elements[CT_INK_M], elements[CT_INK_C], elements[CT_INK_K]};
}

// The same function of each ink.
template <typename T, typename Function>
constexpr auto eachInk(PerInk<T> inks, Function function) {
    return PerInk<decltype(function(inks.y))>{function(inks.y), function(inks.m), function(inks.c),
                                              function(inks.k)};
}

// The inks of a pixel while they are worked on.
using Inks = PerInk<uint32_t>;

// Inks on their way from a table to its curves.
using Levels = PerInk<uint16_t>;

inline constexpr Levels kFullInk = {CT_FULL_INK, CT_FULL_INK, CT_FULL_INK, CT_FULL_INK};
inline constexpr uint32_t kLevelBits = 12;
inline constexpr uint32_t kLevelsPerCode = 16;

// Levels come from a module's tables and curves, so nothing says that they stay within a curve.
constexpr uint32_t curveIndex(uint32_t level) {
    return std::min<uint32_t>(level, CT_FULL_INK);
}

// A module sets `toBits`, so it may be wider than any shift.
constexpr uint32_t rescaled(uint32_t value, uint32_t fromBits, uint32_t toBits) {
    if (toBits <= fromBits) return value >> (fromBits - toBits);
    return toBits - fromBits < 32 ? value << (toBits - fromBits) : 0;
}

template <typename T>
constexpr Levels levelsOf(PerInk<T> inks) {
    return eachInk(inks, [](T ink) { return static_cast<uint16_t>(ink); });
}

// For inks of 8 bits.
template <typename T>
constexpr uint32_t inkWordOf(PerInk<T> inks) {
    return uint32_t{inks.c} | uint32_t{inks.m} << 8 | uint32_t{inks.y} << 16 | uint32_t{inks.k} << 24;
}

constexpr PerInk<uint8_t> inksOf(uint32_t word) {
    return {static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word),
            static_cast<uint8_t>(word >> 24)};
}

template <typename T, typename Index>
constexpr Inks lookUp(const PerInk<const T*>& curves, const PerInk<Index>& at) {
    return {curves.y[at.y], curves.m[at.m], curves.c[at.c], curves.k[at.k]};
}

template <typename T, typename Output>
void storeInks(PerInk<T> inks, Output* y, Output* m, Output* c, Output* k) {
    *y = static_cast<Output>(inks.y);
    *m = static_cast<Output>(inks.m);
    *c = static_cast<Output>(inks.c);
    *k = static_cast<Output>(inks.k);
}

}  // namespace zoepcm::ct

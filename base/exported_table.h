// Tables that follow a rule: computing them at compile time, and exporting them as plain C arrays.
#pragma once

#include <array>
#include <cstddef>

namespace zoepcm {

// Entry i is rule(i).
template <typename T, size_t Size, typename Rule>
constexpr std::array<T, Size> tabulate(Rule rule) {
    std::array<T, Size> table{};
    for (size_t i = 0; i < Size; ++i) table[i] = static_cast<T>(rule(static_cast<int>(i)));
    return table;
}

}  // namespace zoepcm

// Defines the array `name`, which a public header declares, from a constant expression of the same layout.
// No function can return a C array, so the name becomes an alias of the value. Use it outside any namespace.
#define ZOEPCM_DEFINE_TABLE(name, ...)                                     \
    static constexpr auto name##Values asm(#name ".values") = __VA_ARGS__; \
    static_assert(sizeof name##Values == sizeof(name));                    \
    extern "C" decltype(name) name __attribute__((alias(#name ".values")))

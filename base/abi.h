// Pins the layout of records that cross the library's boundary.
#pragma once

#include <cstddef>

namespace zoepcm {

// A size or offset that depends on the width of a pointer. The first figure is the binary interface.
constexpr size_t perTarget(size_t onI386, size_t onX86_64) {
    return sizeof(void*) == 4 ? onI386 : onX86_64;
}

}  // namespace zoepcm

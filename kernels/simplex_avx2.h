// Simplex interpolation from three or four inputs to three or four outputs, eight pixels at a time.
#pragma once

#include "kernels/simplex.h"

namespace zoepcm::kernels {

// Needs AVX2. Converts the pixels up to the last whole group and answers their number: 0 for a grid or a
// treatment of leading slots that it does not take.
template <typename Node, typename Slot>
size_t interpolateSimplexAvx2(const Lattice& lattice, const Node* nodes, Slot* pixels, size_t count,
                              Leading leading);

}  // namespace zoepcm::kernels

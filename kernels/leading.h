// What each family of simplex operators does with the slots in front of its outputs. The differences serve no
// purpose, but callers of the exported Runs can see them.
#pragma once

#include "kernels/lattice.h"
#include "kernels/pixel_walk.h"

namespace zoepcm::kernels {

using LeadingRule = Leading (*)(const Lattice&);

constexpr Leading plainLeading(const Lattice& lattice) {
    const bool kept = lattice.inputs == 1 || (lattice.inputs == 3 && lattice.outputs == 3);
    return kept ? Leading::Kept : Leading::Cleared;
}

constexpr Leading compactLeading(const Lattice& lattice) {
    return lattice.inputs == 3 ? Leading::Kept : Leading::Cleared;
}

constexpr Leading perAxisLeading(const Lattice&) {
    return Leading::Kept;
}

constexpr Leading hqLeading(const Lattice& lattice) {
    return lattice.inputs == 1 ? Leading::CopiedOnRepeat : Leading::Kept;
}

constexpr Leading perAxisHqLeading(const Lattice&) {
    return Leading::CopiedOnRepeat;
}

}  // namespace zoepcm::kernels

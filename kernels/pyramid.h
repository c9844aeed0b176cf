// Pyramid interpolation, for nodes of either size. Each cell splits into six pyramids that have a face as
// their base and the cell's centre as their apex; a pixel lies in that of the face nearest to it.
#pragma once

#include <zoepcm/lowlevel/interpolation_kernels.h>

#include <utility>

#include "kernels/lattice.h"
#include "kernels/pixel_walk.h"

namespace zoepcm::kernels {

inline constexpr unsigned kPyramidInputs = 3;
using Triple = std::array<uint32_t, kPyramidInputs>;

// The face splits along its diagonal into two triangles. The pixel's triangle runs from the face's lowest
// corner one step along the `first` axis, which has the larger fraction, and then one along the `second`.
inline PyramidChoice choosePyramid(const Triple& fractions, const Triple& strides, uint32_t cell) {
    // For the three lower faces and then the three upper ones: the two axes that lie in the face. With equal
    // fractions the later of them is the first step.
    static constexpr std::pair<unsigned, unsigned> kAxesInFace[] = {{1, 2}, {2, 0}, {0, 1},
                                                                    {1, 2}, {0, 2}, {1, 0}};
    const std::array distances = {fractions[0],        fractions[1],        fractions[2],
                                  cell - fractions[0], cell - fractions[1], cell - fractions[2]};
    const auto face = static_cast<size_t>(std::ranges::min_element(distances) - distances.begin());
    const uint32_t distance = distances[face];

    auto [first, second] = kAxesInFace[face];
    if (fractions[first] <= fractions[second]) std::swap(first, second);

    PyramidChoice choice{};
    choice.centreWeight = 2 * distance;
    choice.baseWeight = cell - fractions[first] - distance;
    choice.weight1 = fractions[first] - fractions[second];
    choice.weight2 = fractions[second] - distance;
    // No step is taken without a fraction: on the last node it would leave the grid.
    choice.offset1 = fractions[first] != 0 ? strides[first] : 0;
    choice.offset2 = fractions[second] != 0 ? strides[first] + strides[second] : 0;
    if (face >= kPyramidInputs) choice.upperFace[face - kPyramidInputs] = 1;
    return choice;
}

template <typename Node>
class Pyramid {
public:
    Pyramid(const Lattice& lattice, const Node* nodes, const Node* centres)
        : lattice_(lattice), nodes_(nodes), centres_(centres) {}

    template <typename Slot>
    void operator()(const std::array<Slot, kPyramidInputs>& inputs, unsigned outputs, Slot* results) const {
        const unsigned shift = lattice_.unitShift;
        const uint32_t cell = lattice_.unit();
        Triple indices, fractions, strides;
        for (unsigned a = 0; a < kPyramidInputs; ++a) {
            uint32_t code = inputCode<Node>(lattice_, inputs[a]);
            // All of the last cell but its first code moves up, so that the top code is the last node.
            if (code > maxCode(lattice_.bits) + 1 - cell) ++code;
            indices[a] = code >> shift;
            fractions[a] = code & (cell - 1);
            strides[a] = lattice_.axes[a].stride;
        }
        const PyramidChoice choice = choosePyramid(fractions, strides, cell);

        const Node* base = nodes_;
        for (unsigned a = 0; a < kPyramidInputs; ++a) base += (indices[a] + choice.upperFace[a]) * strides[a];
        // A pixel on a face needs no centre, and on the grid's upper boundary it has none.
        const Node* centre = choice.centreWeight != 0 ? centreOf(indices) : base;
        for (unsigned k = 0; k < outputs; ++k) {
            const uint32_t sum = choice.centreWeight * centre[k] + choice.baseWeight * base[k] +
                                 choice.weight1 * base[choice.offset1 + k] +
                                 choice.weight2 * base[choice.offset2 + k];
            results[k] = static_cast<Slot>(sum >> shift);
        }
    }

private:
    const Node* centreOf(const Triple& indices) const {
        const uint32_t cells = uint32_t{1} << lattice_.gridBits();
        return centres_ + ((indices[0] * cells + indices[1]) * cells + indices[2]) * lattice_.outputs;
    }

    Lattice lattice_;
    const Node* nodes_;
    const Node* centres_;
};

template <typename Node, typename Slot>
void interpolatePyramid(const Lattice& lattice, const Node* nodes, const Node* centres, Slot* pixels,
                        size_t count) {
    walkPixels<kPyramidInputs>(pixels, count, lattice.outputs, Leading::Kept,
                               Pyramid(lattice, nodes, centres));
}

}  // namespace zoepcm::kernels

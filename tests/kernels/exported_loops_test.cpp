// The exported inner loops for 8-bit nodes: each must find the grid's geometry in its own list of arguments.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include "tests/kernels/expect_conversion.h"

namespace zoepcm::test {
namespace {

constexpr std::nullptr_t kUnread = nullptr;

// `nodeOffsets` stands for as many tables as the kernel takes.
template <typename Slot>
void expectEven(auto kernel, unsigned inputs, Front front, auto... nodeOffsets) {
    const Grid<uint8_t> grid(Codes(inputs, 3), 3);
    expectSimplex<Slot>(grid, front, [&](Slot* pixels, uint16_t count) {
        kernel(pixels, count, 3, 128, 7, nodeOffsets..., kUnread, kUnread, kUnread, grid.nodes.data(),
               kUnread);
    });
}

TEST(ExportedLoops, InterpolateInEvenGrids) {
    expectEven<uint16_t>(_1DtoNDIntrp, 1, Front::Kept, kUnread);
    expectEven<uint8_t>(_1DtoNDInterpComp, 1, Front::Cleared, kUnread);
    expectEven<uint16_t>(tetraIntrp3xND, 3, Front::Kept, kUnread, kUnread, kUnread);
    expectEven<uint8_t>(tetraIntrpComp3xND, 3, Front::Kept, kUnread, kUnread, kUnread);
    expectEven<uint16_t>(tetraIntrp4xND, 4, Front::Cleared, kUnread, kUnread, kUnread, kUnread);
    expectEven<uint8_t>(tetraIntrpComp4xND, 4, Front::Cleared, kUnread, kUnread, kUnread, kUnread);
    for (unsigned inputs = 5; auto kernel : {tetraIntrp5xND, tetraIntrp6xND, tetraIntrp7xND, tetraIntrp8xND,
                                             tetraIntrp9xND, tetraIntrp10xND}) {
        expectEven<uint16_t>(kernel, inputs++, Front::Cleared, kUnread);
    }
    for (unsigned inputs = 5; auto kernel : {tetraIntrp5xNDComp, tetraIntrp6xNDComp, tetraIntrp7xNDComp,
                                             tetraIntrp8xNDComp, tetraIntrp9xNDComp, tetraIntrp10xNDComp}) {
        expectEven<uint8_t>(kernel, inputs++, Front::Cleared, kUnread);
    }
}

TEST(ExportedLoops, InterpolateInPerAxisGrids) {
    const uint32_t shifts[] = {0, 7, 6, 8, 8, 7, 8, 8, 8, 8};  // of the cells of mixedPoints
    for (unsigned inputs = 3;
         auto kernel : {tetraIntrp3xNDCrv, tetraIntrp4xNDCrv, tetraIntrp5xNDCrv, tetraIntrp6xNDCrv,
                        tetraIntrp7xNDCrv, tetraIntrp8xNDCrv, tetraIntrp9xNDCrv, tetraIntrp10xNDCrv}) {
        const Grid<uint8_t> grid(mixedPoints(inputs, 0), 3);
        expectSimplex<uint16_t>(grid, Front::Kept, [&](uint16_t* pixels, uint16_t count) {
            kernel(pixels, count, 3, shifts, inputs == 3 ? 7 : 8, kUnread, kUnread, kUnread,
                   grid.nodes.data());
        });
        ++inputs;
    }
}

TEST(ExportedLoops, InterpolateInPyramids) {
    const Grid<uint8_t> grid({9, 9, 9}, 4), centres = centresOf(grid);
    const auto call = [&](auto kernel) {
        return [&, kernel](auto* pixels, uint16_t count) {
            kernel(pixels, count, kUnread, kUnread, grid.nodes.data(), centres.nodes.data(), kUnread, kUnread,
                   kUnread, kUnread, kUnread, kUnread, 4, 3, 5, 32);
        };
    };
    expectPyramid<uint16_t>(grid, centres, call(pyrIntrp3x4));
    expectPyramid<uint8_t>(grid, centres, call(pyrIntrp3x4Comp));
}

}  // namespace
}  // namespace zoepcm::test

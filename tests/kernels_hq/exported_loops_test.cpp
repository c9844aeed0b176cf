// The exported inner loops for 16-bit nodes: each must find the grid's geometry in its own list of arguments.
#include <zoepcm/lowlevel/interpolation_kernels.h>

#include "tests/kernels/expect_conversion.h"

namespace zoepcm::test {
namespace {

constexpr std::nullptr_t kUnread = nullptr;

// The four kernels of one input count; `nodeOffsets` stands for a table for each input.
void expectNarrow(auto toOne, auto toThree, auto toFour, auto toWide, auto... nodeOffsets) {
    const unsigned inputs = sizeof...(nodeOffsets);
    const auto expect = [&](auto kernel, unsigned outputs, auto... outputsArgument) {
        const Grid<uint16_t> grid(Codes(inputs, 5), outputs, 11);
        expectSimplex<uint16_t>(grid, inputs == 1 ? Front::CopiedOnRepeat : Front::Kept,
                                [&](uint16_t* pixels, uint16_t count) {
                                    kernel(pixels, count, 5, 512, 9, nodeOffsets..., kUnread, kUnread,
                                           grid.nodes.data(), outputsArgument...);
                                });
    };
    expect(toOne, 1);
    expect(toThree, 3);
    expect(toFour, 4);
    expect(toWide, 6, 6);
}

TEST(ExportedLoopsHq, InterpolateInEvenGrids) {
    expectNarrow(tetraIntrp1x1DHQ_RunTime, tetraIntrp1x3DHQ_RunTime, tetraIntrp1x4DHQ_RunTime,
                 tetraIntrp1xNDHQ_RunTime, kUnread);
    expectNarrow(tetraIntrp3x1DHQ_RunTime, tetraIntrp3x3DHQ_RunTime, tetraIntrp3x4DHQ_RunTime,
                 tetraIntrp3xNDHQ_RunTime, kUnread, kUnread, kUnread);
    expectNarrow(tetraIntrp4x1DHQ_RunTime, tetraIntrp4x3DHQ_RunTime, tetraIntrp4x4DHQ_RunTime,
                 tetraIntrp4xNDHQ_RunTime, kUnread, kUnread, kUnread, kUnread);
    for (unsigned inputs = 5; auto kernel : {tetraIntrp5xNDHQ, tetraIntrp6xNDHQ, tetraIntrp7xNDHQ,
                                             tetraIntrp8xNDHQ, tetraIntrp9xNDHQ, tetraIntrp10xNDHQ}) {
        const Grid<uint16_t> grid(Codes(inputs++, 3), 2, 11);
        expectSimplex<uint16_t>(grid, Front::Cleared, [&](uint16_t* pixels, uint16_t count) {
            kernel(pixels, count, 3, 1024, 10, kUnread, 2048, kUnread, kUnread, grid.nodes.data(), 2);
        });
    }
}

TEST(ExportedLoopsHq, InterpolateInPerAxisGrids) {
    const uint32_t shifts[] = {3, 10, 9, 11, 11, 10, 11, 11, 11, 11};  // of the cells of mixedPoints
    for (unsigned inputs = 3; auto kernel : {tetraIntrp3xNDCrvHQ, tetraIntrp4xNDCrvHQ, tetraIntrp5xNDCrvHQ,
                                             tetraIntrp6xNDCrvHQ, tetraIntrp7xNDCrvHQ, tetraIntrp8xNDCrvHQ,
                                             tetraIntrp9xNDCrvHQ, tetraIntrp10xNDCrvHQ}) {
        const Grid<uint16_t> grid(mixedPoints(inputs, 0), 4, 11);
        expectSimplex<uint16_t>(grid, Front::Kept, [&](uint16_t* pixels, uint16_t count) {
            kernel(pixels, count, 4, shifts, inputs == 3 ? 10 : 11, kUnread, 2048, kUnread, kUnread,
                   grid.nodes.data());
        });
        ++inputs;
    }
}

TEST(ExportedLoopsHq, InterpolateInPyramids) {
    const Grid<uint16_t> grid({9, 9, 9}, 3, 11), centres = centresOf(grid);
    expectPyramid<uint16_t>(grid, centres, [&](uint16_t* pixels, uint16_t count) {
        pyrIntrp3x3DHQ(pixels, count, kUnread, grid.nodes.data(), centres.nodes.data(), kUnread, kUnread,
                       kUnread, kUnread, kUnread, 0, 11, 3, 8, 256, 243, 27, 3);
    });
}

}  // namespace
}  // namespace zoepcm::test

// What the library does not export: the vector twins, and the matrix with one curve for each input.
#include <zoepcm/lowlevel/lab.h>

#include "base/processor.h"
#include "operators/table_matrix.h"
#include "operators/table_sum.h"
#include "tests/operators/running_operator.h"
#include "tests/support/fenced.h"

namespace zoepcm::test {
namespace {

using namespace operators;

// The vector twin's buffer ends at a fence, so each count also gives it another alignment.
void expectTwinsAgree(RunningOperator&& running) {
    const auto& sum = *static_cast<const TableSum*>(running.state());
    for (const size_t count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 17, 33, 4999}) {
        std::vector<uint16_t> scalar;
        for (const Pixel& pixel : randomPixels(count, sum.entries - 1)) {
            scalar.insert(scalar.end(), pixel.begin(), pixel.end());
        }
        for (size_t i = 50; i < scalar.size(); i += 97) scalar[i] = i % 2 ? sum.entries : 0xFFFF;
        const Fenced vector(scalar, Fence::After);
        sumTablesScalar(sum, scalar.data(), count);
        sumTablesAvx2(sum, vector.data(), count);
        ASSERT_EQ(vector.values(), scalar) << count << " pixels";
    }
}

TEST(TableSum, VectorTwinGivesTheSameBits) {
    if (!hasAvx2()) GTEST_SKIP();
    for (const uint16_t bits : {8, 11, 15}) {
        MtrxParams params = sampleMatrix(bits, bits == 15 ? 16 : bits);
        params.offset[1] = -0.1F;
        expectTwinsAgree({MOX_InitMtrx16, params, MOX_KillMtrx16});
        expectTwinsAgree({MOX_InitMtrx, params, MOX_KillMtrx});
    }
    expectTwinsAgree({MOX_InitXYZ2LabHQ, LabHQParams{{96, 100, 82}, 11, 11}, MOX_KillXYZ2LabHQ});
}

TEST(TableMatrix, AbsorbedCurvesGoEachToItsOwnInput) {
    std::vector<uint16_t> curves;
    for (const uint16_t level : {10, 20, 30}) curves.insert(curves.end(), 256, level);
    MtrxParams params = sampleMatrix(8, 8);
    std::ranges::copy(std::array<float, 9>{0, 1, 0, 0, 0, 1, 1, 0, 0}, params.matrix);
    params.curveTable = curves.data();
    params.curveBits = 8;
    EXPECT_EQ(RunningOperator(initMtrx16WithCurvePerInput, params, MOX_KillMtrx16).one(MOX_Mtrx16, {}),
              (Pixel{0, 20, 30, 10}));
    EXPECT_EQ(RunningOperator(initMtrxWithCurvePerInput, params, MOX_KillMtrx).one(MOX_Mtrx, {}),
              (Pixel{0, 20, 30, 10}));
}

}  // namespace
}  // namespace zoepcm::test

/*
 * Checks the 3x3 matrix helpers against the figures of sRGB and against a matrix without an
 * inverse. Matrices are nine floats, row by row, and the compute functions write their result over
 * their first or second argument, so the tests work on copies.
 */
#include <gtest/gtest.h>
#include <zoepcm/lowlevel/matrix.h>

#include <array>

namespace zoepcm::test {
namespace {

using Matrix = std::array<float, 9>;

// The published figures of sRGB: chromaticities, the matrix under D65, and its Bradford adaptation to D50.
constexpr Matrix kPrimaries = {0.64F, 0.30F, 0.15F, 0.33F, 0.60F, 0.06F, 0.03F, 0.10F, 0.79F};
// Each row sums to the white's component: 0.4124 + 0.3576 + 0.1805 = 0.9505, the X of D65.
constexpr Matrix kToXyz = {0.4124F, 0.3576F, 0.1805F, 0.2126F, 0.7152F, 0.0722F, 0.0193F, 0.1192F, 0.9505F};
constexpr Matrix kFromXyz = {3.2406F, -1.5372F, -0.4986F, -0.9689F, 1.8758F,
                             0.0415F, 0.0557F,  -0.2040F, 1.0570F};
constexpr Matrix kToD50 = {0.4361F, 0.3851F, 0.1431F, 0.2225F, 0.7169F, 0.0606F, 0.0139F, 0.0971F, 0.7141F};
constexpr float kD65[] = {0.9505F, 1, 1.0890F};
constexpr float kD50[] = {0.9642F, 1, 0.8251F};

void expectNear(const Matrix& actual, const Matrix& expected) {
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 5e-4) << "element " << i;
}

TEST(Matrix, PrimariesAndWhiteGiveThePublishedSrgbMatrices) {
    Matrix out{};
    EXPECT_EQ(tristim2mtrx(kPrimaries.data(), kD65, out.data()), MOX_OK);
    expectNear(out, kToXyz);

    const float whiteAt100[] = {95.05F, 100, 108.90F};
    // Here the white is on the scale Y = 100, unlike above. The last argument picks the direction:
    // 0 for XYZ to RGB, 1 for RGB to XYZ.
    chroma2mtrx(kPrimaries.data(), whiteAt100, out.data(), 0);
    expectNear(out, kFromXyz);
    chroma2mtrx(kPrimaries.data(), whiteAt100, out.data(), 1);
    expectNear(out, kToXyz);
}

TEST(Matrix, AdaptationsReachTheNewWhite) {
    Matrix out{};
    getICCmtrxB(kToXyz.data(), kD50, out.data());
    expectNear(out, kToD50);

    getICCmtrx(kToXyz.data(), kD50, out.data());
    // Full RGB must land on the new white, whichever way the adaptation treats other colors.
    float white[] = {1, 1, 1};
    compute3x3M3x1(out.data(), white);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(white[i], kD50[i], 1e-6);

    // From XYZ under D65 to RGB and on to XYZ under D50: the product is the adaptation alone,
    // which getICCmtrxC then takes out again.
    Matrix adaptation = kToD50;
    compute3x3M3x3(adaptation.data(), kFromXyz.data());
    getICCmtrxC(kToD50.data(), adaptation.data(), out.data());
    expectNear(out, kToXyz);
}

TEST(Matrix, SingularMatrixIsReportedAndKept) {
    // The second row is twice the first, so the determinant is zero.
    constexpr Matrix kSingular = {1, 2, 3, 2, 4, 6, 0, 1, 1};
    Matrix matrix = kSingular;
    EXPECT_EQ(computeInvMtrx(matrix.data()), 1660U);
    EXPECT_EQ(matrix, kSingular);

    Matrix out{};
    EXPECT_EQ(tristim2mtrx(kSingular.data(), kD50, out.data()), 1660U);
    // On failure the output holds the primaries as they were passed in.
    EXPECT_EQ(out, kSingular);
}

}  // namespace
}  // namespace zoepcm::test

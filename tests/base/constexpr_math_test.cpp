/*
 * Checks the constexpr math functions in two ways: static_assert pins exact results for easy
 * arguments, so that a wrong one stops the build, and a run over 5000 arguments then compares them
 * with the C library.
 */
#include "base/constexpr_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zoepcm {
namespace {

static_assert(constexpr_math::pow(0, 2.2) == 0 && constexpr_math::pow(1, 2.2) == 1);
static_assert(constexpr_math::pow(0.3, 1) == 0.3 && constexpr_math::pow(0.25, 0.5) == 0.5);
static_assert(constexpr_math::log10(1000) == 3 && constexpr_math::exp(0) == 1);
// Halves round upwards: -1.5 gives -1, where std::round would give -2.
static_assert(constexpr_math::floorToInt(-0.5) == -1 && constexpr_math::roundToInt(-1.5) == -1);

bool isSameOrNeighbour(double value, double expected) {
    // nextafter moves value by one double towards expected, or returns expected when they are
    // equal, so a difference of at most one step passes.
    return std::nextafter(value, expected) == expected;
}

TEST(ConstexprMath, AgreesWithTheMathLibraryToTheLastPlace) {
    for (int i = 1; i <= 5000; ++i) {
        // x ends at 5000 / 4095, about 1.22, so log is tried on both sides of its zero and exp
        // from about -20 to 28.8.
        const double x = i / 4095.0;
        ASSERT_PRED2(isSameOrNeighbour, constexpr_math::log(x), std::log(x));
        ASSERT_PRED2(isSameOrNeighbour, constexpr_math::exp(40 * x - 20), std::exp(40 * x - 20));
        for (double gamma : {1 / 2.4, 0.6, 1.8, 2.2, -3.0}) {
            ASSERT_PRED2(isSameOrNeighbour, constexpr_math::pow(x, gamma), std::pow(x, gamma));
        }
    }
}

}  // namespace
}  // namespace zoepcm

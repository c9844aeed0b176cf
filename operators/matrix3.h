// 3x3 matrices as values, for the operators that multiply in single precision for every pixel.
#pragma once

#include <zoepcm/lowlevel/matrix.h>

#include <array>

namespace zoepcm::operators {

using Vector3 = std::array<float, 3>;

struct Matrix3 {
    std::array<float, 9> values;  // row by row

    static constexpr Matrix3 of(const float (&values)[9]) { return {std::to_array(values)}; }
    static constexpr Matrix3 diagonal(const Vector3& v) { return {{v[0], 0, 0, 0, v[1], 0, 0, 0, v[2]}}; }

    constexpr float at(unsigned row, unsigned column) const { return values[3 * row + column]; }

    constexpr Vector3 operator*(const Vector3& v) const {
        const auto row = [&](unsigned i) { return at(i, 0) * v[0] + at(i, 1) * v[1] + at(i, 2) * v[2]; };
        return {row(0), row(1), row(2)};
    }

    Matrix3 operator*(const Matrix3& right) const {
        Matrix3 product = *this;
        compute3x3M3x3(product.values.data(), right.values.data());
        return product;
    }
};

}  // namespace zoepcm::operators

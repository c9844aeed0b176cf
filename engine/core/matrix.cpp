// 3x3 matrix arithmetic. The 80-bit long double is the same type on both targets, so they round alike.
#include <zoepcm/lowlevel/matrix.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/cones.h"
#include "engine/core/result.h"

namespace zoepcm {
namespace {

using Matrix = std::array<float, 9>;
using Vector = std::array<float, 3>;
using Extended = long double;

constexpr double kSingularDeterminant = 1e-7;

Matrix matrixAt(const float* values) {
    Matrix matrix;
    std::copy_n(values, matrix.size(), matrix.begin());
    return matrix;
}

// The step is 1 for a vector and 3 for a column of a matrix stored by rows. The sum is rounded to
// single precision once, at the end.
float dot(const float* row, const float* column, int columnStep) {
    return static_cast<float>(Extended{row[0]} * column[0] + Extended{row[1]} * column[columnStep] +
                              Extended{row[2]} * column[2 * columnStep]);
}

Vector apply(const float* matrix, const float* vector) {
    return {dot(matrix, vector, 1), dot(matrix + 3, vector, 1), dot(matrix + 6, vector, 1)};
}

Matrix multiply(const float* left, const float* right) {
    Matrix product;
    for (int i = 0; i < 9; ++i) product[i] = dot(left + i / 3 * 3, right + i % 3, 3);
    return product;
}

Extended rowSum(const float* matrix, int row) {
    return Extended{matrix[3 * row]} + matrix[3 * row + 1] + matrix[3 * row + 2];
}

// Taking the other rows and columns cyclically gives the sign for free.
Extended cofactor(const Matrix& matrix, int row, int column) {
    // For row 0 and column 1 this gives m12 x m20 - m10 x m22, which is the minor with its sign
    // already changed.
    const auto at = [&](int down, int right) {
        return Extended{matrix[(row + down) % 3 * 3 + (column + right) % 3]};
    };
    return at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
}

// A singular matrix comes back as it is.
Matrix inverseOrSame(const float* values) {
    Matrix matrix = matrixAt(values);
    computeInvMtrx(matrix.data());
    return matrix;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

// Works in place from a copy, since the cofactors need old elements after others are overwritten.
// A determinant below the limit leaves the matrix untouched, which inverseOrSame relies on.
EngineError computeInvMtrx(float* matrix) {
    const Matrix m = matrixAt(matrix);
    const auto determinant =
        static_cast<float>(m[0] * cofactor(m, 0, 0) + m[1] * cofactor(m, 0, 1) + m[2] * cofactor(m, 0, 2));
    if (std::fabs(determinant) < kSingularDeterminant) return MOX_ERR_SINGULAR_MATRIX;
    // Row and column change places here, because the inverse is the transposed cofactors over the
    // determinant: element 1 takes the cofactor of row 1, column 0.
    for (int i = 0; i < 9; ++i) matrix[i] = static_cast<float>(cofactor(m, i % 3, i / 3) / determinant);
    return MOX_OK;
}

// The product is complete before it replaces `left`, so either operand may be the destination.
void compute3x3M3x3(float* left, const float* right) {
    std::ranges::copy(multiply(left, right), left);
}

void compute3x3M3x1(const float* matrix, float* vector) {
    std::ranges::copy(apply(matrix, vector), vector);
}

void copyMtrx(float* destination, const float* source) {
    copyMtrxMxN(destination, source, 3, 3);
}

// Rows lie 5 apart whatever the number of columns. Copying 3 columns writes elements 0 to 2, 5 to
// 7 and so on, and leaves the last two of each row as they were.
void copyMtrx3x5(float* destination, const float* source, uint16_t rows, uint16_t columns) {
    for (int row = 0; row < rows; ++row) std::copy_n(source + 5 * row, columns, destination + 5 * row);
}

void copyMtrxMxN(float* destination, const float* source, uint16_t rows, uint16_t columns) {
    std::copy_n(source, size_t{rows} * columns, destination);
}

// Scales the columns so that full drive in all three channels gives the white. The factors solve
// matrix x scale = white, hence the inverse. If there is none, the error comes back and `out`
// holds the unscaled matrix.
EngineError tristim2mtrx(const float* matrix, const float* white, float* out) {
    Matrix inverse = matrixAt(matrix);
    std::ranges::copy(inverse, out);
    TRY(computeInvMtrx(inverse.data()));
    const Vector scale = apply(inverse.data(), white);
    for (int i = 0; i < 9; ++i) out[i] *= scale[i % 3];
    return MOX_OK;
}

// Scales each row until it sums to its component of the white: a row of 2, 1, 1 with a component
// of 0.8 becomes 0.4, 0.2, 0.2.
void getICCmtrx(const float* matrix, const float* white, float* out) {
    const Matrix m = matrixAt(matrix);
    for (int i = 0; i < 9; ++i) {
        out[i] = static_cast<float>(Extended{m[i]} * white[i / 3] / rowSum(m.data(), i / 3));
    }
}

// The matrix's own white is what it gives for full drive. Each cone response is scaled by the
// ratio of the new white to that one, and the adaptation is applied after the matrix. The rounded
// cone matrices make the result meet the new white only approximately.
void getICCmtrxB(const float* matrix, const float* white, float* out) {
    constexpr Vector kFullDrive = {1, 1, 1};
    const Vector ownCones = apply(kBradfordCones.fromXyz.data(), apply(matrix, kFullDrive.data()).data());
    const Vector newCones = apply(kBradfordCones.fromXyz.data(), white);
    Matrix scaled = kBradfordCones.fromXyz;
    for (int i = 0; i < 9; ++i) scaled[i] *= newCones[i / 3] / ownCones[i / 3];
    const Matrix adaptation = multiply(kBradfordCones.toXyz.data(), scaled.data());
    std::ranges::copy(multiply(adaptation.data(), matrix), out);
}

// Undoes an adaptation by putting its inverse in front of the matrix. A singular adaptation is
// multiplied in as it stands.
void getICCmtrxC(const float* matrix, const float* adaptation, float* out) {
    std::ranges::copy(multiply(inverseOrSame(adaptation).data(), matrix), out);
}

// The result leads from XYZ to the channels unless `invert` asks for the other direction. Each row
// of the inverse is divided by its response to the white, so the white, brought to Y = 1, maps to
// 1, 1, 1. The Y of `white` must not be 0.
void chroma2mtrx(const float* primaries, const float* white, float* out, uint32_t invert) {
    const Vector unitWhite = {white[0] / white[1], 1, white[2] / white[1]};
    const Matrix inverse = inverseOrSame(primaries);
    const Vector scale = apply(inverse.data(), unitWhite.data());
    for (int i = 0; i < 9; ++i) out[i] = static_cast<float>(inverse[i] * (1 / Extended{scale[i / 3]}));
    if (invert != 0) computeInvMtrx(out);
}

// CIECAM97s, CIECAM02 and CIE 1994 as published, in double precision. Only their forward directions are
// written out: an operator's result is right if it looks, under the destination's conditions, as its input
// did.
#pragma once

#include <zoepcm/lowlevel/appearance.h>

#include <array>
#include <cmath>
#include <numbers>

namespace zoepcm::test::published {

using Triple = std::array<double, 3>;
using Matrix = std::array<Triple, 3>;

// Walks the nine entries in one loop, with i / 3 as the row and i % 3 as the column: i = 5 adds
// m[1][2] * v[2] to out[1]. Triple is only an alias of std::array, so argument lookup does not
// find this operator from another namespace; callers need a using directive.
inline Triple operator*(const Matrix& m, const Triple& v) {
    Triple out = {};
    for (int i = 0; i < 9; ++i) out[i / 3] += m[i / 3][i % 3] * v[i % 3];
    return out;
}

// Divides the transposed cofactors by the determinant. The cyclic indices already give each
// cofactor its sign, so no alternating factor is needed. The matrix must be invertible.
inline Matrix inverse(const Matrix& m) {
    Matrix out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out[j][i] = m[(i + 1) % 3][(j + 1) % 3] * m[(i + 2) % 3][(j + 2) % 3] -
                        m[(i + 1) % 3][(j + 2) % 3] * m[(i + 2) % 3][(j + 1) % 3];
        }
    }
    // Expands along the first row, whose cofactors stand in column 0 of `out`. This has to come
    // before the division below, which overwrites them.
    const double determinant = m[0][0] * out[0][0] + m[0][1] * out[1][0] + m[0][2] * out[2][0];
    for (int i = 0; i < 9; ++i) out[i / 3][i % 3] /= determinant;
    return out;
}

// Each row sums to 1 within rounding, so a color with X = Y = Z gives three equal responses, and
// Opponents then finds almost no chroma in it.
inline constexpr Matrix kHuntPointerEstevez = {
    {{0.38971, 0.68898, -0.07868}, {-0.22981, 1.18340, 0.04641}, {0, 0, 1}}};

// `yb` is a percentage of the white's Y. `surround` indexes the models' kSurrounds tables without
// a check, so it must be 0 to 4.
struct Conditions {
    Triple white;  // with Y at 100
    double la, yb;
    uint32_t surround;
};

// `h` is in degrees from 0 up to 360, and `j` is 100 for the white of the conditions.
struct Appearance {
    double j, c, h, q, m;
};

struct Opponents {
    double achromatic, magnitude, hue, total;

    // Takes the compressed cone responses. The achromatic sum still contains the offset that the
    // compression adds, and each model subtracts its own: 2.05 or 0.305.
    explicit Opponents(const Triple& r)
        : achromatic(2 * r[0] + r[1] + r[2] / 20), total(r[0] + r[1] + 21 * r[2] / 20) {
        const double a = r[0] - 12 * r[1] / 11 + r[2] / 11;
        const double b = (r[0] + r[1] - 2 * r[2]) / 9;
        magnitude = std::hypot(a, b);
        // atan2 gives -180 to 180 degrees. Adding 360 before the remainder moves -90 to 270 and
        // leaves 90 as it is.
        hue = std::fmod(std::atan2(b, a) * 180 / std::numbers::pi + 360, 360);
    }
};

// With la = 0.2, 5 * la is 1 and k4 is 1/16, so the result is 0.0125 + 0.0879, about 0.1. For
// bright surroundings the cube root dominates: la = 200 gives about 1.
inline double luminanceAdaptation(double la) {
    const double k4 = std::pow(5 * la + 1, -4);
    return 0.2 * k4 * 5 * la + 0.1 * std::pow(1 - k4, 2) * std::cbrt(5 * la);
}

inline Appearance ciecam97s(const Triple& xyz, const Conditions& view) {
    constexpr Matrix kBradford = {
        {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    // The columns are f, c, fll and nc. Rows 0 and 1 differ only in fll, which at 0 takes the
    // background out of the exponent of j.
    constexpr std::array<double, 4> kSurrounds[] = {
        {1, 0.69, 0, 1}, {1, 0.69, 1, 1}, {0.9, 0.59, 1, 1.1}, {0.9, 0.525, 1, 0.8}, {0.9, 0.41, 1, 0.8}};
    const auto [f, c, fll, nc] = kSurrounds[view.surround];
    const double fl = luminanceAdaptation(view.la);
    // The degree of adaptation grows from 0 in darkness towards f: with f = 1 and la = 16 it is 1
    // - 1 / 5.853, about 0.83.
    const double d = f - f / (1 + 2 * std::pow(view.la, 0.25) + view.la * view.la / 300);
    // Scales by the color's own Y, which `opponents` multiplies back in after adaptation. Y must
    // not be 0, or the quotients are undefined.
    const auto cones = [&](const Triple& v) { return kBradford * Triple{v[0] / v[1], 1, v[2] / v[1]}; };
    const Triple w = cones(view.white);
    const double p = std::pow(w[2], 0.0834);
    const auto opponents = [&](const Triple& v) {
        const Triple s = cones(v);
        // The third response alone is compressed by p, so it must not be negative: pow would give
        // NaN. Under full adaptation, d = 1, the white itself comes out as 1 in all three before
        // its Y is multiplied in.
        const Triple adapted = {(d / w[0] + 1 - d) * s[0] * v[1], (d / w[1] + 1 - d) * s[1] * v[1],
                                (d / std::pow(w[2], p) + 1 - d) * std::pow(s[2], p) * v[1]};
        Triple r = kHuntPointerEstevez * (inverse(kBradford) * adapted);
        // A response of 0 makes the power infinite and the quotient 0, leaving 1. Each result is
        // thus at least 1, which keeps color.total away from 0.
        for (double& x : r) x = 40 / (1 + 2 * std::pow(fl * x / 100, -0.73)) + 1;
        return Opponents(r);
    };
    const Opponents color = opponents(xyz);
    // The last hue is the first plus 360, which closes the circle. A hue of 10 is looked up as
    // 370, between 237.53 and 380.14, and the search below stops before it leaves the table.
    constexpr double kHues[] = {20.14, 90, 164.25, 237.53, 380.14};
    constexpr double kEccentricities[] = {0.8, 0.7, 1, 1.2, 0.8};
    const double h = color.hue < kHues[0] ? color.hue + 360 : color.hue;
    int i = 0;
    while (h >= kHues[i + 1]) ++i;
    const double e =
        std::lerp(kEccentricities[i], kEccentricities[i + 1], (h - kHues[i]) / (kHues[i + 1] - kHues[i]));
    const double n = view.yb / 100;
    const double nbb = 0.725 * std::pow(n, -0.2);
    // The white goes through the same steps as the color, so a color equal to the white gets j =
    // 1. The powers below need j on this scale; only the returned value is multiplied by 100.
    const double aw = (opponents(view.white).achromatic - 2.05) * nbb;
    const double j = std::pow((color.achromatic - 2.05) * nbb / aw, c * (1 + fll * std::sqrt(n)));
    const double s = 50 * color.magnitude * 100 * e * 10 / 13 * nc * nbb / color.total;
    const double chroma = 2.44 * std::pow(s, 0.69) * std::pow(j, 0.67 * n) * (1.64 - std::pow(0.29, n));
    return {100 * j, chroma, color.hue, 1.24 / c * std::pow(j, 0.67) * std::pow(aw + 3, 0.9),
            chroma * std::pow(fl, 0.15)};
}

inline Appearance ciecam02(const Triple& xyz, const Conditions& view) {
    constexpr Matrix kCat02 = {
        {{0.7328, 0.4296, -0.1624}, {-0.7036, 1.6975, 0.0061}, {0.0030, 0.0136, 0.9834}}};
    // With this engine's Nc for a dim surround.
    constexpr Triple kSurrounds[] = {
        {1, 0.69, 1}, {1, 0.69, 1}, {0.9, 0.59, 0.95}, {0.8, 0.525, 0.8}, {0.8, 0.525, 0.8}};
    const auto [f, c, nc] = kSurrounds[view.surround];
    const double fl = luminanceAdaptation(view.la);
    const double d = f * (1 - std::exp((-view.la - 42) / 92) / 3.6);
    // Unlike in ciecam97s, these responses keep the white's Y of 100. Hence the 100 * d / w[i]
    // below, which at d = 1 brings the white to 100 in each cone.
    const Triple w = kCat02 * view.white;
    const auto opponents = [&](const Triple& v) {
        Triple s = kCat02 * v;
        for (int i = 0; i < 3; ++i) s[i] *= 100 * d / w[i] + 1 - d;
        Triple r = kHuntPointerEstevez * (inverse(kCat02) * s);
        // Black gives 0.1 in each cone, and 0.1 * (2 + 1 + 1 / 20) is the 0.305 subtracted below,
        // so black has j = 0.
        for (double& x : r) x = 400 / (1 + 27.13 * std::pow(fl * x / 100, -0.42)) + 0.1;
        return Opponents(r);
    };
    const Opponents color = opponents(xyz);
    const double n = view.yb / 100;
    const double nbb = 0.725 * std::pow(n, -0.2);
    const double aw = (opponents(view.white).achromatic - 0.305) * nbb;
    const double j = std::pow((color.achromatic - 0.305) * nbb / aw, c * (1.48 + std::sqrt(n)));
    // The cosine keeps this between 0.7 and 1.2 and is periodic, so the hue needs no table and no
    // wrapping.
    const double e = (std::cos(color.hue * std::numbers::pi / 180 + 2) + 3.8) / 4;
    const double t = 50000.0 / 13 * nc * nbb * e * color.magnitude / color.total;
    const double chroma = std::pow(t, 0.9) * std::sqrt(j) * std::pow(1.64 - std::pow(0.29, n), 0.73);
    return {100 * j, chroma, color.hue, 4 / c * std::sqrt(j) * (aw + 4) * std::pow(fl, 0.25),
            chroma * std::pow(fl, 0.25)};
}

// The corresponding colour, on the source's background.
inline Triple cie1994(const Triple& xyz, const Conditions& from, const Conditions& to) {
    constexpr Matrix kCones = {{{0.40024, 0.70760, -0.08081}, {-0.22630, 1.16532, 0.04570}, {0, 0, 0.91822}}};
    // Both sides use the source's background; to.yb and the two surrounds are not read.
    const double y0 = from.yb;
    const auto chromaticity = [&](const Conditions& view, int k) { return (kCones * view.white)[k] / 100; };
    // The exponent rises with luminance from 1 towards 6.362 for the first two cones, and from
    // 0.7844 towards 6.347 for the third.
    const auto beta = [&](const Conditions& view, int k) {
        const double x = std::pow(y0 / 100 * 5 * view.la * chromaticity(view, k), k < 2 ? 0.4495 : 0.5128);
        return k < 2 ? (6.469 + 6.362 * x) / (6.469 + x) : 0.7844 * (8.414 + 8.091 * x) / (8.414 + x);
    };
    // Weights the first cone by 2/3 and the second by 1/3. At y0 = 20 the base is 1, and so is the
    // whole brightness factor.
    const auto term = [&](const Conditions& view, int k) {
        return std::pow((y0 * chromaticity(view, k) + 1) / (20 * chromaticity(view, k) + 1),
                        (2 - k) * beta(view, k) / 3);
    };
    const double brightness = term(from, 0) * term(from, 1) / (term(to, 0) * term(to, 1));
    Triple cones = kCones * xyz;
    for (int k = 0; k < 3; ++k) {
        // The 1 added to each response is taken off again at the end. With equal conditions on
        // both sides the two powers cancel and cones[k] returns unchanged.
        const double contrast = (cones[k] + 1) / (y0 * chromaticity(from, k) + 1);
        cones[k] = (y0 * chromaticity(to, k) + 1) *
                       std::pow(brightness * std::pow(contrast, beta(from, k)), 1 / beta(to, k)) -
                   1;
    }
    return inverse(kCones) * cones;
}

}  // namespace zoepcm::test::published

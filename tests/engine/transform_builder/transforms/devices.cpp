/*
 * Builds the printer profiles that the transform tests convert with, and the matrix and Lab
 * arithmetic behind them. One wide RGB device is described in many tag forms: wideDirections gives
 * its two conversions in the coding of a tag, and the form builders put them into grids, curves or
 * matrices. Where curves or a matrix surround a grid, the grid holds the conversion with those
 * steps undone, so the forms agree up to their precision. The list is made on first use and then
 * kept, and wideDevice finds a form in it by name. The six-ink printer is separate, with two
 * formulas of which one undoes the other.
 */
#include "tests/engine/transform_builder/transforms/devices.h"

#include <cmath>

namespace zoepcm::test {
namespace {

constexpr double kBend = 1.25;

Values each(Values values, const Curve& curve) {
    std::ranges::transform(values, values.begin(), curve);
    return values;
}

// The device's two directions, in the coding of a tag.
struct Directions {
    Conversion forward;
    Conversion backward;
};

Directions wideDirections(std::string_view space, double labCoding = 1) {
    // Static, so the inverse is worked out once and the returned functions can use it after this
    // call has ended.
    static const Values toRgb = inverse(kWideMatrix);
    if (space == "XYZ ") {
        return {[](const Values& rgb) { return scaled(times(kWideMatrix, rgb), kXyzCoding); },
                [](const Values& xyz) { return times(toRgb, scaled(xyz, 1 / kXyzCoding)); }};
    }
    // labCoding is captured by value because the functions outlive the call. It is multiplied in
    // on the way out and divided out on the way back. The XYZ branch ignores it.
    return {[=](const Values& rgb) { return scaled(xyzToLab(times(kWideMatrix, rgb)), labCoding); },
            [=](const Values& lab) { return times(toRgb, labToXyz(scaled(lab, 1 / labCoding))); }};
}

Bytes tableProfile(std::string_view space, const Bytes& forward, const Bytes& backward) {
    return ProfileBuilder("prtr", "RGB ", space).tables("A2B", forward).tables("B2A", backward).build();
}

Bytes lutForm(std::string_view space, int bytesEach) {
    // Two-byte tables of this type hold Lab in the older 16-bit coding, one-byte tables do not.
    // Without the factor the two depths would describe different colours.
    const auto [forward, backward] = wideDirections(space, bytesEach == 2 ? kLegacyLabCoding : 1);
    return tableProfile(space, lutTag({3, 17, forward, bytesEach}), lutTag({3, 17, backward, bytesEach}));
}

// The grid only passes on what the tag's matrix has made of XYZ.
Bytes lutMatrixForm() {
    Lut backward = {3, 2, [](const Values& rgb) { return rgb; }};
    // The tag applies its matrix ahead of the grid. The factor takes the coding out of XYZ, so
    // what reaches the grid is already RGB.
    backward.matrix = scaled(inverse(kWideMatrix), 1 / kXyzCoding);
    return tableProfile("XYZ ", lutTag({3, 2, wideDirections("XYZ ").forward}), lutTag(backward));
}

// gamma must be the exponent that tag describes, since undo relies on it to cancel the curve.
struct Curves {
    std::string name;
    Bytes tag;
    double gamma;

    std::vector<Bytes> set() const { return {tag, tag, tag}; }
    Values undo(const Values& values) const {
        // Undoing a matrix can give negative values, and pow of a negative number with a broken
        // exponent is NaN. So the root is taken of the size and the sign put back.
        return each(values, [&](double y) { return std::copysign(std::pow(std::abs(y), 1 / gamma), y); });
    }
};

// The grid makes up for the curves and the matrix around it. Its axes differ.
Bytes elementsForm(std::string_view space, int bytesEach, const Curves& curves, bool withMatrix) {
    const auto [forward, backward] = wideDirections(space);
    // The conversion is left empty here and set below, once it is known whether a matrix has to be
    // undone too.
    LutElements toSpace = {3, 3, curves.set(), {17, 9, 17}, {}, bytesEach};
    toSpace.bCurves = curves.set();
    LutElements toDevice = toSpace;
    toDevice.points = {17, 33, 17};
    if (withMatrix) {
        toSpace.mCurves = toDevice.mCurves = curves.set();
        // The grid must hold (y + 0.25) / 1.25 for a result y, which turns 0..1 into 0.2..1 and so
        // stays within what a table entry can store.
        toSpace.matrix = {1.25, 0, 0, 0, 1.25, 0, 0, 0, 1.25, -0.25, -0.25, -0.25};
        // Here the matrix comes before the grid and turns 0..1 into 0.25..1, so grid positions
        // below 0.25 stand for inputs under zero.
        toDevice.matrix = {0.75, 0, 0, 0, 0.75, 0, 0, 0, 0.75, 0.25, 0.25, 0.25};
    }
    // The reader goes through A curves, grid, M curves, matrix and B curves. A node lies behind
    // the A curves, so they are undone first to get the device colour. Its conversion is then
    // taken back through the B curves, the matrix and the M curves.
    toSpace.conversion = [&, convert = forward](const Values& node) {
        const Values beforeB = curves.undo(convert(curves.undo(node)));
        return withMatrix ? curves.undo(each(beforeB, [](double y) { return (y + 0.25) / 1.25; })) : beforeB;
    };
    // The order is reversed in this direction: B curves, matrix, M curves, grid, A curves. With a
    // gamma of 1.25 and the matrix, a node at 0.5 goes back to about 0.57, then 0.43, then 0.51,
    // which is the coded value to convert. The last undo is for the A curves behind the grid.
    toDevice.conversion = [&, convert = backward](const Values& node) {
        const Values afterB =
            withMatrix ? each(curves.undo(node), [](double y) { return (y - 0.25) / 0.75; }) : node;
        return curves.undo(convert(curves.undo(afterB)));
    };
    return tableProfile(space, lutAToBTag(toSpace), lutBToATag(toDevice));
}

Bytes gridlessForm(const Curves& straight) {
    const auto elements = [&](Values matrix) {
        // The nine factors get three zero offsets. With no grid to make up for them, the curves
        // have to be straight.
        matrix.resize(12);
        return LutElements{.inputs = 3,
                           .outputs = 3,
                           .mCurves = straight.set(),
                           .matrix = matrix,
                           .bCurves = straight.set()};
    };
    return tableProfile("XYZ ", lutAToBTag(elements(scaled(kWideMatrix, kXyzCoding))),
                        lutBToATag(elements(scaled(inverse(kWideMatrix), 1 / kXyzCoding))));
}

std::vector<Form> makeWideDeviceForms() {
    const Curves omitted = {"omitted", identityCurves(1)[0], 1};
    const Curves straight = {"straight", curveTag(2, std::identity()), 1};
    const Curves parametric = {"parametric", parametricTag(0, {kBend}), kBend};
    const Curves sampled = {"sampled", curveTag(256, [](double x) { return std::pow(x, kBend); }), kBend};

    std::vector<Form> forms = {
        {"gamma", matrixProfile(gammaTag(1), kWideMatrix).build()},
        {"curves", matrixProfile(curveTag(1024, std::identity()), kWideMatrix).build()},
        {"XYZ lut8", lutForm("XYZ ", 1)},
        {"XYZ lut16", lutForm("XYZ ", 2)},
        {"XYZ lut16 matrix", lutMatrixForm()},
        {"Lab lut8", lutForm("Lab ", 1)},
        {"Lab lut16", lutForm("Lab ", 2)},
        {"XYZ gridless omitted", gridlessForm(omitted)},
        {"XYZ gridless straight", gridlessForm(straight)},
        {"Lab 8-bit parametric matrix", elementsForm("Lab ", 1, parametric, true)},
        {"Lab 16-bit sampled matrix", elementsForm("Lab ", 2, sampled, true)},
        {"Lab 16-bit omitted", elementsForm("Lab ", 2, omitted, false)},
    };
    // Two depths, four kinds of curve, with and without matrix: 16 forms on top of the 12 above,
    // with names such as "XYZ 8-bit sampled matrix".
    for (const int bytesEach : {1, 2}) {
        for (const Curves& curves : {omitted, straight, parametric, sampled}) {
            const std::string name = "XYZ " + std::to_string(8 * bytesEach) + "-bit " + curves.name;
            forms.push_back({name, elementsForm("XYZ ", bytesEach, curves, false)});
            forms.push_back({name + " matrix", elementsForm("XYZ ", bytesEach, curves, true)});
        }
    }
    return forms;
}

}  // namespace

Values times(const Values& m, const Values& v) {
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

Values inverse(const Values& matrix) {
    // Rows and columns wrap around at 3, which gives the cofactors their signs without any
    // explicit minus.
    const auto at = [&](int row, int column) { return matrix[row % 3 * 3 + column % 3]; };
    Values adjugate;
    // With the column in the outer loop the cofactors are stored transposed, as an inverse needs
    // them. That is why the first row's cofactors are at 0, 3 and 6 in the determinant below,
    // which must not be zero.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            adjugate.push_back(at(row + 1, column + 1) * at(row + 2, column + 2) -
                               at(row + 1, column + 2) * at(row + 2, column + 1));
        }
    }
    return scaled(adjugate, 1 / (at(0, 0) * adjugate[0] + at(0, 1) * adjugate[3] + at(0, 2) * adjugate[6]));
}

Values scaled(Values values, double factor) {
    return each(std::move(values), [=](double value) { return value * factor; });
}

Values xyzToLab(const Values& xyz) {
    const Values f = each({xyz[0] / kD50[0], xyz[1] / kD50[1], xyz[2] / kD50[2]}, [](double t) {
        // Both branches meet at the limit: 216 / 24389 gives (8 + 16) / 116 = 6 / 29, the limit
        // that labToXyz tests for.
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    });
    // All three are brought to 0..1. White has f = 1 throughout and gives L = 1 and a = b = 128 /
    // 255, about 0.502.
    return {(116 * f[1] - 16) / 100, (500 * (f[0] - f[1]) + 128) / 255, (200 * (f[1] - f[2]) + 128) / 255};
}

Values labToXyz(const Values& lab) {
    const double fy = (lab[0] * 100 + 16) / 116;
    const Values t = each({fy + (lab[1] * 255 - 128) / 500, fy, fy - (lab[2] * 255 - 128) / 200},
                          [](double f) { return f > 6.0 / 29 ? f * f * f : (116 * f - 16) * 27 / 24389; });
    return {t[0] * kD50[0], t[1] * kD50[1], t[2] * kD50[2]};
}

const std::vector<Form>& wideDeviceForms() {
    static const std::vector<Form> forms = makeWideDeviceForms();
    return forms;
}

const Bytes& wideDevice(std::string_view form) {
    // For an unknown name the index equals the size of the list, and at() throws instead of
    // reading past the end.
    return wideDeviceForms()
        .at(std::ranges::find(wideDeviceForms(), form, &Form::name) - wideDeviceForms().begin())
        .profile;
}

Values sixInksOf(const Values& lab) {
    return {1 - lab[0], lab[1], lab[2], lab[0] / 2, 1 - lab[1], (lab[1] + lab[2]) / 2};
}

ProfileBuilder sixInkPrinter(std::string_view form) {
    // Undoes sixInksOf while using all six inks. With L = 0.6 the first ink is 0.4 and the fourth
    // 0.3, and (1 - 0.4 + 0.3) / 1.5 is 0.6 again.
    const Conversion toLab = [](const Values& ink) -> Values {
        return {(1 - ink[0] + ink[3]) / 1.5, (ink[1] + 1 - ink[4]) / 2,
                (ink[2] + ink[5] + ink[4] / 2 - 0.5) / 1.5};
    };
    ProfileBuilder printer("prtr", "6CLR", "Lab ");
    if (form == "lut8")
        return printer.tables("A2B", lutTag({6, 5, toLab, 1})).tables("B2A", lutTag({3, 3, sixInksOf, 1}));
    // The axes differ in their number of points, so a reader that mixes them up lands on wrong
    // nodes. The A curves sit on the ink side, six in either direction, and the three B curves on
    // the Lab side.
    LutElements forward = {6, 3, identityCurves(6), {5, 3, 5, 9, 5, 5}, toLab};
    LutElements backward = {3, 6, identityCurves(6), {7, 2, 3}, sixInksOf};
    forward.bCurves = backward.bCurves = identityCurves(3);
    return printer.tables("A2B", lutAToBTag(forward)).tables("B2A", lutBToATag(backward));
}

}  // namespace zoepcm::test

/*
 * Reads the tags of an ICC profile into floating-point functions between device values and XYZ, in
 * both directions. A profile with an rXYZ tag is modelled by its matrix and tone curves, and any
 * other by its A2B1 and B2A1 tables, whose type decides how they are parsed. Everything needed is
 * copied out of the bytes first, and the returned functions own it, so they can outlive the
 * profile. Table stages work on values from 0 to 1; tagModel alone adds or removes the coding of
 * the connection space at their outer end.
 */
#include "tests/engine/transform_builder/transforms/tag_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "tests/engine/transform_builder/transforms/devices.h"

namespace zoepcm::test {
namespace {

unsigned byteAt(const Bytes& bytes, size_t offset) {
    // The checked access makes a tag that is too short throw instead of reading past its end.
    return bytes.at(offset);
}

unsigned wordAt(const Bytes& bytes, size_t offset) {
    return byteAt(bytes, offset) << 8 | byteAt(bytes, offset + 1);
}

double fixedAt(const Bytes& bytes, size_t offset) {
    // The cast to a signed type has to come before the division: 0xFFFF0000 is -1, not 65535.
    return static_cast<int32_t>(readWord(bytes, offset)) / 65536.0;
}

double unit(double value) {
    return std::clamp(value, 0.0, 1.0);
}

Values units(Values values) {
    std::ranges::transform(values, values.begin(), unit);
    return values;
}

// Linear interpolation in evenly spaced samples.
double sampled(const Values& samples, double x) {
    const double position = unit(x) * static_cast<double>(samples.size() - 1);
    // Needs at least two samples. The cap keeps cell + 1 inside: with 256 samples, x = 1 gives
    // position 255, cell 254 and fraction 1, which is the last sample exactly.
    const size_t cell = std::min(static_cast<size_t>(position), samples.size() - 2);
    const double fraction = position - static_cast<double>(cell);
    return samples[cell] + fraction * (samples[cell + 1] - samples[cell]);
}

Values samplesAt(const Bytes& bytes, size_t offset, size_t count, int bytesEach) {
    Values samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] =
            bytesEach == 1 ? byteAt(bytes, offset + i) / 255.0 : wordAt(bytes, offset + 2 * i) / 65535.0;
    }
    return samples;
}

// A 'curv' or 'para' tag, and its length in bytes.
struct ToneCurve {
    Values samples;
    // Counts only when there are fewer than two samples. The initial 1 makes a curve without
    // entries the identity.
    double gamma = 1;
    // The function type of a 'para' tag, 0 to 4, or -1 for a 'curv'.
    int function = -1;
    std::array<double, 7> parameters = {};
    // Without padding; curveSetAt rounds it up to find the next curve.
    size_t length = 0;

    double operator()(double x) const {
        x = unit(x);
        if (function < 0) return samples.size() > 1 ? sampled(samples, x) : std::pow(x, gamma);
        const auto [g, a, b, c, d, e, f] = parameters;
        switch (function) {
        case 0: return unit(std::pow(x, g));
        // Below -b / a the base of the power is negative, and a fractional exponent would give
        // NaN. The test assumes that a is positive.
        case 1: return unit(x >= -b / a ? std::pow(a * x + b, g) : 0);
        case 2: return unit(x >= -b / a ? std::pow(a * x + b, g) + c : c);
        case 3: return unit(x >= d ? std::pow(a * x + b, g) : c * x);
        default: return unit(x >= d ? std::pow(a * x + b, g) + e : c * x + f);
        }
    }

    // Every curve here rises.
    double inverse(double y) const {
        // Fifty halvings leave an interval of about 1e-15. The search closes in on the smallest x
        // that reaches y, so a flat stretch gives its lower end, and a y beyond the curve gives 0
        // or 1.
        double low = 0, high = 1;
        for (int step = 0; step < 50; ++step) {
            const double middle = (low + high) / 2;
            ((*this)(middle) < y ? low : high) = middle;
        }
        return (low + high) / 2;
    }
};

ToneCurve toneCurveAt(const Bytes& bytes, size_t offset) {
    ToneCurve curve;
    if (readWord(bytes, offset) == signature("para")) {
        constexpr std::array<int, 5> kParameters = {1, 3, 4, 5, 7};
        curve.function = static_cast<int>(wordAt(bytes, offset + 8));
        // Function types 0 to 4 have this many parameters; at() throws for a higher type.
        const int count = kParameters.at(curve.function);
        for (int i = 0; i < count; ++i) curve.parameters[i] = fixedAt(bytes, offset + 12 + 4 * i);
        curve.length = 12 + 4 * count;
    } else {
        const size_t count = readWord(bytes, offset + 8);
        // A single entry is an exponent in 8.8 fixed point, not a sample: 0x0180 means 1.5.
        if (count == 1) curve.gamma = wordAt(bytes, offset + 12) / 256.0;
        if (count > 1) curve.samples = samplesAt(bytes, offset + 12, count, 2);
        curve.length = 12 + 2 * count;
    }
    return curve;
}

using ToneCurves = std::vector<ToneCurve>;

ToneCurves curveSetAt(const Bytes& bytes, size_t offset, int count) {
    ToneCurves curves;
    for (int i = 0; i < count; ++i) {
        curves.push_back(toneCurveAt(bytes, offset));
        // Curves of a set start at multiples of four bytes. A 'curv' with one entry is 14 bytes
        // long, so the next one begins at 16; without the rounding its type would be read from the
        // wrong place.
        offset += (curves.back().length + 3) / 4 * 4;
    }
    return curves;
}

Values throughCurves(const ToneCurves& curves, const Values& values) {
    // An empty set stands for an element that the table leaves out, and passes the values on
    // unchanged.
    if (curves.empty()) return values;
    Values results(values.size());
    for (size_t i = 0; i < values.size(); ++i) results[i] = curves[i](values[i]);
    return results;
}

// A grid of three inputs, first input slowest.
struct Grid {
    std::array<size_t, 3> points;
    size_t outputs;
    Values values;

    Values node(const std::array<size_t, 3>& at) const {
        // With 9 points each way, node {1, 2, 3} has index (1 * 9 + 2) * 9 + 3 = 102, and its
        // three outputs are values 306 to 308.
        const size_t index = (at[0] * points[1] + at[1]) * points[2] + at[2];
        return {values.begin() + index * outputs, values.begin() + (index + 1) * outputs};
    }

    Values operator()(const Values& x) const {
        std::array<size_t, 3> corner;
        std::array<std::pair<double, int>, 3> fractions;
        for (int axis = 0; axis < 3; ++axis) {
            const double position = unit(x[axis]) * static_cast<double>(points[axis] - 1);
            // Stops one short of the last node, so that the step along each axis below stays in
            // the grid. Every axis needs at least two points.
            corner[axis] = std::min(static_cast<size_t>(position), points[axis] - 2);
            fractions[axis] = {position - static_cast<double>(corner[axis]), axis};
        }
        // Tetrahedral interpolation: from the lower corner, step along the axes in order of
        // falling fraction and weigh each change by the fraction of its axis. Fractions of 0.75,
        // 0.5 and 0.25 give each of the four nodes visited a weight of 0.25. For equal fractions
        // the order does not matter, because the node between them gets no weight.
        std::ranges::sort(fractions, std::greater());
        Values previous = node(corner);
        Values result = previous;
        for (const auto& [fraction, axis] : fractions) {
            ++corner[axis];
            const Values next = node(corner);
            for (size_t i = 0; i < outputs; ++i) result[i] += fraction * (next[i] - previous[i]);
            previous = next;
        }
        return result;
    }
};

Values timesWithOffsets(const Values& matrix, const Values& values) {
    Values results = times(matrix, values);
    if (matrix.size() == 12) {
        // The offsets follow the nine weights. Clamping waits until they are added: 1.2 - 0.3 is
        // 0.9, but would be 0.7 if the product were cut to 1 first.
        for (size_t i = 0; i < 3; ++i) results[i] += matrix[9 + i];
    }
    return units(results);
}

// 'mft1' and 'mft2'. The matrix serves only an XYZ input.
Conversion legacyTable(const Bytes& tag, bool xyzInput) {
    const bool wide = readWord(tag, 0) == signature("mft2");
    const int bytesEach = wide ? 2 : 1;
    const size_t inputs = byteAt(tag, 8), outputs = byteAt(tag, 9), points = byteAt(tag, 10);
    Values matrix(9);
    for (size_t i = 0; i < 9; ++i) matrix[i] = fixedAt(tag, 12 + 4 * i);
    // An 'mft2' states its table lengths in two extra words, which moves its data from byte 48 to
    // 52. An 'mft1' always has 256 entries.
    const size_t inEntries = wide ? wordAt(tag, 48) : 256;
    const size_t outEntries = wide ? wordAt(tag, 50) : 256;
    size_t offset = wide ? 52 : 48;

    std::vector<Values> inCurves, outCurves;
    for (size_t i = 0; i < inputs; ++i, offset += inEntries * bytesEach) {
        inCurves.push_back(samplesAt(tag, offset, inEntries, bytesEach));
    }
    // Only tables of three inputs fit, both in this count and in Grid. The offset then moves past
    // input tables, grid and output tables in the order they are stored.
    const size_t nodes = points * points * points;
    const Grid grid = {{points, points, points}, outputs, samplesAt(tag, offset, nodes * outputs, bytesEach)};
    offset += nodes * outputs * bytesEach;
    for (size_t i = 0; i < outputs; ++i, offset += outEntries * bytesEach) {
        outCurves.push_back(samplesAt(tag, offset, outEntries, bytesEach));
    }
    return [=](const Values& given) {
        Values x = xyzInput ? units(times(matrix, given)) : given;
        for (size_t i = 0; i < inputs; ++i) x[i] = sampled(inCurves[i], x[i]);
        // From here on x has as many values as the table has outputs, which need not be three.
        x = grid(x);
        for (size_t i = 0; i < outputs; ++i) x[i] = sampled(outCurves[i], x[i]);
        return x;
    };
}

// 'mAB ' runs A curves, grid, M curves, matrix and B curves in this order, and 'mBA ' the other way round.
Conversion elementsTable(const Bytes& tag) {
    const bool toConnection = readWord(tag, 0) == signature("mAB ");
    const int inputs = byteAt(tag, 8), outputs = byteAt(tag, 9);
    // B and M curves and the matrix lie on the side of the connection space, and the A curves on
    // that of the device. Their numbers follow the side, not the direction.
    const int connectionChannels = toConnection ? outputs : inputs;
    const int deviceChannels = toConnection ? inputs : outputs;
    // Five offsets from byte 12 on: B curves, matrix, M curves, grid, A curves. Zero means that
    // the element is absent.
    const auto offsetOf = [&](int element) { return readWord(tag, 12 + 4 * element); };
    const auto curvesOf = [&](int element, int count) {
        return offsetOf(element) ? curveSetAt(tag, offsetOf(element), count) : ToneCurves();
    };
    const ToneCurves bCurves = curvesOf(0, connectionChannels);
    const ToneCurves mCurves = curvesOf(2, connectionChannels);
    const ToneCurves aCurves = curvesOf(4, deviceChannels);
    Values matrix;
    if (offsetOf(1)) {
        for (size_t i = 0; i < 12; ++i) matrix.push_back(fixedAt(tag, offsetOf(1) + 4 * i));
    }
    std::optional<Grid> grid;
    if (const size_t at = offsetOf(3)) {
        const std::array<size_t, 3> points = {byteAt(tag, at), byteAt(tag, at + 1), byteAt(tag, at + 2)};
        const size_t count = points[0] * points[1] * points[2] * outputs;
        // Sixteen bytes are reserved for the points of the axes. Byte 16 holds the size of an
        // entry, and the entries start at 20.
        grid =
            Grid{points, static_cast<size_t>(outputs), samplesAt(tag, at + 20, count, byteAt(tag, at + 16))};
    }
    std::vector<Conversion> steps = {
        [=](const Values& x) { return throughCurves(aCurves, x); },
        [=](const Values& x) { return grid ? (*grid)(x) : x; },
        [=](const Values& x) { return throughCurves(mCurves, x); },
        [=](const Values& x) { return matrix.empty() ? x : timesWithOffsets(matrix, x); },
        [=](const Values& x) { return throughCurves(bCurves, x); },
    };
    if (!toConnection) std::ranges::reverse(steps);
    return [=](const Values& given) {
        Values x = units(given);
        for (const Conversion& step : steps) x = step(x);
        return units(x);
    };
}

Conversion tableOf(const Bytes& tag, bool xyzInput) {
    const uint32_t type = readWord(tag, 0);
    return type == signature("mft1") || type == signature("mft2") ? legacyTable(tag, xyzInput)
                                                                  : elementsTable(tag);
}

TagModel matrixModel(const Bytes& profile) {
    Values matrix(9);
    ToneCurves curves;
    for (int column = 0; column < 3; ++column) {
        const Bytes colorant = storedTag(profile, std::string(1, "rgb"[column]) + "XYZ");
        // The numbers of an XYZ tag begin after 8 bytes. Each colorant fills a column, so that the
        // product with RGB adds up the light of the three channels.
        for (int row = 0; row < 3; ++row) matrix[3 * row + column] = fixedAt(colorant, 8 + 4 * row);
        curves.push_back(toneCurveAt(storedTag(profile, std::string(1, "rgb"[column]) + "TRC"), 0));
    }
    const Values toRgb = inverse(matrix);
    return {[=](const Values& rgb) { return times(matrix, throughCurves(curves, units(rgb))); },
            [=](const Values& xyz) {
                // Clamping comes before the curves are undone, so XYZ outside the gamut lands on
                // its boundary.
                Values rgb = units(times(toRgb, xyz));
                for (size_t i = 0; i < 3; ++i) rgb[i] = curves[i].inverse(rgb[i]);
                return rgb;
            }};
}

}  // namespace

Curve toneCurveOf(const Bytes& tag) {
    return toneCurveAt(tag, 0);
}

TagModel tagModel(const Bytes& profile) {
    // Colorants win over tables when a profile has both. One without them must hold A2B1 and B2A1.
    if (!storedTag(profile, "rXYZ").empty()) return matrixModel(profile);
    const bool inXyz = readWord(profile, 20) == signature("XYZ ");
    const Bytes forward = storedTag(profile, "A2B1");
    const Bytes backward = storedTag(profile, "B2A1");
    // In the Lab coding of 'mft2', L* 100 is 0xFF00 rather than 0xFFFF, and neutral is 0x8000
    // rather than 0x8080. The forward table decides for both directions, so B2A1 must use the same
    // coding.
    const bool legacyLab = !inXyz && readWord(forward, 0) == signature("mft2");
    const double coding = inXyz ? kXyzCoding : legacyLab ? kLegacyLabCoding : 1;
    const Conversion toConnection = tableOf(forward, false);
    const Conversion fromConnection = tableOf(backward, inXyz);
    if (inXyz) {
        return {[=](const Values& rgb) { return scaled(toConnection(rgb), 1 / coding); },
                [=](const Values& xyz) { return fromConnection(scaled(xyz, coding)); }};
    }
    return {[=](const Values& rgb) { return labToXyz(scaled(toConnection(rgb), 1 / coding)); },
            [=](const Values& xyz) { return fromConnection(scaled(xyzToLab(xyz), coding)); }};
}

}  // namespace zoepcm::test

/*
 * Turns a stream of choices into the bytes of curve, table, text and named-colour tags. A table is
 * first described as a Lut or LutElements, with its curves, grid, conversion and matrix drawn
 * separately, and then handed to a builder that writes the bytes. All draws come from the one
 * Choices object, so their order decides what a given input means. Lengths and counts are worked
 * out from the same values, while the numbers inside may be extreme.
 */
#include "tests/fuzz/random_tags.h"

#include <cmath>

namespace zoepcm::test {
namespace {

double fraction(Choices& choose) {
    return choose.byte() / 255.0;
}

// Each output follows one input, or is noise.
Conversion randomConversion(Choices& choose, int outputs) {
    // Whether the table is noise is drawn once, here, but the noise itself is drawn at each call.
    // The lambda holds a reference, so choose must outlive it. Inputs are reused in turn: with
    // three inputs and four outputs, output 3 follows input 0.
    return [&choose, outputs, noisy = choose.oneIn(3)](const Values& input) {
        Values output(outputs);
        for (int i = 0; i < outputs; ++i) output[i] = noisy ? fraction(choose) : input[i % input.size()];
        return output;
    };
}

// Draws 4 and 5 both give the identity. Case 2 runs from -1 to 2, so it leaves the range from 0 to
// 1 at both ends.
Curve randomCurve(Choices& choose) {
    switch (choose.below(6)) {
    case 0: return [](double x) { return x * x; };
    case 1: return [](double x) { return 1 - x; };
    case 2: return [](double x) { return 3 * x - 1; };
    case 3: return [&choose](double) { return fraction(choose); };
    default: return [](double x) { return x; };
    }
}

std::vector<Bytes> randomCurveSet(Choices& choose, int channels) {
    if (choose.oneIn(4)) return identityCurves(channels);
    // One tag is drawn and copied to all channels. The next line may then give one channel a tag
    // of another form or length.
    std::vector<Bytes> curves(channels, randomCurveTag(choose));
    if (choose.oneIn(3)) curves[choose.below(channels)] = randomCurveTag(choose);
    return curves;
}

Bytes randomLutTag(Choices& choose, int inputs, int outputs) {
    // Braced initializers run in the order written, which keeps the order of the draws fixed.
    Lut lut = {.inputs = inputs,
               .points = randomGridPoints(choose, inputs, outputs),
               .conversion = randomConversion(choose, outputs),
               .bytesEach = choose.between(1, 2),
               .curveEntries = choose.among({2, 2, 3, 16, 256, 257}),
               .inputCurve = randomCurve(choose),
               .outputCurve = randomCurve(choose)};
    if (choose.oneIn(3)) lut.matrix = randomMatrix(choose);
    return lutTag(lut);
}

LutElements randomElements(Choices& choose, int inputs, int outputs, Direction direction) {
    // The A side is the device side in both directions. Four inks to three connection channels and
    // the reverse both give 4 and 3 here.
    const auto [aChannels, bChannels] =
        direction == Direction::FromDevice ? std::pair(inputs, outputs) : std::pair(outputs, inputs);
    LutElements elements = {
        .inputs = inputs, .outputs = outputs, .bCurves = randomCurveSet(choose, bChannels)};
    // Only a grid can change the number of channels, so it may be left out only where the two
    // counts agree.
    if (inputs != outputs || !choose.oneIn(4)) {
        elements.aCurves = randomCurveSet(choose, aChannels);
        elements.points.assign(inputs, randomGridPoints(choose, inputs, outputs));
        // Makes the grid uneven after its size was limited: an axis that goes from 2 to 5 points
        // makes the table 2.5 times as large.
        if (choose.oneIn(2)) elements.points[choose.below(inputs)] = choose.among({2, 3, 4, 5});
        elements.conversion = randomConversion(choose, outputs);
        elements.bytesEach = choose.between(1, 2);
    }
    if (bChannels == 3 && choose.oneIn(2)) {
        elements.mCurves = randomCurveSet(choose, bChannels);
        elements.matrix = randomMatrix(choose);
        // Adds three equal offsets behind the nine factors.
        elements.matrix.resize(12, choose.among({0.0, 0.25, -0.25}));
    }
    return elements;
}

}  // namespace

int randomGridPoints(Choices& choose, int inputs, int outputs) {
    const double mostEntries = choose.oneIn(8) ? 16000 : 2500;
    const int points = choose.among({2, 3, 3, 4, 5, 5, 6, 8, 9, 9, 16, 17, 33, 255});
    // For four inputs and four outputs, 5 points give 625 * 4 = 2500 entries and just fit, but 6
    // give 5184 and fall back to 3. The powers are doubles because 255 points on many axes would
    // overflow an int.
    if (std::pow(points, inputs) * outputs <= mostEntries) return points;
    // Two is the floor and is returned even if it exceeds the limit, as 12 inputs and 3 outputs do
    // with 12288 entries.
    return std::pow(3, inputs) * outputs <= mostEntries ? 3 : 2;
}

Values randomMatrix(Choices& choose) {
    Values matrix = choose.oneIn(2) ? kSrgbMatrix : Values{1, 0, 0, 0, 1, 0, 0, 0, 1};
    while (choose.oneIn(3))
        matrix[choose.below(matrix.size())] = choose.among({0.0, 0.5, -1.0, 2.5, 30000.0});
    return matrix;
}

Bytes randomCurveTag(Choices& choose) {
    switch (choose.below(4)) {
    case 0: return gammaTag(choose.among({1.0, 1.8, 2.2, 0.0, 255.0}));
    case 1: {
        // Drawn in a statement of its own, because the order in which a call's arguments are
        // evaluated is not fixed.
        const int entries = choose.among({2, 3, 16, 256, 300});
        return curveTag(entries, randomCurve(choose));
    }
    case 2: return identityCurves(1)[0];
    default: {
        // The function number decides how many parameters follow. Function 3, for one, keeps the
        // first five of the values below.
        constexpr size_t kParameterCounts[] = {1, 3, 4, 5, 7};
        const int function = choose.between(0, 4);
        Values parameters = {2.4, 0.95, 0.05, 0.08, 0.04, 0.01, 0.01};
        parameters.resize(kParameterCounts[function]);
        while (choose.oneIn(4)) parameters[choose.below(parameters.size())] = choose.among({0, 1, -1, 30000});
        return parametricTag(function, parameters);
    }
    }
}

Bytes randomTableTag(Choices& choose, int inputs, int outputs, Direction direction) {
    // The direction matters only to the second form; a Lut is written alike for both.
    if (choose.oneIn(2)) return randomLutTag(choose, inputs, outputs);
    const LutElements elements = randomElements(choose, inputs, outputs, direction);
    return direction == Direction::FromDevice ? lutAToBTag(elements) : lutBToATag(elements);
}

Bytes randomTextTag(Choices& choose, bool localized) {
    const Bytes unicode = Writer().u16('A').u16(0xE9).u16(0xD83D).u16(0xDE00).u16(0);
    if (localized) {
        // 16 bytes of header and two records of 12 bytes end at 40. Both texts start there: the
        // first takes 4 bytes, the second all 10, so they overlap.
        constexpr size_t kTextsOffset = 40;
        Writer tag("mluc");
        tag.u32(2).u32(12).text("deDE").u32(4).u32(kTextsOffset);
        return tag.text(choose.among({"enUS", "enGB", "frFR"}))
            .u32(unicode.size())
            .u32(kTextsOffset)
            .append(unicode);
    }
    if (choose.oneIn(4)) return textTag("Plain");
    Writer tag("desc");
    tag.u32(6).text("Plain").u8(0).zeros(choose.among({0, 0, 2}));
    // The text has 10 bytes, so dividing by 2 gives its 5 code units, while dividing by 1 gives a
    // count in bytes.
    tag.text("enUS").u32(unicode.size() / choose.among({2, 2, 1})).append(unicode);
    // "Script" and 61 zeros fill the fixed field of 67 bytes; with one zero the tag ends right
    // after the string.
    return tag.u16(1).u8(7).text("Script").zeros(choose.among({61, 61, 1}));
}

Bytes randomNamedColorsTag(Choices& choose, int deviceChannels) {
    constexpr int kNameSize = 32;
    const int count = choose.between(1, 6);
    Writer tag("ncl2");
    // The prefix and suffix fields take 32 bytes each, and "pre" uses 3 of the 64. Each colour
    // then has a one-letter name in 32 bytes and 16-bit values, 14 bytes of them for four device
    // channels.
    tag.u32(0).u32(count).u32(deviceChannels).text("pre").zeros(2 * kNameSize - 3);
    for (int i = 0; i < count; ++i)
        tag.u8('a' + i).zeros(kNameSize - 1).append(choose.noise(2 * (3 + deviceChannels)));
    return tag;
}

}  // namespace zoepcm::test

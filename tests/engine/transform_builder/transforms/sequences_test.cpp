// Private sequences from end to end, against the same operations in floating point.
#include <cmath>

#include "tests/engine/transform_builder/transforms/devices.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

using Operations = std::vector<Bytes>;

constexpr uint32_t kFormat = 0x02000000;

// Over the unit range: distinct for each channel, and gentle enough for a coarse grid.
double bend(double x, size_t channel) {
    // The ends stay where they are and each channel still rises. At 0.5 the first channel gives
    // 0.5375 and the third 0.6125, so exchanged curves show up.
    return x + 0.15 * (channel + 1.0) * x * (1 - x);
}

Values bendAll(Values color) {
    for (size_t i = 0; i < color.size(); ++i) color[i] = bend(color[i], i);
    return color;
}

// Asymmetric in its inputs, so that a wrong channel order changes the result. The last input is
// taken with back(), which makes the same formula serve grids of three inputs and of four; there
// the fourth input replaces the third in the last output. Results stay within the unit range for
// inputs within it.
Values mix(const Values& color) {
    return {0.7 * color[0] + 0.3 * color[1] * color[2], 1 - color[1], 0.5 * (color[0] + color.back())};
}

Values same(const Values& color) {
    return color;
}

// The weights come row by row for three outputs, and the number of terms in a row follows from
// their count: 9 weights give 3 terms, and the 15 of kMasking give 5. Variants 1 and 2 are the
// ones whose rows also weigh a cross term.
Bytes matrixOperation(const Values& weights, uint32_t variant = 0) {
    return inlineOperation(1, variant, Writer().u32(3).u32(weights.size() / 3).fixed(weights));
}

// Inline entries are never converted, so a profile holds 16-bit ones in host order.
Bytes curveOperation(int inBits, int outBits, const Conversion& curves, uint32_t type = 2) {
    Writer parameters;
    parameters.u8(3).u8(inBits).u8(outBits);
    for (size_t channel = 0; channel < 3; ++channel) {
        // Each table samples one channel by feeding the same value to all three, so the conversion
        // passed in must treat its channels independently. A formula such as mix cannot be
        // expressed this way.
        const auto curve = [&](const Values& x) { return Values{curves(Values(3, x[0]))[channel]}; };
        // The number of entries is a power of two: 5 bits give 32 entries, 8 give 256 and 12 give
        // 4096.
        for (const double value : sampleGrid({1 << inBits}, curve)) {
            Bytes entry = Writer().codes({value}, outBits / 8);
            // Reversing turns the writer's byte order into that of a little-endian host.
            // Single-byte entries are unaffected.
            std::ranges::reverse(entry);
            parameters.append(entry);
        }
    }
    // Three leading bytes put the end at an odd length, such as 3 + 3 * 256 = 771, hence the
    // padding.
    return inlineOperation(type, 0, parameters.align());
}

Bytes operation(uint32_t type, uint32_t variant, const Bytes& parameters = Bytes(4)) {
    return inlineOperation(type, variant, parameters);
}

// Only the id is stored in the sequence. The profile around it must hold a grid with that id in
// its qxmT tag.
Bytes gridOperation(uint32_t id) {
    return operation(7, 0, Writer().u32(id));
}

Bytes piGrid(int inputs, int points, int bits, const Conversion& conversion, bool centers = false,
             std::string_view parent = "") {
    Writer entries;
    // With a parent, the corner nodes are left out here and come from the grid of the named tag.
    // That grid must therefore have the same number of inputs and points and hold the same
    // conversion.
    if (parent.empty()) entries.codes(sampleGrid(std::vector(inputs, points), conversion), bits / 8);
    const auto atCenter = [&](Values cell) {
        // Turns node i of the smaller grid into the middle of cell i of the full one. With 9
        // points there are 8 cells: node 3 arrives as 3/7, becomes 3 + 0.5, and ends as 3.5/8 =
        // 0.4375.
        for (double& x : cell) x = (x * (points - 2) + 0.5) / (points - 1);
        return conversion(cell);
    };
    if (centers) entries.codes(sampleGrid(std::vector(inputs, points - 1), atCenter), bits / 8);
    return piTableBlock({centers, parent, inputs, 3, points, bits, entries});
}

// A straight ramp of 256 bytes, k to slope * k. The slope is a share of the minimum of cyan,
// magenta and yellow, and has to match the share given to underColorRemoval.
Bytes piCurve(uint32_t kind, double slope) {
    const Values ramp = sampleGrid({256}, [&](const Values& k) { return scaled(k, slope); });
    return piTableBlock({kind, "", 1, 1, 0, 8, Writer().codes(ramp, 1)});
}

// Clamps only after the whole model has run. A formula may leave the range at its end, as the
// second row of kMasking does with -0.1 for pure cyan, but a model with an overflow between two
// operations would have to clamp there itself.
Colors modelled(Colors colors, const Conversion& model) {
    for (Values& color : colors) {
        color = scaled(model(scaled(color, 1.0 / 255)), 255);
        for (double& value : color) value = std::clamp(value, 0.0, 255.0);
    }
    return colors;
}

// ---- The operations, one link each ----

const Values kMasking = {0.8, 0.1, 0, 0.2, -0.1, -0.1, 0.9, 0.1, 0.1, 0, 0, 0.2, 0.7, -0.2, 0.3};

// Each row of five weighs the three inks, the cross term and its square. For three inks of 0.5 the
// first row gives 0.45 + 0.2 * cross - 0.1 * cross * cross: about 0.473 with the product 0.125,
// and 0.525 with the minimum 0.5.
Values masked(const Values& cmy, double cross) {
    Values out;
    for (auto row = kMasking.begin(); row != kMasking.end(); row += 5) {
        out.push_back(row[0] * cmy[0] + row[1] * cmy[1] + row[2] * cmy[2] + row[3] * cross +
                      row[4] * cross * cross);
    }
    return out;
}

// Lightness and saturation fix the largest and the smallest channel, and the hue places the third.
Values withHue(const Values& rgb, const Curve& change) {
    const auto [low, high] = std::ranges::minmax(rgb);
    // A gray has no hue, and the division by high - low below would be by zero.
    if (low == high) return rgb;
    const size_t top = std::ranges::max_element(rgb) - rgb.begin();
    // Hue runs from 0 to 6 with red at 0, green at 2 and blue at 4. The added 6 keeps the argument
    // of fmod positive: {1, 0, 0.5} gives 6 + 0 - 0.5 = 5.5, a red leaning to blue.
    const double hue =
        change(std::fmod(6 + 2 * top + (rgb[(top + 1) % 3] - rgb[(top + 2) % 3]) / (high - low), 6));
    Values out;
    for (const double primary : {0, 2, 4}) {
        // The remainder is the shortest way round the circle. A primary within 1 of the hue gets
        // the largest value, one at 2 or more the smallest, and one between them a blend. Hue 5.5
        // is 0.5 from red, 2.5 from green and 1.5 from blue, which restores {1, 0, 0.5}.
        out.push_back(
            std::lerp(low, high, std::clamp(2 - std::abs(std::remainder(hue - primary, 6)), 0.0, 1.0)));
    }
    return out;
}

Values complement(const Values& color) {
    return {1 - color[0], 1 - color[1], 1 - color[2]};
}

Conversion underColorRemoval(const Values& shares) {
    return [=](const Values& cmy) {
        const double k = std::ranges::min(cmy);
        return Values{cmy[0] - shares[0] * k, cmy[1] - shares[1] * k, cmy[2] - shares[2] * k, shares[3] * k};
    };
}

// The model works in the unit range, while the tolerance is in codes of 0 to 255 and bounds the
// worst difference. Cases that are expected to fail leave the model empty, so it must not be
// called for them.
struct LinkCase {
    std::string name;
    std::string_view from, to;
    Operations operations;
    Conversion model;
    double tolerance = 2;
};

// Operations run from first to last, so a model of several nests them from the inside out. The ids
// of grids and curves refer to the tables that linkOf puts into every link.
std::vector<LinkCase> linkCases() {
    const auto square = [](const Values& color) {
        return Values{color[0] * color[0], color[1] * color[1], color[2] * color[2]};
    };
    // Hues from 1 to 3 are bent around the middle, and the ends stay fixed so that the circle
    // remains continuous: 1.5 goes to 1.75, 2 to 2.5 and 3 to 3.
    const auto warp = [](double hue) {
        return hue < 1 || hue > 3 ? hue : hue < 2 ? 1 + 1.5 * (hue - 1) : 2.5 + (hue - 2) / 2;
    };
    // The same warp in steps of 1/256: the ends 1 and 3, then the target 2.5 and the hue 2 that
    // moves to it.
    const Bytes warpOperation = operation(5, 0, Writer().u16(0x100).u16(0x300).u16(0x280).u16(0x200));
    const Bytes kGeneration = operation(8, 0);
    return {
        {"matrix",
         "RGB ",
         "RGB ",
         {matrixOperation(kWideMatrix)},
         [](auto& c) { return times(kWideMatrix, c); }},
        {"product masking",
         "CMY ",
         "CMY ",
         {matrixOperation(kMasking, 1)},
         [](auto& c) { return masked(c, c[0] * c[1] * c[2]); }},
        {"minimum masking",
         "CMY ",
         "CMY ",
         {matrixOperation(kMasking, 2)},
         [](auto& c) { return masked(c, std::ranges::min(c)); }},
        {"byte curves", "RGB ", "RGB ", {curveOperation(8, 8, bendAll)}, bendAll},
        {"short and long curves",
         "RGB ",
         "RGB ",
         {curveOperation(5, 16, bendAll), curveOperation(12, 16, complement)},
         [](auto& c) { return complement(bendAll(c)); },
         3},
        {"fudge",
         "RGB ",
         "RGB ",
         {curveOperation(8, 8, bendAll, 6)},
         [](auto& c) { return std::ranges::count(c, c[0]) == 3 ? c : bendAll(c); }},
        {"borrowed curves", "RGB ", "RGB ", {referringOperation(2, 0, "A2B0")}, square, 3},
        {"grid", "RGB ", "RGB ", {gridOperation(1)}, mix},
        {"grid by an unconverted id", "RGB ", "RGB ", {operation(3, 0, {1, 0, 0, 0})}, mix},
        {"grid with centres", "RGB ", "RGB ", {gridOperation(2)}, mix, 3},
        {"borrowed grid with centres", "RGB ", "RGB ", {gridOperation(3)}, mix, 3},
        {"odd grid of four inputs", "CMYK", "RGB ", {gridOperation(4)}, mix, 3},
        {"curves, grid and matrix",
         "RGB ",
         "RGB ",
         {curveOperation(8, 8, bendAll), gridOperation(1), matrixOperation(kWideMatrix)},
         [](auto& c) { return times(kWideMatrix, mix(bendAll(c))); },
         3},
        {"RGB to CMY through HLS", "RGB ", "CMY ", {operation(4, 0), operation(4, 3)}, complement, 5},
        {"CMY to RGB through HLS", "CMY ", "RGB ", {operation(4, 2), operation(4, 1)}, complement, 5},
        {"hue warp",
         "RGB ",
         "RGB ",
         {operation(4, 0), warpOperation, operation(4, 1)},
         [=](auto& c) { return withHue(c, warp); },
         8},
        {"black generation", "CMY ", "CMYK", {kGeneration}, underColorRemoval({0, 0, 0, 1})},
        {"removal of black", "CMY ", "CMYK", {kGeneration, operation(9, 1)}, underColorRemoval({1, 1, 1, 1})},
        {"removal of the minimum",
         "CMY ",
         "CMYK",
         {kGeneration, operation(9, 2)},
         underColorRemoval({1, 1, 1, 1})},
        {"removal by tables",
         "CMY ",
         "CMYK",
         {kGeneration, operation(9, 0, Writer().u32(5).u32(6).u32(7).u32(8))},
         underColorRemoval({0.2, 0.4, 0.6, 0.8})},
    };
}

Bytes linkOf(const LinkCase& link) {
    // Serves two kinds of borrowing: its squaring curves for the operation that refers to A2B0,
    // and its grid of 9 points as the corners of table 3. Changing the points or the formula here
    // means changing that table too.
    static const Bytes parent = lutTag({3, 9, mix, 2, 300, [](double x) { return x * x; }});
    static const Bytes tables = piTablesTag({{1, piGrid(3, 9, 8, mix)},
                                             {2, piGrid(3, 9, 8, mix, true)},
                                             {3, piGrid(3, 9, 16, mix, true, "A2B0")},
                                             {4, piGrid(4, 6, 16, mix)},
                                             {5, piCurve(3, 0.2)},
                                             {6, piCurve(4, 0.4)},
                                             {7, piCurve(5, 0.6)},
                                             {8, piCurve(6, 0.8)}});
    // The lookup is a chain: entry 5 of qxmI holds 9, the id of the sequence in qxmP, whose
    // operations in turn name tables in qxmT. A mismatch anywhere in the chain leaves the
    // operations unreached.
    return ProfileBuilder("link", link.from, link.to)
        .tag("A2B0", parent)
        .tag("qxmI", privateInfoTag(kFormat, {{5, 9}}))
        .tag("qxmP", privateSequencesTag({{9, link.to, link.operations}}))
        .tag("qxmT", tables)
        .build();
}

TEST(Sequences, EveryOperationDoesWhatItsFormulaSays) {
    TestContext context;
    for (const LinkCase& link : linkCases()) {
        // On the nodes of a folded grid, so that folding adds rounding but no interpolation.
        const Colors colors = lattice(link.from == "CMYK" ? 4 : 3, {0, 32, 96, 160, 224, 255});
        for (const XformFlags flags : kEveryPath) {
            const Colors results = Transform(context, {linkOf(link)}, flags).convert(colors);
            EXPECT_LE(distance(results, modelled(colors, link.model)).worst, link.tolerance)
                << link.name << ", flags " << flags;
        }
    }
}

// ---- Sequences in place of a device's tables ----

const Values kToWide = inverse(kWideMatrix);

Values wideToLab(const Values& rgb) {
    return xyzToLab(times(kWideMatrix, rgb));
}

Values labToWide(const Values& lab) {
    return times(kToWide, labToXyz(lab));
}

// CRGB under D50, from its primaries.
Values crgbToXyz() {
    // Each column holds the chromaticity of one primary and sums to 1.
    Values matrix = {0.7347, -0.0860, 0.0957, 0.2653, 1.0860, -0.0314, 0, 0, 0.9357};
    const Values weights = times(inverse(matrix), kD50);
    // The weights are solved so that equal amounts of 1 add up to the D50 white. Storage is by
    // rows, so i % 3 is the column, which is the primary that the weight belongs to.
    for (size_t i = 0; i < matrix.size(); ++i) matrix[i] *= weights[i % 3];
    return matrix;
}

Values wideToCrgb(const Values& rgb) {
    return times(inverse(crgbToXyz()), times(kWideMatrix, rgb));
}

Values crgbToWide(const Values& crgb) {
    return times(kToWide, times(crgbToXyz(), crgb));
}

// Entries 6 and 9 of qxmI select the sequences for the two directions, 20 towards the connection
// space and 30 back to the device. The space is what the sequences speak on their far side, and
// may differ from the Lab of the header. There are no ordinary tables or colorants to fall back
// on.
Bytes sequencedDevice(std::string_view space, const Operations& toSpace, const Operations& toDevice) {
    static const Bytes tables = piTablesTag({{1, piGrid(3, 17, 16, wideToLab)},
                                             {2, piGrid(3, 17, 16, labToWide)},
                                             {3, piGrid(3, 17, 16, wideToCrgb)},
                                             {4, piGrid(3, 17, 16, crgbToWide)},
                                             {5, piGrid(3, 2, 8, same)}});
    return ProfileBuilder("prtr", "RGB ", "Lab ")
        .tag("qxmI", privateInfoTag(kFormat, {{6, 20}, {9, 30}}))
        .tag("qxmP", privateSequencesTag({{20, space, toSpace}, {30, space, toDevice}}))
        .tag("qxmT", tables)
        .build();
}

// The wide device again.
std::vector<Form> sequencedForms() {
    const Bytes toXyz = matrixOperation(kWideMatrix);
    const Bytes fromXyz = matrixOperation(kToWide);
    // Used in pairs that cancel without any rounding, since a code k becomes 255 - k and then k
    // again. This puts curves into a sequence and leaves the device as it was.
    const Bytes flip = curveOperation(8, 8, complement);
    return {
        {"Lab grids", sequencedDevice("Lab ", {gridOperation(1)}, {gridOperation(2)})},
        {"CRGB grids", sequencedDevice("CRGB", {gridOperation(3)}, {gridOperation(4)})},
        {"XYZ matrices", sequencedDevice("XYZ ", {toXyz}, {fromXyz})},
        {"XYZ matrices and curves", sequencedDevice("XYZ ", {flip, flip, toXyz}, {fromXyz, flip, flip})},
        {"XYZ matrix and grid", sequencedDevice("XYZ ", {toXyz}, {fromXyz, gridOperation(5)})},
        {"XYZ through Lab",
         sequencedDevice("XYZ ", {gridOperation(1), operation(4, 5)}, {operation(4, 4), gridOperation(2)})},
    };
}

TEST(Sequences, JoinAnyOtherFormOfTheSameDevice) {
    // Sequenced forms are paired with each other as well as with the remaining forms. All describe
    // one device, so any pair should return the colors it was given.
    std::vector<Form> neighbors = sequencedForms();
    // The two iterators must belong to one container, so wideDeviceForms has to return a reference
    // and not a fresh vector.
    neighbors.insert(neighbors.end(), wideDeviceForms().begin(), wideDeviceForms().end());
    const Colors colors = lattice(3, {64, 128, 208});
    TestContext context;
    for (const Form& form : sequencedForms()) {
        for (const Form& neighbor : neighbors) {
            for (const XformFlags flags : {0U, XFORM_HQ}) {
                SCOPED_TRACE(form.name + " and " + neighbor.name + ", flags " + std::to_string(flags));
                // A slip in scale is off by 30 or more.
                const double tolerance = flags == XFORM_HQ ? 5 : 10;
                const Transform from(context, {form.profile, neighbor.profile}, flags);
                EXPECT_LE(distance(from.convert(colors), colors).mean, tolerance) << "from";
                const Transform to(context, {neighbor.profile, form.profile}, flags);
                EXPECT_LE(distance(to.convert(colors), colors).mean, tolerance) << "to";
            }
        }
    }
}

// ---- The bypass ----

Bytes bypassingPrinter(uint32_t id, const Operations& operations) {
    // Entry 9 selects the sequence. Entries 64 and 66 carry the model and maker that the source
    // below is built with, and 65 is 1.5 in 16.16 fixed point, the exponent that mixOfLight
    // applies.
    const std::map<int, uint32_t> words = {
        {9, id}, {64, signature("view")}, {65, 0x18000}, {66, signature("acme")}};
    return ProfileBuilder("prtr", "RGB ", "XYZ ")
        .tag("qxmI", privateInfoTag(kFormat, words))
        .tag("qxmP", privateSequencesTag({{id, "XYZ ", operations}}))
        .tag("qxmT", piTablesTag({{1, piGrid(3, 9, 8, mix)}}))
        .build();
}

TEST(Sequences, TakeTheRgbOfTheSourceThatTheirProfileNames) {
    const auto mixOfLight = [](Values rgb) {
        for (double& value : rgb) value = std::pow(value, 1.5);
        return mix(rgb);
    };
    // Undoes the matrix of the source, so a sequence that begins with it is back at the source's
    // linear RGB. The bypass can then hand over that RGB directly.
    const Bytes fromXyz = matrixOperation(inverse(kSrgbMatrix));
    const std::pair<Bytes, Conversion> cases[] = {
        {bypassingPrinter(2, {fromXyz, gridOperation(1)}), mixOfLight},
        {bypassingPrinter(2, {fromXyz, curveOperation(8, 8, same), gridOperation(1)}), mixOfLight},
        // Bent curves are taken to undo the source's gamma.
        {bypassingPrinter(2, {fromXyz, curveOperation(8, 8, bendAll), gridOperation(1)}), mix},
        // The first id says that the sequence itself starts from RGB.
        {bypassingPrinter(1, {gridOperation(1)}), mix},
    };
    const Bytes source = matrixProfile().device("acme", "view").build();
    const Colors colors = lattice(3, {0, 48, 128, 208, 255});
    TestContext context;
    for (const auto& test : cases) {
        for (const XformFlags flags : kEveryPath) {
            const Colors results = Transform(context, {source, test.first}, flags).convert(colors);
            // The index printed is a difference of addresses, which works only while the loop
            // variable is a reference into the array.
            EXPECT_LE(distance(results, modelled(colors, test.second)).worst, 3)
                << &test - cases << ", flags " << flags;
        }
    }

    // Any other source goes through XYZ.
    const auto mixOfSquares = [](const Values& rgb) {
        // A gamma of 2 differs from the 1.5 in the profile, so the result tells whether the source
        // was wrongly taken for the named one.
        return mix({rgb[0] * rgb[0], rgb[1] * rgb[1], rgb[2] * rgb[2]});
    };
    const Transform unnamed(context, {matrixProfile(gammaTag(2)).build(), cases[0].first});
    EXPECT_LE(distance(unnamed.convert(colors), modelled(colors, mixOfSquares)).worst, 3);
}

TEST(Sequences, WhoseOperationsDoNotFitEachOtherAreRefused) {
    // Each operation has to accept the channels and the kind of codes that the one before it
    // leaves, starting from the first space and ending at the second. Grid 1 has three inputs and
    // three outputs, and grid 4 has four inputs.
    const LinkCase cases[] = {
        {"three inputs for four", "CMYK", "RGB ", {gridOperation(1)}, {}},
        {"three outputs for four", "RGB ", "CMYK", {gridOperation(1)}, {}},
        {"four inputs behind three", "RGB ", "RGB ", {gridOperation(1), gridOperation(4)}, {}},
        {"removal without black", "CMY ", "CMY ", {operation(9, 1)}, {}},
        {"XYZ codes into a grid of bytes",
         "XYZ ",
         "RGB ",
         {operation(4, 0), operation(4, 1), gridOperation(1)},
         {}},
    };
    TestContext context;
    for (const LinkCase& link : cases) {
        EXPECT_EQ(Transform(context, {linkOf(link)}).error(), MOX_ERR_INVALID_PROFILE) << link.name;
    }
}

}  // namespace
}  // namespace zoepcm::test

// Each adaptation method from end to end, between devices of different whites, against its published
// formulas.
#include <zoepcm/lowlevel/viewing.h>
#include <zoepcm/private_tags.h>

#include "tests/engine/transform_builder/transforms/devices.h"
#include "tests/operators/appearance_models.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

using published::Conditions;
using published::Triple;

// The two sets differ in white, la and surround, and share yb. Both whites have Y = 100, so
// formsUnder can write word 62 as a plain 1.
const Conditions kDaylight = {{95.05, 100, 108.91}, 64, 20, MOX_SURROUND_DIM};
const Conditions kBooth = {{98, 100, 75}, 200, 20, MOX_SURROUND_AVERAGE};

// The wide device with its white moved to that of the conditions, on the scale Y = 100.
Values matrixUnder(const Conditions& view) {
    Values matrix = kWideMatrix;
    // The matrix is stored by rows, so i / 3 picks X, Y or Z for entry i. For Y the factor is 100
    // / 1 under either white; X and Z each get the ratio of their own.
    for (size_t i = 0; i < matrix.size(); ++i) matrix[i] *= view.white[i / 3] / kD50[i / 3];
    return matrix;
}

// Takes device codes from 0 to 255. No tone curve is needed here, because the matrix form has a
// gamma of 1 and the tables sample the matrix itself.
Triple xyzOf(const Values& rgb, const Conditions& view) {
    const Values xyz = times(matrixUnder(view), scaled(rgb, 1.0 / 255));
    return {xyz[0], xyz[1], xyz[2]};
}

Values rgbOf(const Triple& xyz, const Conditions& view) {
    return scaled(times(inverse(matrixUnder(view)), {xyz.begin(), xyz.end()}), 255);
}

ProfileBuilder tableDevice(std::string_view space, const Conversion& forward, const Conversion& backward) {
    return ProfileBuilder("prtr", "RGB ", space)
        .tag("A2B1", lutTag({3, 17, forward}))
        .tag("B2A1", lutTag({3, 17, backward}));
}

// Colorants and Lab are relative to the white; a table of XYZ has to hold it.
std::vector<Form> formsUnder(const Conditions& view, uint32_t method, uint32_t mode) {
    // Sixteen bits hold the fraction: 0.9505, the X of daylight over 100, becomes 62292.
    const auto fixed = [](double value) { return static_cast<uint32_t>(std::lround(value * 65536)); };
    // Method, mode and surround go in as plain integers, the white, la and yb in fixed point. The
    // white is divided by 100 first, but la and yb are not.
    const std::map<int, uint32_t> words = {{58, MOX_ADAPTATION_FORCE},
                                           {61, fixed(view.white[0] / 100)},
                                           {62, fixed(1)},
                                           {63, fixed(view.white[2] / 100)},
                                           {67, method},
                                           {68, mode},
                                           {69, fixed(view.la)},
                                           {70, fixed(view.yb)},
                                           {71, view.surround},
                                           {72, fixed(1)}};
    const auto described = [&](ProfileBuilder device) {
        return device.tag("qxmI", privateInfoTag(0x02000000, words)).build();
    };
    // Dividing by 100 undoes the scale of matrixUnder before the table's own coding is applied.
    // The other two forms keep kWideMatrix as it is, so there only the private words tell daylight
    // from booth.
    const Values toXyz = scaled(matrixUnder(view), kXyzCoding / 100);
    const Values fromXyz = inverse(toXyz);
    const Values toRgb = inverse(kWideMatrix);
    return {
        {"matrix", described(matrixProfile(gammaTag(1), kWideMatrix))},
        {"Lab table",
         described(tableDevice(
             "Lab ",
             [](const Values& rgb) { return scaled(xyzToLab(times(kWideMatrix, rgb)), kLegacyLabCoding); },
             [&](const Values& lab) { return times(toRgb, labToXyz(scaled(lab, 1 / kLegacyLabCoding))); }))},
        {"XYZ table", described(tableDevice(
                          "XYZ ", [&](const Values& rgb) { return times(toXyz, rgb); },
                          [&](const Values& xyz) { return times(fromXyz, xyz); }))}};
}

using Model = std::function<Triple(const Triple&)>;

Model coneScaling(const published::Matrix& cones) {
    using published::operator*;
    // The matrix is captured by value, since the model outlives the call that made it.
    return [=](const Triple& xyz) {
        Triple response = cones * xyz;
        // The factor is the ratio of the two whites' cone responses, so the daylight white itself
        // lands exactly on the booth white.
        for (int i = 0; i < 3; ++i) response[i] *= (cones * kBooth.white)[i] / (cones * kDaylight.white)[i];
        return published::inverse(cones) * response;
    };
}

// The colour that looks in the booth as `xyz` did by daylight, found by Newton's method.
Model sameAppearance(published::Appearance (*model)(const Triple&, const Conditions&)) {
    // Hue and chroma become rectangular coordinates so that differences stay smooth. As angles,
    // hues of 359 and 1 degrees would seem 358 apart instead of 2.
    const auto look = [=](const Triple& xyz, const Conditions& view) {
        const published::Appearance seen = model(xyz, view);
        const double angle = seen.h * std::numbers::pi / 180;
        return Triple{seen.j, seen.c * std::cos(angle), seen.c * std::sin(angle)};
    };
    return [=](const Triple& xyz) {
        using published::operator*;
        const Triple wanted = look(xyz, kDaylight);
        // Newton's method needs a start close to the answer, and plain cone scaling supplies one.
        // The rounds below are fixed at eight, with no test for convergence.
        Triple guess = coneScaling(published::kHuntPointerEstevez)(xyz);
        for (int round = 0; round < 8; ++round) {
            const Triple seen = look(guess, kBooth);
            published::Matrix slopes;
            for (int k = 0; k < 3; ++k) {
                Triple nudged = guess;
                nudged[k] += 1e-4;
                // Column k holds how the three appearance coordinates change with component k,
                // from a forward difference over 1e-4. The step then solves slopes * step = wanted
                // - seen.
                for (int i = 0; i < 3; ++i) slopes[i][k] = (look(nudged, kBooth)[i] - seen[i]) / 1e-4;
            }
            const Triple step = published::inverse(slopes) *
                                Triple{wanted[0] - seen[0], wanted[1] - seen[1], wanted[2] - seen[2]};
            for (int k = 0; k < 3; ++k) guess[k] += step[k];
        }
        return guess;
    };
}

// The conditions are copied into the model, which matters because the MOX_ADAPT_NONE case passes
// temporaries.
Model cie1994(const Conditions& from, const Conditions& to) {
    return [=](const Triple& xyz) { return published::cie1994(xyz, from, to); };
}

TEST(Adaptation, EveryMethodGivesTheCorrespondingColorBetweenAnyTwoForms) {
    constexpr published::Matrix kBradford = {
        {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    // Keeps the white and surround but replaces la by about 63.7 and yb by 100. MOX_ADAPT_NONE is
    // thus expected to adapt to the white all the same, without regard to the la and yb in the
    // profiles.
    const auto reference = [](const Conditions& view) {
        return Conditions{view.white, 200 / std::numbers::pi, 100, view.surround};
    };
    const struct {
        uint32_t method, mode;
        Model model;
    } cases[] = {
        {MOX_ADAPT_NONE, 0, cie1994(reference(kDaylight), reference(kBooth))},
        {MOX_ADAPT_VON_KRIES, 0, coneScaling(published::kHuntPointerEstevez)},
        {MOX_ADAPT_BRADFORD, 0, coneScaling(kBradford)},
        {MOX_ADAPT_CIE1994, 1, cie1994(kDaylight, kBooth)},
        {MOX_ADAPT_CIECAM97S, 0, sameAppearance(published::ciecam97s)},
        {MOX_ADAPT_CIECAM02, 0, sameAppearance(published::ciecam02)},
    };
    const Colors colors = {{64, 64, 72},  {128, 120, 128}, {200, 208, 200}, {176, 64, 64}, {64, 176, 64},
                           {64, 64, 160}, {64, 176, 176},  {176, 64, 176},  {192, 192, 64}};
    TestContext context;
    for (const auto& [method, mode, model] : cases) {
        Colors expected;
        // The expected codes depend on the method alone, so one list serves all nine pairs of
        // forms on both paths.
        for (const Values& rgb : colors) expected.push_back(rgbOf(model(xyzOf(rgb, kDaylight)), kBooth));
        const std::vector<Form> destinations = formsUnder(kBooth, method, mode);
        for (const Form& source : formsUnder(kDaylight, method, mode)) {
            for (const Form& destination : destinations) {
                // Lab in 8 bits is coarse. Without it, the tolerance tells any two of the methods apart.
                const bool coarse = source.name == "Lab table" || destination.name == "Lab table";
                for (const XformFlags flags : {0U, XFORM_HQ}) {
                    const Transform transform(context, {source.profile, destination.profile}, flags);
                    EXPECT_LE(distance(transform.convert(colors), expected).worst, coarse ? 5 : 1.5)
                        << "method " << method << ", " << source.name << " to " << destination.name
                        << ", flags " << flags;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zoepcm::test

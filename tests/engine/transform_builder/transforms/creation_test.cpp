// The creation calls: flags, the bypass, black preservation, and what a failure or a cancellation leaves.
#include <zoepcm/lowlevel/mapping.h>
#include <zoepcm/match.h>
#include <zoepcm/profile.h>

#include <cmath>

#include "tests/engine/transform_builder/transforms/devices.h"
#include "tests/support/mapped_chain.h"
#include "tests/support/opened_profile.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

// Words of the private information.
constexpr int kToDeviceRelativeSequence = 9;
constexpr int kToDeviceRelativeOptions = 19;
constexpr int kBypassModel = 64;
constexpr int kBypassGamma = 65;
constexpr int kBypassManufacturer = 66;
constexpr int kBlackPreservation = 74;

// GoogleTest makes a new fixture object for each test, so the context and its count of live blocks
// start afresh every time.
class Creation : public testing::Test {
protected:
    TestContext context;
    const Bytes srgb = installed("ghostscript/srgb.icc");
    const Bytes adobe = installed("colord/AdobeRGB1998.icc");
    const Bytes cmyk = installed("ghostscript/default_cmyk.icc");
    const Bytes gray = installed("ghostscript/default_gray.icc");
    const Bytes lab = installed("ghostscript/lab.icc");
};

// Black ink alone is linear in lightness, from paper at 100 down to 20.
ProfileBuilder simplePrinter() {
    // Ink is the larger of black and the mean of the other three. Full ink gives 1 - 0.8 = 0.2, a
    // lightness of 20, and 128 / 255 is the neutral a and b of 8-bit Lab.
    const Conversion toLab = [](const Values& ink) -> Values {
        return {1 - 0.8 * std::max(ink[3], (ink[0] + ink[1] + ink[2]) / 3), 128 / 255.0, 128 / 255.0};
    };
    // Inverts toLab for neutrals but leaves black at zero. Black ink in a result therefore cannot
    // come from these tables, which is what lets the black preservation test tell the two routes
    // apart.
    const Conversion toInks = [](const Values& lab) -> Values {
        const double ink = (1 - lab[0]) / 0.8;
        return {ink, ink, ink, 0};
    };
    return ProfileBuilder("prtr", "CMYK", "Lab ")
        .tables("A2B", lutTag({4, 2, toLab, 1}))
        .tables("B2A", lutTag({3, 17, toInks, 1}));
}

// Its tables pass their input on, so they show what reaches the grid.
Bytes bypassPrinter(const Curve& inputCurve = {}) {
    // Only B2A tables are made, so this printer can end a chain but not start one. The gamma word
    // is in 16.16 fixed point, where 0x18000 is 1.5.
    const Lut table = {.inputs = 3, .points = 2, .conversion = std::identity(), .inputCurve = inputCurve};
    return ProfileBuilder("prtr", "CMY ", "XYZ ")
        .tables("B2A", lutTag(table))
        .tag("qxmI", privateInfoTag(0x01070000, {{kBypassModel, signature("view")},
                                                 {kBypassGamma, 0x18000},
                                                 {kBypassManufacturer, signature("acme")}}))
        .build();
}

// A private sequence that starts from XYZ with 8-bit curves. Only with black generation does it end in CMYK.
Bytes sequencePrinter(bool generatesBlack) {
    // The same number names the sequence in one tag and selects it in the other, so the two must
    // agree. The sequence starts from XYZ although the printer's own tables connect through Lab.
    constexpr uint32_t kId = 7;
    std::vector<Bytes> operations = {inlineOperation(2, 0, Writer().u8(3).u8(8).u8(8).zeros(769))};
    if (generatesBlack) operations.push_back(inlineOperation(8, 0, {}));
    return simplePrinter()
        .tag("qxmP", privateSequencesTag({{kId, "XYZ ", operations}}))
        .tag("qxmI", privateInfoTag(0x01070000, {{kToDeviceRelativeSequence, kId}}))
        .build();
}

// The two sequence printers differ in a single operation. Without it the sequence does not end in
// the four channels of the device, and the chain is refused as an invalid profile.
TEST_F(Creation, StepsThatDoNotFitTogetherAreRefused) {
    EXPECT_EQ(Transform(context, {srgb, sequencePrinter(true)}).error(), MOX_OK);
    EXPECT_EQ(Transform(context, {srgb, sequencePrinter(false)}).error(), MOX_ERR_INVALID_PROFILE);
    // These hand on 11-bit codes whatever follows, which suits the curves only on the high-precision path.
    for (const Bytes& source : {gray, wideDevice("XYZ lut16")}) {
        EXPECT_EQ(Transform(context, {source, sequencePrinter(true)}).error(), MOX_ERR_INVALID_PROFILE);
        EXPECT_EQ(Transform(context, {source, sequencePrinter(true)}, XFORM_HQ).error(), MOX_OK);
    }
}

TEST_F(Creation, FlagsAndChainChooseTheOperators) {
    struct Case {
        Profiles profiles;
        XformFlags asked;
        XformFlags taken;
        std::vector<int> ids;
    };
    // Used to show which requests win: a draft drops all three of these flags, and so does
    // floating point, while the matrix pair without either keeps them all.
    const XformFlags quality = XFORM_COMPOSE | XFORM_HQ | XFORM_FINE_GRID;
    // Each row gives the flags asked for, the flags the transform reports and its operators in
    // order. A request may vanish without an error: XFORM_COMPOSE is dropped for srgb alone, which
    // has one operator anyway, but kept for gray alone.
    const Case cases[] = {
        {{srgb, adobe}, 0, 0, {161, 34}},
        {{srgb, adobe}, XFORM_COMPOSE | XFORM_K_PIXMAP, XFORM_COMPOSE, {43}},
        {{srgb, adobe}, XFORM_DRAFT | quality, XFORM_DRAFT, {21}},
        {{srgb, adobe}, quality, quality, {104}},
        {{srgb}, XFORM_COMPOSE, 0, {161}},
        {{gray}, XFORM_COMPOSE, XFORM_COMPOSE, {112}},
        {{gray, cmyk}, XFORM_COMPOSE, XFORM_COMPOSE, {111}},
        {{srgb, cmyk}, 0, 0, {161, 158, 34, 48, 35}},
        {{srgb, cmyk}, XFORM_HQ, XFORM_HQ, {161, 159, 34, 104, 35}},
        {{cmyk, srgb}, XFORM_COMPOSE, XFORM_COMPOSE, {108}},
        {{cmyk, cmyk},
         XFORM_FLOAT | XFORM_K_PIXMAP | quality,
         XFORM_FLOAT | XFORM_K_PIXMAP,
         {11, 6, 10, 7, 11}},
    };
    for (const Case& c : cases) {
        // The difference of addresses is the index of the case. It holds only because the loop
        // binds by reference; a copy would lie outside the array.
        SCOPED_TRACE(&c - cases);
        const Transform transform(context, c.profiles, c.asked);
        // Has to stop the test on failure, because the next line reads through the transform
        // pointer.
        ASSERT_EQ(transform.error(), MOX_OK);
        EXPECT_EQ(transform->flags, c.taken);
        EXPECT_EQ(transform.operatorIds(), c.ids);
    }
}

// Two results of the engine are compared with each other, so errors in the profiles themselves
// cancel out. The floating-point chain runs from CMYK to CMYK, as srgb to cmyk is refused with
// XFORM_FLOAT.
TEST_F(Creation, FloatsAndDraftsComeCloseToTheOrdinaryPath) {
    const Colors inks = lattice(4, {0, 90, 200});
    EXPECT_LE(distance(Transform(context, {cmyk, cmyk}, XFORM_FLOAT).convert(inks),
                       Transform(context, {cmyk, cmyk}, XFORM_HQ).convert(inks))
                  .mean,
              2);
    const Colors rgb = lattice(3, {40, 128, 210});
    EXPECT_LE(distance(Transform(context, {srgb, adobe}, XFORM_DRAFT).convert(rgb),
                       Transform(context, {srgb, adobe}).convert(rgb))
                  .mean,
              1);
}

// The options word counts only for the relative intent, where it replaces the caller's
// XFORM_COMPOSE by XFORM_HQ and XFORM_FINE_GRID. Under the perceptual intent the caller's flag
// survives. The black preservation word adds XFORM_K_COLORS in both cases.
TEST_F(Creation, AProfileCanAskForFlags) {
    const Bytes printer =
        simplePrinter()
            .tag("qxmI",
                 privateInfoTag(0x02000000, {{kToDeviceRelativeOptions, 0x38}, {kBlackPreservation, 1}}))
            .build();
    EXPECT_EQ(Transform(context, {srgb, printer}, XFORM_COMPOSE)->flags,
              XFORM_HQ | XFORM_FINE_GRID | XFORM_K_COLORS);
    EXPECT_EQ(Transform(context, {srgb, printer}, XFORM_COMPOSE, MOX_INTENT_PERCEPTUAL)->flags,
              XFORM_COMPOSE | XFORM_K_COLORS);
}

TEST_F(Creation, WhatCannotBeBuiltGivesItsErrorAndNoTransform) {
    struct Case {
        Profiles profiles;
        XformFlags flags;
        EngineError error;
    };
    // A matrix other than the identity belongs to a table with three inputs in XYZ. With four
    // inputs it makes the profile invalid.
    Lut skewed = {4, 2, [](const Values&) { return Values(3); }};
    skewed.matrix[1] = 0.5;
    // Colorants that reach the white only by cancelling sixteen thousand times as much.
    const Bytes cancelling =
        matrixProfile(gammaTag(2.2), {30000, 0, 0, 0, 0, 0x1p-14, 0, 0x1p-14, 1}).build();
    // An empty entry stands for a profile that is not given. It is accepted ahead of a bypass
    // printer that ends the chain, as a later test shows, but not ahead of an ordinary printer or
    // when a third profile follows.
    const Case cases[] = {
        {{}, 0, MOX_ERR_NO_PROFILE},
        {{{}, cmyk}, 0, MOX_ERR_NO_PROFILE},
        {{{}, bypassPrinter(), cmyk}, 0, MOX_ERR_NO_PROFILE},
        {{srgb, Bytes(200)}, 0, MOX_ERR_INVALID_PROFILE},
        {{srgb, cmyk}, XFORM_DRAFT, MOX_ERR_NOT_SUPPORTED},
        {{srgb, cmyk}, XFORM_FLOAT, MOX_ERR_NOT_SUPPORTED},
        {{gray}, XFORM_FLOAT, MOX_ERR_NOT_SUPPORTED},
        {{srgb, cmyk, cmyk}, XFORM_K_COLORS, MOX_ERR_XFORM_FULL},
        {{simplePrinter().tables("A2B", lutTag(skewed)).build(), srgb}, 0, MOX_ERR_INVALID_PROFILE},
        {{cancelling, cmyk}, XFORM_HQ, MOX_ERR_SINGULAR_MATRIX},
        {{srgb, cancelling}, 0, MOX_ERR_SINGULAR_MATRIX},
    };
    for (const Case& c : cases) {
        const Transform transform(context, c.profiles, c.flags);
        EXPECT_EQ(transform.error(), c.error) << &c - cases;
        EXPECT_EQ(transform.get(), nullptr);
        // Checked while the failed transform is still in scope, so the creation call itself must
        // have released everything, not the destructor.
        EXPECT_EQ(context.liveBlocks(), 0);
    }
    // The public call is used directly here, to pass a list whose only mapping is null.
    Xform* xform = nullptr;
    Mapping* const missing[] = {nullptr};
    EXPECT_EQ(MOX_CreateXform(context, missing, 1, &xform, nullptr, 0, 0), MOX_ERR_NO_MAPPING);
    EXPECT_EQ(Transform(nullptr, {srgb, cmyk}).error(), MOX_ERR_NO_CONTEXT);
}

// Intents are the ICC numbers plus one, and no call refuses another value as such: each profile serves it as
// its tables allow.
TEST_F(Creation, EachKindOfProfileServesTheIntentsThatItHas) {
    const Bytes display = matrixProfile().build();
    const Bytes printer = simplePrinter().build();
    // One identity table serves both the scanner and the abstract profile. Each gets it as A2B0
    // only, so any other intent has to fall back on it or fail.
    const Bytes table = lutTag({3, 2, std::identity()});
    const Bytes scanner = ProfileBuilder("scnr", "RGB ", "Lab ").tag("A2B0", table).build();
    const Bytes abstract = ProfileBuilder("abst", "Lab ", "Lab ").tag("A2B0", table).build();
    const Bytes informed = matrixProfile().tag("qxmI", privateInfoTag(0x01000000)).build();
    const Colors colors = lattice(3, {0, 100, 255});
    const Colors perceptual =
        Transform(context, {display, display}, 0, MOX_INTENT_PERCEPTUAL).convert(colors);
    // These values lie outside the valid range of 1 to 4. The plain matrix profile has no tables
    // to choose from and gives its perceptual result, while the printer lacks a matching tag and
    // the scanner and the profile with private information report a bad parameter.
    for (const uint16_t intent : {0, 5, 100}) {
        SCOPED_TRACE(intent);
        EXPECT_EQ(Transform(context, {display, display}, 0, intent).convert(colors), perceptual);
        EXPECT_EQ(Transform(context, {display, display, abstract}, 0, intent).error(), MOX_OK);
        EXPECT_EQ(Transform(context, {display, printer}, 0, intent).error(), MOX_ERR_TAG_NOT_FOUND);
        EXPECT_EQ(Transform(context, {scanner, display}, 0, intent).error(), MOX_ERR_PARAMETER);
        EXPECT_EQ(Transform(context, {informed, display}, 0, intent).error(), MOX_ERR_PARAMETER);
    }
    // A table that a profile lacks: a printer has no stand-in for it.
    EXPECT_EQ(Transform(context, {scanner, display}, 0, MOX_INTENT_SATURATION).error(), MOX_OK);
    const Bytes twoIntents = simplePrinter().without("B2A2").build();
    EXPECT_EQ(Transform(context, {display, twoIntents}, 0, MOX_INTENT_SATURATION).error(),
              MOX_ERR_TAG_NOT_FOUND);
    // The absolute intent reads the relative colorimetric table, so the missing saturation table
    // does not matter to it.
    EXPECT_EQ(Transform(context, {display, twoIntents}, 0, MOX_INTENT_ABSOLUTE).error(), MOX_OK);
    EXPECT_EQ(context.liveBlocks(), 0);
}

TEST_F(Creation, CancellingAtEitherReportLeavesNothing) {
    // The value at which to cancel, and the reports received so far. Zero is never reported, so a
    // listener with cancelAt 0 lets the creation finish.
    struct Listener {
        uint32_t cancelAt;
        std::vector<uint32_t> heard = {};
    };
    const ProgressCallback listen = [](uint32_t value, UserWord user) -> uint32_t {
        auto& listener = *reinterpret_cast<Listener*>(user);  // NOLINT(performance-no-int-to-ptr)
        listener.heard.push_back(value);
        // A nonzero answer cancels. The comparison gives 1 at the chosen report and 0 at the
        // other.
        return value == listener.cancelAt;
    };
    ProfileDescriptor source = memoryDescriptor(srgb);
    ProfileDescriptor destination = memoryDescriptor(cmyk);
    // Each listener is a copy local to its round, and its address travels through the user word,
    // so it has to live until the creation call returns.
    for (Listener listener : {Listener{95}, Listener{50}, Listener{0}}) {
        Xform* xform = nullptr;
        // Cancelling is not an error: the call still returns MOX_OK, and only the null transform
        // tells that it was cancelled. A caller has to test the pointer as well as the code.
        EXPECT_EQ(MOX_CreateColorMatchingXform(context, &source, &destination, nullptr, &xform, listen,
                                               reinterpret_cast<UserWord>(&listener), XFORM_K_COLORS, 1),
                  MOX_OK);
        // The reports count down, 95 before 50, and none follows a cancellation. Cancelling at 95
        // thus leaves a single entry.
        EXPECT_EQ(listener.heard, (listener.cancelAt == 95 ? std::vector{95u} : std::vector{95u, 50u}));
        EXPECT_EQ(xform == nullptr, listener.cancelAt != 0);
        MOX_DisposeXform(context, xform);
        EXPECT_EQ(context.liveBlocks(), 0);
    }
}

TEST_F(Creation, AProfileGivenAsAHandleStaysOpen) {
    ProfileDescriptor file = memoryDescriptor(srgb);
    ProfileRecord* profile = nullptr;
    ASSERT_EQ(MOX_OpenProfile(context, &file, &profile, MOX_OPEN_READ), MOX_OK);
    // Counted after the profile is opened, so that its own blocks are part of the baseline. Had
    // the transform closed the handle, the count would end lower; had it leaked, higher.
    const size_t blocks = context.liveBlocks();
    ProfileDescriptor handle = pointerDescriptor(MOX_PROFILE_HANDLE, profile);
    Xform* xform = nullptr;
    EXPECT_EQ(MOX_CreateColorMatchingXform(context, &handle, &handle, nullptr, &xform, nullptr, 0, 0, 1),
              MOX_OK);
    MOX_DisposeXform(context, xform);
    EXPECT_EQ(context.liveBlocks(), blocks);
    MOX_CloseProfile(context, profile);
}

TEST_F(Creation, APrinterTakesTheDeviceThatItNamesDirectly) {
    const Colors ramp = neutrals(3, 15);
    Colors light = ramp;
    // The expected values follow the gamma of 1.5 from the printer's private words, not the curve
    // of the source profile. A code of 120 becomes 255 * (120 / 255)^1.5, about 82.
    for (Values& color : light) color.assign(3, 255 * std::pow(color[0] / 255, 1.5));
    const Bytes named = matrixProfile().device("acme", "view").build();
    const Bytes other = matrixProfile().device("acme", "else").build();

    // The bypass is expected both for a source whose manufacturer and model match the printer's
    // words and for no source at all.
    for (const Bytes& source : {named, Bytes()}) {
        for (const XformFlags flags : {0u, XFORM_HQ}) {
            const Transform straight(context, {source, bypassPrinter()}, flags);
            EXPECT_LE(distance(straight.convert(ramp), light).worst, 3);
            // The bypass reports XFORM_COMPOSE whatever was asked, even when the request was
            // XFORM_HQ alone.
            EXPECT_EQ(straight->flags, XFORM_COMPOSE);
            // With this curve in the printer's table, the expected result is the ramp itself
            // instead of its 1.5 power.
            const Transform bent(context, {source, bypassPrinter([](double x) { return x * x; })}, flags);
            EXPECT_LE(distance(bent.convert(ramp), ramp).worst, 2);
        }
    }
    // A different model switches the bypass off, so white arrives at the grid as XYZ. The 16-bit
    // coding puts 1.0 at half its range, hence 127.5 instead of 255.
    const Colors halfOfXyz = {scaled(kD50, 127.5)};
    EXPECT_LE(
        distance(Transform(context, {other, bypassPrinter()}).convert({{255, 255, 255}}), halfOfXyz).worst,
        1.5);
}

TEST_F(Creation, BlackPreservationPrintsNeutralsWithBlackAloneAndInOrder) {
    Colors blackRamp = neutrals(1, 1);
    // Inverted so that this ramp also runs from dark to light: gray 0 becomes full black ink, and
    // gray 255 becomes bare paper.
    for (Values& color : blackRamp) color = {0, 0, 0, 255 - color[0]};
    const std::pair<Bytes, Colors> sources[] = {
        {srgb, neutrals(3, 1)}, {gray, neutrals(1, 1)}, {cmyk, blackRamp}};
    for (const auto& [source, darkToLight] : sources) {
        for (const XformFlags flags : kEveryPath) {
            SCOPED_TRACE(std::to_string(darkToLight[0].size()) + " channels, flags " + std::to_string(flags));
            const Colors inks =
                Transform(context, {source, cmyk}, flags | XFORM_K_COLORS).convert(darkToLight);
            // The calls to front and back below need a list that is not empty, so a wrong size
            // ends the test here.
            ASSERT_EQ(inks.size(), 256);
            EXPECT_GE(inks.front()[3], 250);
            EXPECT_LE(inks.back()[3], 1);
            for (size_t i = 1; i < inks.size(); ++i) {
                // Compared exactly, because even one code of another ink would break the rule. The
                // black itself may repeat between neighbours but must not rise as the source gets
                // lighter.
                EXPECT_EQ(inks[i], (Values{0, 0, 0, inks[i][3]})) << i;
                EXPECT_LE(inks[i][3], inks[i - 1][3]) << i;
            }
        }
    }
}

TEST_F(Creation, BlackPreservationKeepsLightnessAndLeavesColorsAlone) {
    const Colors grays = {{20, 20, 20}, {60, 60, 60}, {128, 128, 128}, {200, 200, 200}};
    Colors inks;
    for (const Values& color : grays) {
        // The wide device is linear, so a gray of 128 has about half the light of white and a
        // lightness near 76. Solving the printer's 1 - 0.8 * ink for that gives a black of about
        // 76 codes.
        const double lightness = xyzToLab(scaled(kD50, color[0] / 255))[0];
        inks.push_back({0, 0, 0, 255 * (1 - lightness) / 0.8});
    }
    const Profiles profiles = {wideDevice("gamma"), simplePrinter().build()};
    // The second colour is one code away from neutral, which is enough to count as a color. Both
    // must come out identical to the transform without preservation.
    const Colors colors = {{200, 30, 30}, {128, 128, 129}};
    for (const XformFlags flags : kEveryPath) {
        const Transform preserving(context, profiles, flags | XFORM_K_COLORS);
        EXPECT_LE(distance(preserving.convert(grays), inks).worst, 4) << flags;
        EXPECT_EQ(preserving.convert(colors), Transform(context, profiles, flags).convert(colors));
    }
}

TEST_F(Creation, RunningOutOfMemoryAnywhereLeavesNothing) {
    const Bytes sixInks = sixInkPrinter("lutAToB").build();
    // The chains take different routes through the creation code: composed, high precision,
    // floating point, draft, forced adaptation, three profiles, the bypass and sampled matrices.
    const std::pair<Profiles, XformFlags> cases[] = {
        {{srgb, cmyk}, XFORM_COMPOSE | XFORM_K_PIXMAP},
        {{gray, cmyk}, XFORM_HQ | XFORM_COMPOSE | XFORM_K_COLORS},
        {{cmyk, cmyk}, XFORM_FLOAT},
        {{adobe, srgb}, XFORM_DRAFT},
        {{srgb, gray}, XFORM_FORCE_CAT},
        {{lab, srgb, sixInks}, 0},
        {{{}, bypassPrinter()}, 0},
        {{wideDevice("XYZ lut16"), wideDevice("XYZ 16-bit sampled matrix")}, 0},
        {{wideDevice("XYZ 8-bit sampled matrix")}, XFORM_COMPOSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Everything the creation allocates is made and released inside the lambda, so it can run
        // again from the start. At each outcome a transform must exist exactly when no error is
        // reported.
        sweepAllocations(context, [&] {
            const Transform transform(context, c.first, c.second);
            EXPECT_EQ(transform.get() != nullptr, transform.error() == MOX_OK);
            return transform.error();
        });
    }
    sweepAllocations(context, [&] { return Transform::gamutCheck(context, {cmyk, srgb}).error(); });

    // A transform from mappings, here one that shows the printed colours in Lab.
    const OpenedProfile display(context, srgb), printer(context, cmyk);
    // The printer appears twice, first as output and then as input, so the colours go to ink and
    // back to its connection space.
    const std::vector<Role> chain = {
        {display, MOX_ROLE_INPUT}, {printer, MOX_ROLE_OUTPUT}, {printer, MOX_ROLE_INPUT}};
    sweepAllocations(context, [&] {
        const MappedChain mappings(context, chain, MOX_INTENT_PERCEPTUAL);
        // An allocation can also fail while the mappings are made. That error is returned before
        // the list is used.
        if (mappings.error()) return mappings.error();
        Xform* xform = nullptr;
        const EngineError error =
            MOX_CreateXform(context, mappings.data(), mappings.count(), &xform, nullptr, 0, XFORM_COMPOSE);
        EXPECT_EQ(xform != nullptr, error == MOX_OK);
        MOX_DisposeXform(context, xform);
        return error;
    });
}

}  // namespace
}  // namespace zoepcm::test

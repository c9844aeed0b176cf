// The entries that ICC tags give, and how the list builder strings them together.
#include "tests/engine/transform_builder/mappers/listing.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

Values same(const Values& color) {
    return color;
}

// Drops the fourth ink, so the printer's table to Lab ignores black.
Values firstThree(const Values& color) {
    return {color[0], color[1], color[2]};
}

Values plusBlack(const Values& color) {
    return {color[0], color[1], color[2], 0};
}

// Nine identity coefficients, then the three ICC offsets. The offset of 0.5 keeps the whole from
// being the identity, and the lists below do expect a matrix entry for it.
const Values kUnitMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, 0};

ProfileBuilder cmykPrinter() {
    return ProfileBuilder("prtr", "CMYK", "Lab ")
        .tables("A2B", lutTag({4, 2, firstThree}))
        .tables("B2A", lutTag({3, 2, plusBlack}));
}

ProfileBuilder grayDisplay(std::string_view connectionSpace, const Bytes& curve) {
    return ProfileBuilder("mntr", "GRAY", connectionSpace).tag("kTRC", curve);
}

// The table serves both directions.
ProfileBuilder scanner(std::string_view connectionSpace, const Bytes& table) {
    return ProfileBuilder("scnr", "RGB ", connectionSpace).tag("A2B0", table).tag("B2A0", table);
}

// Fills every stage of a modular ICC table, with unequal grid sides. The M curves show up below as
// a "gamma" entry, while the identity B curves add no entry. With an XYZ connection space,
// bytesEach decides whether the grid becomes a plain or a fine one.
LutElements allElements(int bytesEach) {
    return {.inputs = 3,
            .outputs = 3,
            .aCurves = std::vector(3, curveTag(5, {})),
            .points = {2, 3, 5},
            .conversion = same,
            .bytesEach = bytesEach,
            .mCurves = std::vector(3, gammaTag(2)),
            .matrix = kUnitMatrix,
            .bCurves = identityCurves(3)};
}

class Lists : public testing::Test {
protected:
    // Profile and list are both temporaries, so the text is all that outlives the statement. A
    // profile that cannot be built gives its error number instead, which lets one table of cases
    // hold both outcomes.
    std::string entriesOf(const ProfileBuilder& builder, uint32_t role) {
        return Listing(context, {{OpenedProfile(context, builder), role}}).text();
    }

    TestContext context;
};

// For input the 256-entry curve leads to 120 in the middle. For output the middle depends on the
// curve's size: 256 entries give 80, 1024 give 100, and 1025 already give 120. The gamut check
// stays at 8 throughout. An unusable exponent on a single channel is enough to fail the mapping
// with 1020.
TEST_F(Lists, ToneCurvesGetTheLinearPrecisionThatTheyCanUse) {
    // The sRGB curve as ICC parametric type 3, in the order g, a, b, c, d: ((x + 0.055) / 1.055)
    // to the power 2.4, and x / 12.92 below 0.04045. Being a formula, it yields a "gamma" entry
    // rather than an "inverse" table.
    const Bytes srgb = parametricTag(3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045});
    const std::tuple<ProfileBuilder, uint32_t, std::string> cases[] = {
        {matrixProfile(curveTag(256, {})), 2, "curves 8>120, matrix 120>8"},
        {matrixProfile(curveTag(256, {})), 3, "matrix 8>80, inverse 80>8"},
        {matrixProfile(curveTag(1024, {})), 3, "matrix 8>100, inverse 100>8"},
        {matrixProfile(curveTag(1025, {})), 3, "matrix 8>120, inverse 120>8"},
        {matrixProfile(curveTag(1025, {})), 5, "gamut 8>8, inverse 8>8"},
        {matrixProfile(srgb), 3, "matrix 8>120, gamma 120>8"},
        {matrixProfile().tag("bTRC", gammaTag(0)), 2, "1020"},
        {matrixProfile(parametricTag(0, {-1})), 3, "1020"},
        {grayDisplay("XYZ ", gammaTag(2)), 2, "gamma 8>8, gray 8>11"},
        {grayDisplay("XYZ ", curveTag(9, {})), 3, "gray 11>8, inverse 8>8"},
        {grayDisplay("Lab ", gammaTag(2)), 3, "gray 8>8, gamma 8>8"},
        {grayDisplay("Luv ", gammaTag(2)), 2, "1180"},
    };
    for (const auto& [profile, role, expected] : cases) EXPECT_EQ(entriesOf(profile, role), expected);
}

TEST_F(Lists, FormulasAreInvertedForOutputButNotForAGamutCheck) {
    // ICC type 1 with these numbers is y = (x + 0.5)^2, so the way back is x = y^0.5 - 0.5. The
    // inverted entry therefore has the exponent 0.5, the type's top bit set (0x8001), and still
    // the offset 0.5.
    const OpenedProfile display(context, matrixProfile(parametricTag(1, {2, 1, 0.5})));
    const Listing output(context, {{display, MOX_ROLE_OUTPUT}});
    const GammaParams& inverse = output[1].gamma;
    EXPECT_EQ(std::tuple(inverse.gamma[2], inverse.curveType[2], inverse.curveParams[2][1]),
              std::tuple(0.5, 0x8001, 0.5));
    const Listing check(context, {{display, MOX_ROLE_GAMUT_CHECK}});
    // A gamut check keeps the forward formula: exponent 2 and plain type 1.
    EXPECT_EQ(std::tuple(check[1].gamma.gamma[2], check[1].gamma.curveType[2]), std::tuple(2, 1));
    EXPECT_EQ(check->lastRole, MOX_ROLE_GAMUT_CHECK);
}

// An XYZ end is 11 bits wide and a Lab or device end 8. With one-byte modular tables only the
// entry next to XYZ widens, as in "matrix 8>11" at the end. With two-byte tables the inner stages
// run at 11 bits as well, the grid turns into a fine grid, and only the device end stays at 8.
TEST_F(Lists, TablesTakeElevenBitsAtAnXyzEnd) {
    const auto square = [](double x) { return x * x; };
    // One bent channel makes the whole B set count: an extra gamma entry appears at the XYZ end
    // and takes over the step from 11 to 8 bits, so the matrix after it is 8>8.
    LutElements bentB = allElements(1);
    bentB.bCurves[1] = gammaTag(2);
    // An exponent of 0 in one M curve fails the table with 1430, not with the 1020 that a
    // display's tone curve gives.
    LutElements flatM = allElements(1);
    flatM.mCurves[2] = gammaTag(0);
    // Identity curves still get an entry at an XYZ end, because something has to carry the values
    // from 8 to 11 bits.
    const LutElements onlyB = {.inputs = 3, .outputs = 3, .bCurves = identityCurves(3)};

    const std::tuple<std::string_view, Bytes, uint32_t, std::string> cases[] = {
        {"Lab ", lutTag({3, 2, same, 1}), 2, "matrix 8>8, grid 8>8, curves 8>8"},
        {"XYZ ", lutTag({3, 2, same, 1, 256, square}), 2, "matrix 8>8, curves 8>8, grid 8>8, curves 8>11"},
        {"Lab ", lutTag({3, 2, same}), 3, "matrix 8>8, curves 8>8, grid 8>8, curves 8>8"},
        {"XYZ ", lutTag({3, 2, same}), 2, "matrix 8>8, fine curves 8>11, fine grid 11>11, fine curves 11>11"},
        {"XYZ ", lutTag({3, 2, same}), 3, "matrix 8>8, fine curves 11>11, fine grid 11>11, fine curves 11>8"},
        {"Lab ", lutAToBTag(allElements(2)), 2, "curves 8>8, grid 8>8, gamma 8>8, matrix 8>8"},
        {"XYZ ", lutAToBTag(allElements(1)), 2, "curves 8>8, grid 8>8, gamma 8>8, matrix 8>11"},
        {"XYZ ", lutBToATag(allElements(1)), 3, "matrix 11>8, gamma 8>8, grid 8>8, curves 8>8"},
        {"XYZ ", lutAToBTag(allElements(2)), 2, "curves 8>11, fine grid 11>11, gamma 11>11, matrix 11>11"},
        {"XYZ ", lutBToATag(allElements(2)), 3, "matrix 11>11, gamma 11>11, fine grid 11>11, curves 11>8"},
        {"XYZ ", lutBToATag(bentB), 3, "gamma 11>8, matrix 8>8, gamma 8>8, grid 8>8, curves 8>8"},
        {"XYZ ", lutAToBTag(onlyB), 2, "gamma 8>11"},
        {"Lab ", lutAToBTag(onlyB), 2, ""},
        {"Lab ", lutAToBTag(flatM), 2, "1430"},
    };
    for (const auto& [space, table, role, expected] : cases) {
        EXPECT_EQ(entriesOf(scanner(space, table), role), expected);
    }

    // Without a grid nothing can turn four channels into three, so the B curves alone are refused.
    // The line after next does the same for a table that gives three values where CMYK needs four.
    const Bytes noGrid = lutAToBTag({.inputs = 4, .outputs = 3, .bCurves = identityCurves(3)});
    EXPECT_EQ(entriesOf(cmykPrinter().tables("A2B", noGrid), 2), "1020");
    EXPECT_EQ(entriesOf(cmykPrinter().tables("B2A", lutTag({3, 2, same})), 3), "1020");
}

// For Lab, lutTag tables at their default give 1 towards Lab and 2 away from it, and two-byte
// modular tables 3 and 4. One-byte tables give -1 where Lab comes out and 0 where it goes in; with
// XYZ coming out the value is 0 too.
TEST_F(Lists, GridsRememberHowTheirValuesAreCoded) {
    const auto flag = [](const Values&) { return Values{0}; };
    const Bytes gamutAsAToB =
        lutAToBTag({.inputs = 3, .outputs = 1, .points = {2, 2, 2}, .conversion = flag});
    const std::tuple<ProfileBuilder, uint32_t, int> cases[] = {
        {scanner("Lab ", lutTag({3, 2, same})), 2, 1},
        {scanner("Lab ", lutTag({3, 2, same})), 3, 2},
        {scanner("Lab ", lutTag({3, 2, same, 1})), 2, -1},
        {scanner("Lab ", lutTag({3, 2, same, 1})), 3, 0},
        {scanner("Lab ", lutAToBTag(allElements(2))), 2, 3},
        {scanner("Lab ", lutAToBTag(allElements(1))), 2, -1},
        {scanner("Lab ", lutBToATag(allElements(2))), 3, 4},
        {scanner("XYZ ", lutAToBTag(allElements(1))), 2, 0},
        {cmykPrinter().tag("gamt", gamutAsAToB), 5, 4},  // one value to a node cannot be Lab
    };
    for (const auto& [profile, role, encoding] : cases) {
        const Listing list(context, {{OpenedProfile(context, profile), role}});
        // The list is null after an error, so the test must stop here before it follows the
        // pointer.
        ASSERT_EQ(list.error(), MOX_OK);
        // Finds the first plain grid. The XYZ case uses one-byte values because two-byte ones
        // would give a fine grid, kind 13, instead.
        const auto* entry = std::ranges::find(list->entries, MOX_ENTRY_GRID, &XformListEntry::kind);
        EXPECT_EQ(entry->block.grid.encoding, encoding) << list.text();
    }
}

TEST_F(Lists, JoinEachMappingToTheOneBeforeUntilTwentyEntriesAreUsed) {
    const OpenedProfile display(context, matrixProfile(curveTag(256, {})));
    const OpenedProfile printer(context, cmykPrinter());
    const std::string table = "matrix 8>8, curves 8>8, grid 8>8, curves 8>8";
    {
        // The display ends in XYZ and the printer starts in Lab, so two joints and "to Lab" go
        // between them: 2 entries, 3 for the join and 4 for the table make the 9 that must be
        // marked active.
        const Listing list(context, {{display, 2}, {printer, 3}});
        EXPECT_EQ(list.text(), "curves 8>120, matrix 120>8, joint 11>11, joint 11>11, to Lab 11>8, " + table);
        EXPECT_EQ(std::tuple(list->inSpace, list->outSpace), std::tuple(IC_SPACE_RGB, IC_SPACE_CMYK));
        EXPECT_EQ(std::ranges::count(list->active, MOX_ALL_ONES), 9);
    }

    // Each printer mapping adds four entries, and neighbours meet in the same space, Lab or CMYK,
    // so nothing is needed between them. Five mappings thus fill exactly 20 places, and one more
    // display can no longer fit.
    std::vector<Role> chain = {{printer, 2}, {printer, 3}, {printer, 2}, {printer, 3}, {printer, 2}};
    EXPECT_EQ(Listing(context, chain)->count, 20);
    sweepAllocations(context, [&] { return Listing(context, chain).error(); });
    chain.push_back({display, 3});
    EXPECT_EQ(Listing(context, chain).error(), MOX_ERR_XFORM_FULL);
    // An empty chain is an error, not an empty list.
    EXPECT_EQ(Listing(context, std::vector<Role>()).error(), MOX_ERR_NO_XFORM);
}

TEST_F(Lists, AMapperThatRunsOutOfRoomAppendsNothing) {
    const OpenedProfile display(context, matrixProfile(curveTag(256, {})));
    const TagSelector selector = {MOX_ROLE_INPUT, 1, 0, 0, 0, 0, 0};
    XformListEntry entries[MOX_MAX_ENTRIES] = {};
    // The display needs two places, for curves and matrix. From 19 only one is left, so the mapper
    // must fail before it counts the first of them; from 18 both just fit.
    uint32_t count = 19;
    EXPECT_EQ(mappingMtrxModel(context, entries, &count, display, selector, 0, nullptr, nullptr, 0, nullptr),
              1240U);
    EXPECT_EQ(count, 19U);

    count = 18;
    ASSERT_EQ(mappingPS2MtrxModel(context, entries, &count, display, selector, 0), MOX_OK);
    EXPECT_EQ(spell(entries + 18, count - 18), "curves 8>8, matrix 8>8");
    // These entries sit in a plain array that no Listing owns, so the curve table has to be freed
    // by hand.
    context.free(entries[18].block.curves.table);
}

TEST_F(Lists, TheGamutGrayAndBlackMappersCanBeCalledByThemselves) {
    const OpenedProfile display(context, matrixProfile());
    const OpenedProfile gray(context, grayDisplay("XYZ ", gammaTag(2)));
    XformListEntry entries[MOX_MAX_ENTRIES] = {};
    uint32_t count = 0;
    // The calls in the braces run from left to right and share one count, which fixes the order of
    // the entries in the expected text.
    const auto appendAll = [&](uint32_t role) {
        const TagSelector selector = {role, 1, 0, 0, 0, 0, 0};
        return std::vector{
            mappingMtrxGamutModel(context, entries, &count, display, selector, 0),
            mappingGrayModel(context, entries, &count, gray, selector, 0, IC_SPACE_XYZ, IC_SPACE_GRAY),
            mappingBlackModel(context, entries, &count, gray, selector, 0, IC_SPACE_LAB, IC_SPACE_CMYK,
                              nullptr, 0, 2)};
    };
    // This round must leave the count at 0; otherwise the text after the next round would show
    // more than its six entries.
    EXPECT_EQ(appendAll(MOX_ROLE_PREVIEW), std::vector<EngineError>(3, MOX_ERR_NOT_SUPPORTED));
    EXPECT_EQ(appendAll(MOX_ROLE_OUTPUT), std::vector<EngineError>(3, MOX_OK));
    EXPECT_EQ(spell(entries, count), "gamut 8>8, gamma 8>8, gray 11>8, gamma 8>8, black 8>8, gamma 8>8");
}

TEST_F(Lists, SkipASourceWhoseRgbTheNextMappingTakes) {
    const OpenedProfile display(context, matrixProfile());
    const OpenedProfile printer(context, cmykPrinter());
    const Listing list(context, {{display, 2}, {printer, 3}},
                       [&](XformList** out, Mapping* const* both, uint16_t) {
                           // Now both mappings take RGB, so the printer can be fed directly and
                           // the display's entries drop out. Only the four entries of the
                           // printer's table remain.
                           both[1]->inputSpace = IC_SPACE_RGB;
                           return buildXformList(context, out, both, 2, 0);
                       });
    EXPECT_EQ(list.text(), "matrix 8>8, curves 8>8, grid 8>8, curves 8>8");
}

TEST_F(Lists, TurnALinkRoundThatFitsOnlyBackwards) {
    // The sequence has the id 7, which listWith(7) picks below. Its single operation is the one
    // that shows up as "kind 21".
    const Bytes backwards = privateSequencesTag({{7, "RGB ", {inlineOperation(4, 1, Bytes(4))}}});
    const OpenedProfile link(
        context,
        ProfileBuilder("link", "RGB ", "XYZ ").tag("A2B0", lutTag({3, 2, same})).tag("qxmP", backwards));
    const auto listWith = [&](uint32_t sequence) {
        return Listing(context, {{link, 2}, {link, 2}},
                       [&](XformList** out, Mapping* const* both, uint16_t) {
                           both[0]->inputSpace = IC_SPACE_CMY;  // or the first would count as bypassed
                           // One number serves as both flag and selector: 7 turns the sequence on
                           // and names it, while 0 leaves the second mapping with the table.
                           both[1]->linkSequenceFlag = both[1]->linkTableSelector = sequence;
                           return buildXformList(context, out, both, 2, 0);
                       })
            .text();
    };
    // The first mapping ends in XYZ, but the link starts in RGB, so the second use fits only when
    // reversed. The sequence can be turned round and follows without a joint; the table cannot,
    // and the chain fails with 1160.
    EXPECT_TRUE(listWith(7).ends_with("fine curves 11>11, kind 21"));
    EXPECT_EQ(listWith(0), "1160");
}

TEST_F(Lists, TheSingleTableMappersTakeOnlyTheirOwnKindOfTag) {
    const OpenedProfile legacy(context, scanner("Lab ", lutTag({3, 2, same})));
    const OpenedProfile modular(context, scanner("Lab ", lutAToBTag(allElements(1))));
    const auto entriesBy = [&](auto mapper, ProfileRecord* profile) {
        XformList list = {};
        uint32_t count = 0;
        const TagSelector selector = {MOX_ROLE_INPUT, 1, IC_TAG_A2B0, MOX_MAPPING_TABLE, 0, 0, 0};
        const EngineError error = mapper(context, list.entries, &count, profile, selector, nullptr, 1, 0);
        // Sets the count and marks the entries active before the disposal, which then releases the
        // tables that the mapper made. Since spell() reads no table, the text can still be made
        // afterwards.
        std::fill_n(list.active, list.count = count, MOX_ALL_ONES);
        disposeXformList(context, &list, 0);
        return error == MOX_OK ? spell(list.entries, count) : std::to_string(error);
    };
    const std::string fine = "matrix 8>8, fine curves 8>11, fine grid 11>11, fine curves 11>11";
    EXPECT_EQ(entriesBy(mappingIntrpModel, legacy), fine);
    EXPECT_EQ(entriesBy(mappingIntrpPrecModel, legacy), fine);
    EXPECT_EQ(entriesBy(mappingIntrpPrecModel, modular), "1020");
    EXPECT_EQ(entriesBy(mappingIntrpCurveModel, legacy), "1020");
    // The table has one-byte values, so this mapper keeps the plain grid. The precise variant
    // below makes a fine grid with 11-bit stages from the very same table.
    EXPECT_EQ(entriesBy(mappingIntrpCurveModel, modular), "curves 8>8, grid 8>8, gamma 8>8, matrix 8>11");
    EXPECT_EQ(entriesBy(mappingIntrpCurvePrecModel, modular),
              "curves 8>11, fine grid 11>11, gamma 11>11, matrix 11>11");
}

TEST_F(Lists, TheLastProfileWithAnOpinionDecidesOnAdaptation) {
    // The two whites differ in Z, 1.09 against 0.82, which gives the adaptation something to do.
    const auto display = [](uint32_t word, double whiteZ) {
        return matrixProfile()
            .tag("wtpt", xyzTag({0.95, 1, whiteZ}))
            .tag("qxmI", privateInfoTag(0x02000000, {{58, word}}));
    };
    // In word 58, 2 asks for adaptation, 1 declines it and 0 leaves it open. The later nonzero
    // word wins, so 1 then 2 adapts, and 2 then 1 does not even with the flag. The flag counts
    // only where both words are 0.
    const std::tuple<uint32_t, uint32_t, XformFlags, bool> cases[] = {{0, 0, 0, false},
                                                                      {0, 0, XFORM_FORCE_CAT, true},
                                                                      {2, 0, 0, true},
                                                                      {2, 1, XFORM_FORCE_CAT, false},
                                                                      {1, 2, 0, true}};
    for (const auto& [first, second, flags, adapts] : cases) {
        const OpenedProfile source(context, display(first, 1.09));
        const OpenedProfile destination(context, display(second, 0.82));
        const Listing list(context, {{source, 2}, {destination, 3}}, flags);
        EXPECT_EQ(list.text().find("cie1994") != std::string::npos, adapts) << first << second << flags;
        EXPECT_EQ(list->adaptationWord, second != 0 ? second : first);
    }
}

TEST_F(Lists, TheBlackListEndsInBlackInkAndAlwaysTakesItsTable) {
    const OpenedProfile printer(context, cmykPrinter());
    const auto blackList = [&](const std::vector<Role>& chain, bool withTable) {
        const Listing list(context, chain, [&](XformList** out, Mapping* const* mappings, uint16_t count) {
            // Every build needs a new table, because buildXformListK takes it over. Nothing here
            // frees it, not even when the list has no black entry or the build fails.
            uint16_t* table = withTable ? context.table(std::vector<uint16_t>{9, 0}) : nullptr;
            return buildXformListK(context, out, mappings, count, 0, table, 2, 2);
        });
        return list.text();
    };
    const std::string toLab = "matrix 8>8, curves 8>8, grid 8>8, curves 8>8";
    // With a table the list ends in an inverse curve, without one in a formula.
    EXPECT_EQ(blackList({{printer, 2}, {printer, 3}}, true), toLab + ", black 8>8, inverse 8>8");
    EXPECT_EQ(blackList({{printer, 2}, {printer, 3}}, false), toLab + ", black 8>8, gamma 8>8");
    // This chain ends in Lab and has no inks, so no black entries are added. In the next one CMYK
    // meets a mapping that wants Lab, which fails with 1180.
    EXPECT_EQ(blackList({{printer, 2}}, true), toLab);
    EXPECT_EQ(blackList({{printer, 3}, {printer, 3}}, true), "1180");
}

}  // namespace
}  // namespace zoepcm::test

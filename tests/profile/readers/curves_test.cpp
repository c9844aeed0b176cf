// Tone curves, and the curve sets inside lookup tables.
#include <zoepcm/lowlevel/tag_readers.h>

#include "base/bytes.h"
#include "engine/core/memory.h"
#include "tests/support/opened_profile.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

// The red curve goes into the matrix profile, and the green and blue tags are then set one by one,
// so the three can differ in kind and length.
ProfileBuilder displayWith(const Bytes& red, const Bytes& green, const Bytes& blue) {
    return matrixProfile(red).tag("gTRC", green).tag("bTRC", blue);
}

class Curves : public testing::Test {
protected:
    // Takes the table over even after an error, so nothing is left allocated between calls. The
    // other results stay in curves for the test to look at.
    EngineError readToneCurves(ProfileRecord* profile) {
        const EngineError error = GetTRCs(context, profile, &curves.table, curves.gamma, &curves.entries,
                                          &curves.bytesPerEntry, curves.curveType, curves.curveParams);
        takeTable(3);
        return error;
    }

    // The temporary profile lives until the inner call has returned, which is long enough because
    // the results are kept in the fixture.
    EngineError readToneCurves(const ProfileBuilder& builder) {
        return readToneCurves(OpenedProfile(context, builder));
    }

    // Copies the entries into a vector that frees itself and then releases the original. A null
    // table, as pure gammas give, leaves the vector empty, whatever the entry count says.
    void takeTable(int channels) {
        table.assign(curves.table, curves.table + (curves.table ? channels * curves.entries : 0));
        dispose(context, curves.table);
    }

    Values gammas() const { return {curves.gamma, curves.gamma + 3}; }
    Values parameters(int channel) const {
        return {curves.curveParams[channel], curves.curveParams[channel] + 6};
    }

    TestContext context;
    LutCurves curves = {};
    std::vector<int> table;
};

TEST_F(Curves, ComeAsGammasFormulasOrOneTable) {
    ASSERT_EQ(readToneCurves(displayWith(gammaTag(1.5), identityCurves(1)[0], gammaTag(2.25))), MOX_OK);
    EXPECT_EQ(gammas(), (Values{1.5, 1, 2.25}));
    EXPECT_TRUE(table.empty());

    // A tag may be longer than its function needs.
    const Values numbers = {2, 1, 2, 3, 4, 5, -6};
    ASSERT_EQ(readToneCurves(
                  displayWith(parametricTag(0, {3}), parametricTag(2, numbers), parametricTag(4, numbers))),
              MOX_OK);
    EXPECT_EQ(gammas(), (Values{3, 2, 2}));
    EXPECT_EQ(curves.curveType[1], 2);
    EXPECT_EQ(parameters(1), (Values{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(parameters(2), (Values{1, 2, 3, 4, 5, -6}));

    const Bytes falling = curveTag(2, [](double x) { return 1 - x; });
    const OpenedProfile sampled(context, displayWith(falling, curveTag(2, {}), falling));
    // The profile is opened outside the sweep, so the allocations tried are those of reading the
    // curves.
    sweepAllocations(context, [&] { return readToneCurves(sampled); });
    // The channels lie one after another with two entries each: falling, straight, falling.
    EXPECT_EQ(table, (std::vector{65535, 0, 0, 65535, 65535, 0}));
    // The previous read left a 2 here, so the 0 shows that the type is written for sampled curves
    // as well.
    EXPECT_EQ(curves.curveType[1], 0);

    // A gray profile has one curve, which is repeated for the three channels.
    ASSERT_EQ(readToneCurves(ProfileBuilder("mntr", "GRAY", "XYZ ").tag("kTRC", falling)), MOX_OK);
    EXPECT_EQ(table, (std::vector{65535, 0, 65535, 0, 65535, 0}));
}

TEST_F(Curves, AreHandedOutAsWholeTagsToo) {
    const auto gammasInTags = [&](const ProfileBuilder& builder) {
        // Starts as null pointers because a gray profile fills just one of the three, and the loop
        // skips the others.
        uint8_t* tags[3] = {};
        EXPECT_EQ(GetTRCsFromICProfile(context, OpenedProfile(context, builder), tags), MOX_OK);
        Values stored;
        for (uint8_t* tag : tags) {
            // A gamma is stored as an 8.8 fixed-point number behind the type, a reserved word and
            // the count, so 2.0 is 512 at byte 12. It is read without swapping, since the tags are
            // handed out in host order.
            if (tag) stored.push_back(loadUnaligned<uint16_t>(tag + 12) / 256.0);
            dispose(context, tag);
        }
        return stored;
    };
    EXPECT_EQ(gammasInTags(displayWith(gammaTag(1), gammaTag(2), gammaTag(3))), (Values{1, 2, 3}));
    EXPECT_EQ(gammasInTags(ProfileBuilder("mntr", "GRAY", "XYZ ").tag("kTRC", gammaTag(4))), Values{4});
}

TEST_F(Curves, ThatDoNotGoTogetherOrDoNotFitTheirTagsAreRefused) {
    const Bytes sampled = curveTag(256, {});
    // The first three sets mix kinds or lengths. Then come single curves with too many entries, an
    // unknown function, four numbers where function 3 needs five, and missing entries. The count
    // 0x80000001 doubled is 2 in 32 bits, which would seem to fit the four bytes present. The last
    // two are a tag of another type and a missing tag.
    const std::pair<ProfileBuilder, uint32_t> cases[] = {
        {displayWith(sampled, sampled, parametricTag(0, {2})), 1430},
        {displayWith(sampled, sampled, curveTag(1024, {})), 1200},
        {displayWith(gammaTag(2), sampled, sampled), 1200},
        {matrixProfile(curveTag(65536, {})), 1430},
        {matrixProfile(parametricTag(5, Values(8))), 1430},
        {matrixProfile(parametricTag(3, {2.4, 1, 0, 1})), 1650},
        {matrixProfile(Writer("curv").u32(1)), 1650},
        {matrixProfile(Writer("curv").u32(0x80000001).u32(0)), 1650},
        {matrixProfile(Writer("curv")), 1650},
        {matrixProfile(xyzTag(kD50)), 1020},
        {matrixProfile().without("gTRC"), 1160},
    };
    // The difference of the addresses is the index of the failing case.
    for (const auto& test : cases) EXPECT_EQ(readToneCurves(test.first), test.second) << &test - cases;
}

TEST_F(Curves, OfASetStartOnWordBoundariesInsideTheBytesAvailable) {
    // As a loaded tag holds them: in host order.
    std::vector<uint32_t> words = {
        0xEEEE, IC_TYPE_CURVE, 0, 3, 0x00020001, 0xEEEE0003, IC_TYPE_CURVE, 0, 3, 0x00050004, 0xEEEE0006};
    const auto* tag = reinterpret_cast<const uint8_t*>(words.data());
    // The set starts at byte 4. Its first curve ends at 4 + 12 + 6 = 22, so the second starts at
    // 24, the next multiple of four, and ends at 24 + 12 + 6 = 42. That is exactly 4 + 38, so 38
    // bytes suffice and 37 do not.
    ASSERT_EQ(GetTRCsFromLut(context, tag, 4, 38, 2, &curves), MOX_OK);
    EXPECT_EQ(std::tuple(curves.count, curves.entries, curves.bytesPerEntry), std::tuple(2, 3, 2));
    takeTable(2);
    EXPECT_EQ(table, (std::vector{1, 2, 3, 4, 5, 6}));

    // The pointers are in reverse order of the memory, and the table must follow the pointers.
    const uint8_t* const elements[] = {tag + 24, tag + 4};
    ASSERT_EQ(
        GetCurves(context, elements, 2, &curves.table, curves.gamma, &curves.entries, &curves.bytesPerEntry),
        MOX_OK);
    takeTable(2);
    EXPECT_EQ(table, (std::vector{4, 5, 6, 1, 2, 3}));

    EXPECT_EQ(GetTRCsFromLut(context, tag, 4, 37, 2, &curves), MOX_ERR_TAG_TRUNCATED);
    EXPECT_EQ(GetTRCsFromLut(context, tag, 4, 0, 2, &curves), MOX_OK);
    EXPECT_EQ(curves.count, 0);

    // Turns the second curve into function 0 with the gamma 0x28000 / 65536 = 2.5, in place, so
    // tag and elements stay valid. The set now mixes a sampled and a parametric curve and is
    // refused, while GetParams reads the parametric one alone.
    words[6] = IC_TYPE_PARAMETRIC_CURVE;
    words[8] = 0;
    words[9] = 0x28000;
    EXPECT_EQ(GetTRCsFromLut(context, tag, 4, 40, 2, &curves), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(GetParams(elements, 1, curves.gamma, nullptr, curves.curveType, curves.curveParams), MOX_OK);
    EXPECT_EQ(curves.gamma[0], 2.5);
}

}  // namespace
}  // namespace zoepcm::test

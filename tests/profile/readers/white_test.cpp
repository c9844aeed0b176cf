// White points, viewing conditions, and colorants fitted to the white.
#include <zoepcm/lowlevel/tag_readers.h>
#include <zoepcm/lowlevel/viewing.h>

#include "tests/support/opened_profile.h"
#include "tests/support/private_tags.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

// The published figures for sRGB under its own white.
const Values kD65 = {0.9505, 1, 1.0891};
// Stored row by row with the colorants as columns, so each row adds up to one component of the
// white, apart from rounding: 0.4124 + 0.3576 + 0.1805 = 0.9505.
const Values kSrgbUnderD65 = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
const Values kBradfordD65ToD50 = {1.0479, 0.0229, -0.0502, 0.0296, 0.9905, -0.0171, -0.0092, 0.0151, 0.7519};

// A matrix with fewer than nine numbers makes a tag that is too short, which one of the white
// cases below relies on.
Bytes adaptationTag(const Values& matrix) {
    return Writer("sf32").fixed(matrix);
}

Bytes viewTag(double illuminantY, double surroundY) {
    return Writer("view").fixed({1, illuminantY, 1, 1, surroundY, 1}).u32(1);
}

// The array length is taken from the argument's type, so actual must be a true array, and expected
// must hold at least as many numbers. The scale brings whites counted up to 100 back to 1.
template <size_t kCount>
void expectNear(const float (&actual)[kCount], const Values& expected, double scale, double tolerance) {
    for (size_t i = 0; i < kCount; ++i) EXPECT_NEAR(actual[i] / scale, expected[i], tolerance) << i;
}

// The helpers leave their results in the fixture's members, which the tests then compare. These
// members keep their contents between reads within one test, so a field that a reader failed to
// write would still show the previous answer.
class White : public testing::Test {
protected:
    EngineError readSide(const ProfileBuilder& builder, bool tableBased, XformFlags flags = XFORM_FORCE_CAT,
                         ICSignature space = IC_SPACE_XYZ) {
        // The temporary profile lives until the end of the full expression, so it stays open for
        // the whole call.
        return GetCAMInfo(context, tableBased, OpenedProfile(context, builder), space, white, &conditions,
                          flags);
    }

    EngineError readMatrix(const ProfileBuilder& builder, XformFlags flags, uint32_t role = MOX_ROLE_INPUT) {
        float offsets[3];
        return GetMatrix(context, OpenedProfile(context, builder), {role, 1, 0, 0, 0, 0, 0}, matrix, offsets,
                         flags);
    }

    TestContext context;
    float white[3] = {};
    float matrix[9] = {};
    CAMInfo conditions = {};
};

TEST_F(White, ComesFromPrivateWordsThenAdaptationThenTagThenHeader) {
    const Values paper = {0.9, 0.95, 0.8};
    const auto profile = [&] { return matrixProfile().tag("wtpt", xyzTag(paper)); };
    const auto withInfo = [&](uint32_t version, uint32_t whiteZ) {
        // Words 61 to 63 hold the white as 16.16 fixed point: 0xC000 is 0.75, 0x10000 is 1 and
        // 0x8000 is 0.5.
        return profile().tag("qxmI", privateInfoTag(version, {{61, 0xC000}, {62, 0x10000}, {63, whiteZ}}));
    };
    // On the table side the private white counts from version 0x01050000 and only with forced
    // adaptation; a Z of 0 makes it give way to the tag. For the space CRGB it counts from
    // 0x01080000 without the flag, and below that the answer is D65. On the matrix side an
    // adaptation tag goes before the white tag, one with only three numbers is passed over, and a
    // white written as 90, 95, 80 is read as percentages.
    const struct {
        ProfileBuilder profile;
        bool tableBased;
        XformFlags flags;
        ICSignature space;
        Values white;
    } cases[] = {
        {withInfo(0x01050000, 0x8000), true, 0, IC_SPACE_LAB, kD50},
        {withInfo(0x01050000, 0x8000), true, XFORM_FORCE_CAT, IC_SPACE_LAB, {0.75, 1, 0.5}},
        {withInfo(0x01050000, 0), true, XFORM_FORCE_CAT, IC_SPACE_LAB, paper},
        {withInfo(0x01040000, 0x8000), true, XFORM_FORCE_CAT, IC_SPACE_LAB, kD50},
        {withInfo(0x0107FFFF, 0x8000), true, 0, IC_SPACE_CRGB, kD65},
        {withInfo(0x01080000, 0x8000), true, 0, IC_SPACE_CRGB, {0.75, 1, 0.5}},
        {profile().tag("chad", adaptationTag(kBradfordD65ToD50)), false, XFORM_FORCE_CAT, IC_SPACE_XYZ, kD65},
        {profile().tag("chad", adaptationTag({1, 0, 0})), false, XFORM_FORCE_CAT, IC_SPACE_XYZ, paper},
        {profile().tag("wtpt", xyzTag({90, 95, 80})), false, XFORM_FORCE_CAT, IC_SPACE_XYZ, paper},
        {profile().without("wtpt"), false, XFORM_FORCE_CAT, IC_SPACE_XYZ, kD50},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        ASSERT_EQ(readSide(test.profile, test.tableBased, test.flags, test.space), MOX_OK);
        expectNear(white, test.white, 100, 0.0005);
    }
}

TEST_F(White, OfAProfileWhoseTagsCannotBeReadIsItsIlluminant) {
    const CreatedProfile created(context, matrixProfile());
    // The unreadable tags are not reported as an error: the call succeeds with the white from the
    // header.
    EXPECT_EQ(GetCAMInfo(context, 1, created, IC_SPACE_LAB, white, &conditions, XFORM_FORCE_CAT), MOX_OK);
    expectNear(white, kD50, 100, 0.0001);
}

TEST_F(White, ThatNothingCanBeAdaptedToIsRefused) {
    EXPECT_EQ(readSide(matrixProfile().tag("wtpt", xyzTag({1, 0, 1})), false), MOX_ERR_INVALID_PROFILE);
    // Offset 72 is the Y of the header's illuminant, and 0xFFFF0000 is -1 in 16.16 fixed point.
    // The table side without forced adaptation takes its white from there, so this is the figure
    // being refused.
    EXPECT_EQ(readSide(matrixProfile().headerWord(72, 0xFFFF0000), true, 0), MOX_ERR_INVALID_PROFILE);
    EXPECT_EQ(readSide(matrixProfile().tag("wtpt", xyzTag({1, 1})), false), MOX_ERR_TAG_TRUNCATED);
    EXPECT_EQ(readSide(matrixProfile().tag("chad", adaptationTag(Values(9, 1))), false),
              MOX_ERR_SINGULAR_MATRIX);
}

TEST_F(White, ViewingConditionsComeFromPrivateWordsOrTheViewTag) {
    const auto fields = [&] {
        // Flattening the seven fields lets one comparison cover them all. It can be exact because
        // the expected figures, such as 0.5 and 64, have exact float forms.
        const CAMInfo& c = conditions;
        return Values{1.0 * c.method,   1.0 * c.mode,  c.adaptingLuminance,        c.background,
                      1.0 * c.surround, c.whiteWeight, 1.0 * c.neutralPreservation};
    };
    const auto viewed = [](const Bytes& view) { return matrixProfile().tag("view", view); };
    // Words 69, 70 and 72 are 16.16 fixed point: 0x400000 is 64, 0x120000 is 18 and 0x8000 is 0.5.
    // The other words are plain integers.
    const Bytes info = privateInfoTag(
        0x01080000, {{67, 5}, {68, 1}, {69, 0x400000}, {70, 0x120000}, {71, 3}, {72, 0x8000}, {73, 1}});
    // The matrix side uses a luminance of 16 whatever the tag says, and surrounds of 16, 8 and 4
    // give categories 1, 2 and 3. The table side takes a fifth of the illuminant, 500 / 5 = 100,
    // where a surround of 50 again is half and gives 2. An illuminant of 0 or a tag cut short
    // leaves the table side at its defaults.
    const struct {
        ProfileBuilder profile;
        bool tableBased;
        Values conditions;
    } cases[] = {
        {viewed(viewTag(500, 16)), false, {0, 0, 16, 20, 1, 1, 0}},
        {viewed(viewTag(500, 8)), false, {0, 0, 16, 20, 2, 1, 0}},
        {viewed(viewTag(0, 4)), false, {0, 0, 16, 20, 3, 1, 0}},
        {viewed(viewTag(500, 50)), true, {0, 0, 100, 20, 2, 1, 0}},
        {viewed(viewTag(0, 50)), true, {0, 0, 0, 0, 1, 1, 0}},
        {viewed(Writer("view").fixed({1, 500, 1})), true, {0, 0, 0, 0, 1, 1, 0}},
        {matrixProfile().tag("qxmI", privateInfoTag(0x0107FFFF, {{67, 5}})), true, {3, 0, 0, 0, 1, 1, 1}},
        {viewed(viewTag(500, 500)).tag("qxmI", info), true, {5, 1, 64, 18, 3, 0.5, 1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        ASSERT_EQ(readSide(test.profile, test.tableBased), MOX_OK);
        EXPECT_EQ(fields(), test.conditions);
        // Without the flag neither the view tag nor the private words count. The forced read just
        // before has left other values behind, so this also shows that the fields are reset.
        ASSERT_EQ(readSide(test.profile, test.tableBased, 0), MOX_OK);
        EXPECT_EQ(fields(), (Values{0, 0, 0, 0, 1, 1, 0}));
        ASSERT_EQ(readSide(test.profile, test.tableBased, 0, IC_SPACE_CRGB), MOX_OK);
        EXPECT_EQ(fields(), (Values{3, 0, 0, 0, 1, 1, 1}));
    }
}

TEST_F(White, TheSmallReadersGiveTheirTagsAsFloats) {
    const OpenedProfile profile(context, matrixProfile()
                                             .tag("wtpt", xyzTag({2, 3, 4}))
                                             .tag("chad", adaptationTag(kBradfordD65ToD50))
                                             .tag("view", viewTag(80, 4)));
    ASSERT_EQ(GetWhitePointFromICProfile(context, profile, white), MOX_OK);
    // The first reader scales the white to 100, while the next returns the same tag unscaled.
    // Small whole numbers survive both exactly, hence the tolerance of 0.
    expectNear(white, {2, 3, 4}, 100, 0);
    ASSERT_EQ(GetMediaWhitePoint(context, profile, white, MOX_WHITE_MEDIA), MOX_OK);
    expectNear(white, {2, 3, 4}, 1, 0);
    ASSERT_EQ(GetChromaticAdaptation(context, profile, matrix), MOX_OK);
    // The adaptation matrix has to be read first, as it is what turns the profile's D50 back into
    // D65. The 2, 3, 4 still in white from the reader above must be replaced.
    ASSERT_EQ(UpdateWhite(context, profile, matrix, white), MOX_OK);
    expectNear(white, kD65, 100, 0.0005);
    float surround[3];
    ASSERT_EQ(GetViewingCondition(context, profile, white, surround), MOX_OK);
    EXPECT_EQ(std::pair(white[1], surround[1]), std::pair(80.0F, 4.0F));
}

TEST_F(White, ColorantsComeOneAfterAnotherAsStored) {
    // The builder takes rows, so red is the column 1, 2, 3, green 4, 5, 6 and blue 7, 8, 9.
    // Reading colorant after colorant then counts from 1 to 9.
    const OpenedProfile profile(context, matrixProfile(gammaTag(1), {1, 4, 7, 2, 5, 8, 3, 6, 9}));
    uint32_t colorants[9] = {};
    ASSERT_EQ(GetColorantsFromICProfile(context, profile, colorants), MOX_OK);
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(colorants[i], (i + 1) << 16);
}

TEST_F(White, ForcedAdaptationRecoversThePublishedMatrixOfSrgb) {
    const ProfileBuilder byTag = matrixProfile().tag("chad", adaptationTag(kBradfordD65ToD50));
    // There is no adaptation tag here; the device names alone must lead to the same matrices as
    // the tag does.
    const ProfileBuilder byName = matrixProfile().tag("wtpt", xyzTag(kD65)).device("IEC ", "sRGB");
    for (const ProfileBuilder& profile : {byTag, byName}) {
        ASSERT_EQ(readMatrix(profile, 0), MOX_OK);
        expectNear(matrix, kSrgbMatrix, 1, 0.0002);
        ASSERT_EQ(readMatrix(profile, XFORM_FORCE_CAT), MOX_OK);
        expectNear(matrix, kSrgbUnderD65, 1, 0.0005);
    }
    // The gamut check runs from XYZ to RGB, so its matrix is the inverse of the one above.
    ASSERT_EQ(readMatrix(byTag, XFORM_FORCE_CAT, MOX_ROLE_GAMUT_CHECK), MOX_OK);
    expectNear(matrix, {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570}, 1,
               0.002);
}

TEST_F(White, AdaptedColorantsAreScaledByRowAndOthersByColumn) {
    ASSERT_EQ(readMatrix(matrixProfile().tag("wtpt", xyzTag(kD65)), XFORM_FORCE_CAT), MOX_OK);
    // These colorants already add up to D50. With nothing to say how they were adapted, each row
    // is scaled by the ratio of the whites, i / 3 being the row, so that the rows add up to D65.
    Values byRow = kSrgbMatrix;
    for (int i = 0; i < 9; ++i) byRow[i] *= kD65[i / 3] / kD50[i / 3];
    expectNear(matrix, byRow, 1, 0.0002);

    // Chromaticities have to be weighted, and the weights are what makes the published matrix.
    const Values chromaticities = {0.64, 0.30, 0.15, 0.33, 0.60, 0.06, 0.03, 0.10, 0.79};
    ASSERT_EQ(
        readMatrix(matrixProfile(gammaTag(1), chromaticities).tag("wtpt", xyzTag(kD65)), XFORM_FORCE_CAT),
        MOX_OK);
    expectNear(matrix, kSrgbUnderD65, 1, 0.0003);
}

TEST_F(White, DegenerateColorantsAreRefused) {
    // Green and blue are equal, so the matrix has no inverse. The input role only needs the
    // forward matrix and accepts it, while the output role has to invert it and fails. Colorants
    // that are all zero fail even for input.
    const Values flat = {0.5, 0.25, 0.25, 0.5, 0.25, 0.25, 0.25, 0.25, 0.25};
    EXPECT_EQ(readMatrix(matrixProfile(gammaTag(1), flat), 0), MOX_OK);
    EXPECT_EQ(readMatrix(matrixProfile(gammaTag(1), flat), 0, MOX_ROLE_OUTPUT), MOX_ERR_SINGULAR_MATRIX);
    EXPECT_EQ(readMatrix(matrixProfile(gammaTag(1), Values(9)), 0), MOX_ERR_SINGULAR_MATRIX);
    EXPECT_EQ(readMatrix(matrixProfile().tag("gXYZ", xyzTag({1, 1})), 0), MOX_ERR_TAG_TRUNCATED);

    // Green and blue nearly share one direction. They reach the white only as -16383 and 16384 times
    // themselves, or as -2047 and 2048 times when the sliver is eight times as wide.
    const auto cancelling = [](double sliver) {
        return matrixProfile(gammaTag(2.2), {30000, 0, 0, 0, 0, sliver, 0, sliver, 1});
    };
    // Unlike the flat matrix above, these colorants are refused or accepted alike in both roles.
    for (uint32_t role : {MOX_ROLE_INPUT, MOX_ROLE_OUTPUT}) {
        EXPECT_EQ(readMatrix(cancelling(1.0 / 16384), 0, role), MOX_ERR_SINGULAR_MATRIX) << role;
        EXPECT_EQ(readMatrix(cancelling(1.0 / 2048), 0, role), MOX_OK) << role;
    }

    // The last three numbers are the Z row, and header offset 76 is the Z of the illuminant. With
    // both at 0 the expected error is the one for an invalid profile, not the one for a singular
    // matrix.
    Values noZ = kSrgbMatrix;
    std::fill_n(noZ.rbegin(), 3, 0);
    EXPECT_EQ(readMatrix(matrixProfile(gammaTag(1), noZ).headerWord(76, 0), 0), MOX_ERR_INVALID_PROFILE);
}

}  // namespace
}  // namespace zoepcm::test

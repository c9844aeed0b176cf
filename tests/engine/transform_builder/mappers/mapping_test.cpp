// What a mapping says about its profile.
#include "tests/engine/transform_builder/mappers/listing.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

class Mappings : public testing::Test {
protected:
    // Makes a mapping, copies it into the fixture and disposes of the original, so that tests can
    // read its fields freely. The profile is a temporary that is gone by then, so mapping.profile
    // must not be followed.
    EngineError make(const ProfileBuilder& builder, uint32_t role, uint16_t intent = MOX_INTENT_PERCEPTUAL) {
        // Starts non-null, so the check below also shows that a failed call resets the pointer.
        Mapping* made = &mapping;
        const EngineError error =
            MOX_GetMappingFromProfile(context, OpenedProfile(context, builder), role, intent, &made);
        EXPECT_EQ(made != nullptr, error == MOX_OK);
        mapping = made ? *made : Mapping{};
        MOX_DisposeMapping(context, made);
        return error;
    }

    TestContext context;
    Mapping mapping = {};
};

// The table tags hold mere text. That is enough here, because a mapping names its table without
// needing valid contents.
ProfileBuilder withTables(std::string_view profileClass) {
    return ProfileBuilder(profileClass, "CMYK", "Lab ").tables("A2B", textTag("")).tables("B2A", textTag(""));
}

// The one sequence serves every role.
ProfileBuilder withSequence(std::string_view profileClass, uint32_t id) {
    return withTables(profileClass)
        .tag("qxmI", privateInfoTag(0x02000000, {{5, id}, {8, id}, {11, id}, {14, id}}))
        .tag("qxmP", privateSequencesTag({{id, "CRGB", {}}}));
}

TEST_F(Mappings, NameTheKindTheTableAndTheSpacesOfARole) {
    // Offset 20 of an ICC header holds the connection space. A matrix display still has to report
    // XYZ, although its header now says Lab.
    const ProfileBuilder labDisplay = matrixProfile().headerWord(20, IC_SPACE_LAB);
    const ProfileBuilder gray = ProfileBuilder("mntr", "GRAY", "Lab ").tag("kTRC", gammaTag(1));
    // Role 1, the profile's own, follows the class: a printer takes B2A0 and a "spac" profile
    // A2B0. Sequences report kind 9 with their id as the table. Id 1 gives RGB although its tag
    // says CRGB, and a link keeps Lab from its header as the output.
    const struct {
        ProfileBuilder profile;
        uint32_t role, kind, table;
        ICSignature input, output;
    } cases[] = {
        {labDisplay, 2, 0, 0, IC_SPACE_RGB, IC_SPACE_XYZ},
        {labDisplay, 3, 0, 0, IC_SPACE_XYZ, IC_SPACE_RGB},
        {labDisplay, 5, 22, 0, IC_SPACE_XYZ, IC_SPACE_GAMUT},
        {gray, 3, 18, 0, IC_SPACE_LAB, IC_SPACE_GRAY},
        {withTables("prtr"), 2, 1, IC_TAG_A2B0, IC_SPACE_CMYK, IC_SPACE_LAB},
        {withTables("prtr"), 1, 1, IC_TAG_B2A0, IC_SPACE_LAB, IC_SPACE_CMYK},
        {withTables("spac"), 1, 1, IC_TAG_A2B0, IC_SPACE_CMYK, IC_SPACE_LAB},
        {withSequence("prtr", 7), 2, 9, 7, IC_SPACE_CMYK, IC_SPACE_CRGB},
        {withSequence("prtr", 7), 3, 9, 7, IC_SPACE_CRGB, IC_SPACE_CMYK},
        {withSequence("prtr", 7), 4, 9, 7, IC_SPACE_CRGB, IC_SPACE_CRGB},
        {withSequence("prtr", 7), 5, 9, 7, IC_SPACE_CRGB, IC_SPACE_GAMUT},
        {withSequence("prtr", 1), 3, 9, 1, IC_SPACE_RGB, IC_SPACE_CMYK},
        {withSequence("link", 7), 2, 9, 7, IC_SPACE_CMYK, IC_SPACE_LAB},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        ASSERT_EQ(make(test.profile, test.role), MOX_OK);
        EXPECT_EQ(std::tuple(mapping.kind, mapping.tableSelector, mapping.inputSpace, mapping.outputSpace),
                  std::tuple(test.kind, test.table, test.input, test.output));
        // Only sequences have an id; for other kinds the field must stay 0.
        EXPECT_EQ(mapping.sequenceId, test.kind == 9 ? test.table : 0);
    }

    ASSERT_EQ(make(withTables("prtr"), MOX_ROLE_OWN), MOX_OK);
    EXPECT_EQ(mapping.role, MOX_ROLE_OUTPUT);
    EXPECT_EQ(make(withTables("prtr"), MOX_ROLE_PREVIEW), MOX_ERR_NO_PREVIEW);
    // The info tag still asks for sequence 7, but the sequences tag now holds just 8.
    EXPECT_EQ(make(withSequence("prtr", 7).tag("qxmP", privateSequencesTag({{8, "Lab ", {}}})), 2), 1270U);
}

TEST_F(Mappings, TakeTheAdaptationWordAsTheFormatVersionSays) {
    const auto versioned = [](uint32_t version) {
        return matrixProfile().tag("qxmI", privateInfoTag(version, {{4, 2}, {57, 11}, {58, 12}, {59, 13}}));
    };
    // The version decides which word is read: 0x0100FFFF takes none and gives 0, 0x01040000 takes
    // word 57 and gives 11, and 0x01040001 takes word 58 and gives 12. Word 59 is a decoy whose 13
    // must not turn up.
    for (const auto& [version, word] : {std::pair{0x0100FFFFU, 0U}, {0x01040000, 11}, {0x01040001, 12}}) {
        ASSERT_EQ(make(versioned(version), MOX_ROLE_INPUT, MOX_INTENT_ABSOLUTE), MOX_OK);
        EXPECT_EQ(
            std::tuple(mapping.intent, mapping.adaptationWord, mapping.privateMode, mapping.privateVersion),
            std::tuple(2U, word, 2U, version));
        EXPECT_EQ(make(versioned(version), MOX_ROLE_INPUT, 5), MOX_ERR_PARAMETER);
    }
    // Without private tags an intent of 5 passes through unchanged, whereas the same number is
    // refused above, where the profile has an info tag.
    ASSERT_EQ(make(matrixProfile(), MOX_ROLE_INPUT, 5), MOX_OK);
    EXPECT_EQ(std::tuple(mapping.intent, mapping.privateMode, mapping.privateVersion), std::tuple(5, 1, 0));
}

// A named-colour profile serves no role, and its spaces say so before its tags are sought: here before the
// profile, which is being created, refuses to have its tags read.
TEST_F(Mappings, ReportThatAProfileServesNoRoleBeforeAnyOtherFault) {
    const CreatedProfile created(context, ProfileBuilder("nmcl", "RGB ", "Lab "));
    uint32_t size = 0;
    ASSERT_EQ(MOX_GetProfileTag(context, created, nullptr, IC_TAG_DESCRIPTION, &size), MOX_ERR_ACCESS_MODE);

    // Starts non-null to prove that the failure clears it.
    Mapping* made = &mapping;
    EXPECT_EQ(MOX_GetMappingFromProfile(context, created, MOX_ROLE_INPUT, 1, &made), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(made, nullptr);
}

TEST_F(Mappings, AreMadeUnderTheProcessWideContextToo) {
    Mapping* made = nullptr;
    // Before MOXInitialize the absent context is reported first, even though the profile is null
    // too. Once the context exists, the same call complains about the profile.
    EXPECT_EQ(MOXGetMappingFromProfile(nullptr, MOX_ROLE_INPUT, 1, &made), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(MOXDisposeMapping(nullptr), MOX_ERR_NO_CONTEXT);
    const uint32_t version = MOX_ENGINE_VERSION;
    ASSERT_EQ(MOXInitialize(&version), MOX_OK);
    EXPECT_EQ(MOXGetMappingFromProfile(nullptr, MOX_ROLE_INPUT, 1, &made), MOX_ERR_INVALID_PROFILE);
    {
        // The profile uses the global context, so the inner block closes it before MOXTerminate
        // ends that context.
        const OpenedProfile profile(mox_GlobalContext, matrixProfile());
        ASSERT_EQ(MOXGetMappingFromProfile(profile, MOX_ROLE_INPUT, 1, &made), MOX_OK);
        EXPECT_EQ(made->profile, profile);
        EXPECT_EQ(MOXDisposeMapping(made), MOX_OK);
    }
    MOXTerminate();
}

}  // namespace
}  // namespace zoepcm::test

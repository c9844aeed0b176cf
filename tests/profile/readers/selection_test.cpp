// Which table serves a role and an intent.
#include <zoepcm/lowlevel/tag_readers.h>

#include "tests/support/opened_profile.h"
#include "tests/support/private_tags.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

// Only the presence of a tag counts here.
ProfileBuilder withTags(std::string_view profileClass, std::string_view space,
                        const std::vector<std::string_view>& tags) {
    ProfileBuilder profile(profileClass, space, "Lab ");
    for (const std::string_view tag : tags) profile.tag(tag, textTag(""));
    return profile;
}

TEST(Selection, ClassAndDataSpaceGiveTheSubclass) {
    const struct {
        std::string_view profileClass, space;
        uint32_t subclassOrError;
    } cases[] = {{"scnr", "GRAY", 1},    {"scnr", "RGB ", 2},    {"scnr", "CMYK", 3},
                 {"mntr", "GRAY", 4},    {"mntr", "RGB ", 5},    {"prtr", "GRAY", 6},
                 {"prtr", "CMY ", 7},    {"prtr", "ACLR", 7},    {"spac", "Yxy ", 8},
                 {"link", "2CLR", 9},    {"abst", "Lab ", 10},   {"scnr", "5CLR", 11},
                 {"mntr", "6CLR", 1430}, {"prtr", "BCLR", 1430}, {"mntr", "Lab ", 1020},
                 {"nmcl", "RGB ", 1430}, {"what", "RGB ", 1010}};
    for (const auto& [profileClass, space, expected] : cases) {
        ProfileHeader header = {};
        header.profileClass = signature(profileClass);
        header.dataSpace = signature(space);
        uint32_t subclass = 0;
        const EngineError error = getSubClass(&header, &subclass);
        // One figure stands for both outcomes. A success adds an error of 0, as in 9 + 0 for the
        // link; a refusal must leave the subclass at its initial 0, as in 0 + 1430, or the sum
        // misses the expected code.
        EXPECT_EQ(subclass + error, expected) << profileClass << " " << space;
    }
}

TEST(Selection, EachSubclassFallsBackInItsOwnWay) {
    // B2A1 is left out, so role 3 with intent 2 is refused with 1160, whereas the scanner below,
    // which lacks A2B1, is served A2B0 instead. Intents count from 1 in this table: intent 3 leads
    // to B2A2 or A2B2.
    const ProfileBuilder printer = withTags("prtr", "CMYK", {"A2B0", "B2A0", "B2A2", "gamt"});
    const ProfileBuilder scanner = withTags("scnr", "CMYK", {"A2B0", "A2B2"});
    // A table goes before the gray curve: role 2 finds A2B0 and reports model 2. Role 3 has no B2A
    // tag to find, so it reports model 3 with a choice of 0, which names no tag.
    const ProfileBuilder gray = withTags("prtr", "GRAY", {"kTRC", "A2B0"});
    const ProfileBuilder link = withTags("link", "RGB ", {"A2B0", "A2B2"});
    const ProfileBuilder abstract = withTags("abst", "Lab ", {"A2B0"});
    const ProfileBuilder display = matrixProfile();
    // The builder comes in by value, so printer and link themselves stay without the private tag
    // and can still serve the cases that rely on tags alone.
    const auto withSequences = [](ProfileBuilder profile, const std::map<int, uint32_t>& ids) {
        return profile.tag("qxmI", privateInfoTag(0x02000000, ids));
    };
    // Word 4 + intent serves role 2, word 7 + intent role 3, word 11 role 4 and word 11 + intent
    // role 5. Word 5 is not given, so role 2 with intent 1 still gets the tag A2B0. In a link, a
    // missing word 7 falls back to word 5 before the tag A2B2 is considered.
    const ProfileBuilder sequenced = withSequences(printer, {{6, 61}, {10, 62}, {11, 63}, {14, 64}});

    const struct {
        ProfileBuilder profile;
        uint32_t role, intent, error, choice, model;
    } cases[] = {
        {printer, 3, 3, 0, IC_TAG_B2A2, 2},
        {printer, 1, 1, 0, IC_TAG_B2A0, 2},
        {printer, 5, 2, 0, IC_TAG_GAMUT, 2},
        {printer, 3, 2, 1160, 0, 2},
        {printer, 4, 1, 1515, 0, 2},
        {scanner, 1, 2, 0, IC_TAG_A2B0, 2},
        {scanner, 2, 3, 0, IC_TAG_A2B2, 2},
        {scanner, 2, 5, 0, IC_TAG_A2B0, 2},
        {scanner, 3, 1, 1160, 0, 0},
        {scanner, 4, 1, 1515, 0, 2},
        {gray, 2, 2, 0, IC_TAG_A2B0, 2},
        {gray, 3, 2, 0, 0, 3},
        {gray, 4, 2, 1515, 0, 3},
        {gray, 5, 2, 1160, 0, 0},
        {display, 3, 1, 0, 0, 1},
        {display, 4, 1, 1515, 0, 1},
        {display, 5, 1, 0, 0, 4},
        {matrixProfile().without("bXYZ"), 2, 1, 1160, 0, 0},
        {link, 2, 3, 0, IC_TAG_A2B2, 2},
        {link, 3, 1, 1120, 0, 0},
        {abstract, 4, 2, 0, IC_TAG_A2B0, 2},
        {abstract, 2, 1, 1120, 0, 0},
        {withSequences(link, {{5, 51}}), 1, 3, 0, 51, 2},
        {withSequences(link, {{5, 51}, {7, 52}}), 2, 3, 0, 52, 2},
        {sequenced, 2, 1, 0, IC_TAG_A2B0, 2},
        {sequenced, 2, 2, 0, 61, 2},
        {sequenced, 3, 3, 0, 62, 2},
        {sequenced, 4, 1, 0, 63, 2},
        {sequenced, 5, 3, 0, 64, 2},
        {sequenced, 2, 0, 1100, 0, 0},
        {sequenced, 2, 60000, 1100, 0, 0},
    };
    TestContext context;
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const OpenedProfile profile(context, test.profile);
        // No case expects a 9, so choice, isSequence and model have to be written even when the
        // call fails.
        uint32_t subclass = 0, choice = 9, isSequence = 9, reserved = 9, model = 9;
        EXPECT_EQ(getProfileSubClass(context, profile, &subclass, test.role, test.intent, &choice,
                                     &isSequence, &reserved, &reserved, &model),
                  test.error);
        EXPECT_EQ(choice, test.choice);
        EXPECT_EQ(model, test.model);
        // The sequence numbers used above lie between 51 and 64, while a tag signature packs four
        // characters and is far above 100, so the size of the choice tells which kind it is.
        EXPECT_EQ(isSequence, test.choice != 0 && test.choice < 100 ? MOX_ALL_ONES : 0);
    }
}

TEST(Selection, TheClasslessChoiceFallsBackEvenForAPrinter) {
    TestContext context;
    const OpenedProfile printer(context, withTags("prtr", "CMYK", {"B2A0"}));
    PrivateInfo info = {};
    // Only entry 2 is filled. Intent 1 therefore goes on to the tags and accepts B2A0, and intent
    // 2 gets sequence 7 although the same tag is there.
    info.sequenceIds.toDevice[2] = 7;
    uint32_t choice = 0, isSequence = 0;
    EXPECT_EQ(getSignature(context, printer, &info, MOX_ROLE_OUTPUT, 1, &choice, &isSequence), MOX_OK);
    EXPECT_EQ(choice, IC_TAG_B2A0);
    EXPECT_EQ(getSignature(context, printer, &info, MOX_ROLE_OUTPUT, 2, &choice, &isSequence), MOX_OK);
    EXPECT_EQ(std::pair(choice, isSequence), std::pair(7U, MOX_ALL_ONES));
    EXPECT_EQ(getSignature(context, printer, nullptr, MOX_ROLE_GAMUT_CHECK, 0, &choice, &isSequence),
              MOX_ERR_TAG_NOT_FOUND);

    // Without a private tag the version must be reset to 0 as well as the error returned, which
    // the 9 makes visible.
    uint32_t version = 9;
    EXPECT_EQ(GetProfileFormatVersion(context, printer, &version), MOX_ERR_TAG_NOT_FOUND);
    EXPECT_EQ(version, 0U);
}

}  // namespace
}  // namespace zoepcm::test

/*
 * Builds small profiles, opens each for reading and compares the verdict of MOX_ValidateProfile
 * with the expected one. One test walks a table of class, space and tags: the full set must pass,
 * and the set less one listed tag must be refused. The other leaves the tags alone and varies the
 * class, the space and words of the header.
 */
#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

EngineError validate(const ProfileBuilder& builder) {
    const TestContext context;
    // The temporary Opened lasts until the validation has returned, and is destroyed before the
    // context it was made with.
    return MOX_ValidateProfile(context, Opened(context, builder.build(), MOX_OPEN_READ));
}

// The three common tags and those named, which are separated by spaces.
ProfileBuilder profileWith(std::string_view profileClass, std::string_view space, std::string_view tags) {
    ProfileBuilder builder(profileClass, space, "Lab ");
    // Names take four characters and a separator, so "A2B0 B2A0" is cut at 0 and 5. Even tables
    // and curves get plain text as content, so a verdict of MOX_OK rests on presence alone.
    for (size_t i = 0; i < tags.size(); i += 5) builder.tag(tags.substr(i, 4), textTag("any"));
    return builder.version(0x02100000);
}

TEST(Validation, NeedsEachTagThatTheClassRequires) {
    const char* const complete[][3] = {
        {"scnr", "RGB ", "rXYZ gXYZ bXYZ rTRC gTRC bTRC"},
        {"scnr", "RGB ", "A2B0"},
        {"scnr", "GRAY", "kTRC"},
        {"scnr", "CMY ", "A2B0"},
        {"scnr", "Lab ", "desc cprt wtpt"},
        {"mntr", "RGB ", "rXYZ gXYZ bXYZ rTRC gTRC bTRC"},
        {"mntr", "GRAY", "A2B0 B2A0"},
        {"prtr", "ACLR", "A2B0 A2B1 A2B2 B2A0 B2A1 B2A2 gamt"},
        {"prtr", "GRAY", "kTRC"},
        {"link", "HLS ", "pseq A2B0"},
        {"abst", "Lab ", "A2B0"},
        {"spac", "YCbr", "A2B0 B2A0"},
        {"nmcl", "CMYK", "ncl2"},
    };
    for (const auto& [profileClass, space, tags] : complete) {
        SCOPED_TRACE(std::string(profileClass) + space + tags);
        EXPECT_EQ(validate(profileWith(profileClass, space, tags)), MOX_OK);
        const std::string_view names = tags;
        // The row that lists desc, cprt and wtpt makes this loop take out the common tags as well.
        for (size_t i = 0; i < names.size(); i += 5) {
            EXPECT_EQ(validate(profileWith(profileClass, space, tags).without(names.substr(i, 4))),
                      MOX_ERR_INVALID_PROFILE);
        }
    }
    // The scnr row above shows wtpt to be required there, but a link must pass without it.
    EXPECT_EQ(validate(profileWith("link", "RGB ", "pseq A2B0").without("wtpt")), MOX_OK);
}

TEST(Validation, JudgesTheHeader) {
    const auto tables = [](std::string_view profileClass, std::string_view space) {
        return profileWith(profileClass, space, "A2B0 B2A0");
    };
    EXPECT_EQ(validate(tables("spac", "2CLR")), MOX_ERR_CONFIGURATION);
    // The table above accepts spac with these two tags, so the spac profiles here are refused for
    // the space or the zeroed word. In an ICC header, byte 20 starts the connection space and byte
    // 36 the file signature.
    for (const ProfileBuilder& builder :
         {tables("mntr", "RGB ").version(0x020F0000), tables("mntr", "Lab "), tables("none", "RGB "),
          tables("spac", "abcd"), tables("spac", "RGB ").headerWord(20, 0),
          tables("spac", "RGB ").headerWord(36, 0)}) {
        EXPECT_EQ(validate(builder), MOX_ERR_INVALID_PROFILE);
    }
}

}  // namespace
}  // namespace zoepcm::test

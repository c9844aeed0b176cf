/*
 * Looks up named colours by index and by name, through an open profile and directly on the bytes
 * of the tag. Two public palettes are checked against their raw records, which tagsInFile cuts out
 * without the library. Small profiles from palette(), whose values count up from 1, cover wide ink
 * counts and damaged tags.
 */
#include <zoepcm/lowlevel/tag_contents.h>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

using Slots = std::vector<uint16_t>;

TEST(NamedColors, OfThePublicPalettesAreFoundByNameAndIndex) {
    const TestContext context;
    for (const char* name : {"colord/Crayons.icc", "colord/x11-colors.icc"}) {
        // Their device values are RGB although their headers say Lab.
        Bytes file = readFile(publicProfile(name));
        // Offset 16 of the header holds the colour space of the device values.
        writeWord(file, 16, IC_SPACE_RGB);
        const Bytes stored = tagsInFile(file).at(IC_TAG_NAMED_COLOR2);
        const Opened profile(context, file, MOX_OPEN_READ);
        NamedProfileInfo info{};
        ASSERT_EQ(MOX_GetNamedProfileInfo(context, profile, &info), MOX_OK);
        // A record is a 32-byte name, three 16-bit Lab values and 16-bit device values, after 84
        // bytes of tag header. The slices below rely on three device channels, which makes 38 + 6
        // = 44 bytes.
        ASSERT_EQ(84 + info.colorCount * (38 + 2 * info.deviceChannels), stored.size());

        // Indexes count from 1, so these are the last colour and the first.
        const uint32_t indexes[] = {info.colorCount, 1};
        ColorName names[2];
        uint32_t found[2] = {};
        uint16_t lab[2][4] = {}, rgb[2][4] = {};
        // Each result feeds the next call: indexes give names, and the names give back indexes and
        // then values.
        ASSERT_EQ(MOX_ConvertIndexToColorName(context, profile, indexes, names, 2), MOX_OK);
        ASSERT_EQ(MOX_ConvertColorNameToIndex(context, profile, names, found, 2), MOX_OK);
        ASSERT_EQ(MOX_GetNamedColorValue(context, profile, names, lab, rgb, 2), MOX_OK);
        for (int i = 0; i < 2; ++i) {
            Writer color;
            // Takes the full 32 bytes, so the padding behind a short name is compared as well.
            color.text({names[i], 32}).u16(lab[i][0]).u16(lab[i][1]).u16(lab[i][2]);
            color.u16(rgb[i][0]).u16(rgb[i][1]).u16(rgb[i][2]);
            // Index 1 starts at byte 84, index 2 at 128.
            const auto start = stored.begin() + 84 + 44 * (indexes[i] - 1);
            EXPECT_EQ(Bytes(color), Bytes(start, start + 44));
            EXPECT_EQ(found[i], indexes[i]);
        }
        // Changes just the last of the 32 bytes, behind the end of a shorter name, and the lookup
        // must still refuse it.
        names[1][31] = 'x';
        EXPECT_EQ(MOX_ConvertColorNameToIndex(context, profile, names, found, 2), MOX_ERR_COLOR_NAME);
    }
}

TEST(NamedColors, OfManyInksNeedTheWideRecords) {
    const TestContext context;
    const Opened profile(context, palette("6CLR", 6).build(), MOX_OPEN_READ_WRITE);
    const ColorName name = "one";
    // The 99 sits behind the six inks and must survive the call.
    uint16_t lab[1][10] = {}, inks[1][10] = {{0, 0, 0, 0, 0, 0, 99}};
    ASSERT_EQ(MOX_GetNamedColorValueExt(context, profile, &name, lab, inks, 1), MOX_OK);
    EXPECT_EQ(Slots(inks[0], inks[0] + 7), (Slots{4, 5, 6, 7, 8, 9, 99}));

    uint16_t narrowLab[1][4] = {{0, 0, 0, 99}}, narrowInks[1][4] = {};
    EXPECT_EQ(MOX_GetNamedColorValue(context, profile, &name, narrowLab, narrowInks, 1),
              MOX_ERR_CONFIGURATION);
    // The Lab values arrive although the call is refused for its inks; the fourth slot stays
    // untouched.
    EXPECT_EQ(Slots(narrowLab[0], narrowLab[0] + 4), (Slots{1, 2, 3, 99}));
}

TEST(NamedColors, AreReadFromABareTag) {
    const TestContext context;
    const Opened profile(context, palette("6CLR", 6).build(), MOX_OPEN_READ);
    const ProfileInfo header = profile.header();
    const Bytes tag = profile.tag("ncl2");
    ColorName name = "";
    uint32_t index = 0;
    uint16_t lab[10] = {}, inks[10] = {};
    EXPECT_EQ(getColorNameOfIndex(tag.data(), tag.size(), 1, name), MOX_OK);
    EXPECT_EQ(getIndexOfColorName(tag.data(), tag.size(), name, &index), MOX_OK);
    EXPECT_EQ(getColorValueOfIndex(tag.data(), tag.size(), &header, 1, lab, inks), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(getColorValueOfIndex_ex(tag.data(), tag.size(), &header, 1, lab, inks), MOX_OK);
    // Lab holds 1 to 3 and the inks 4 to 9, so the last of each shows that the whole record was
    // read.
    EXPECT_EQ(std::tuple(std::string(name), index, lab[2], inks[5]), std::tuple("one", 1U, 3, 9));
}

TEST(NamedColors, AreRefusedWhereTheProfileCannotGiveThem) {
    // The first row works, and the others depart from it. Two counts are chosen to wrap in 32
    // bits: 0x80000004 channels of two bytes come to 8, as for four channels, and 0x80000001
    // records of 46 bytes come to 46, as for one. A size check in 32 bits would accept both.
    const struct {
        ProfileBuilder builder;
        uint32_t index;
        EngineError error;
    } cases[] = {
        {palette("CMYK", 4), 1, MOX_OK},
        {palette("CMYK", 4), 0, MOX_ERR_COLOR_INDEX},
        {palette("CMYK", 4), 2, MOX_ERR_COLOR_INDEX},
        {palette("CMYK", 3), 1, MOX_ERR_CONFIGURATION},
        {palette("GRAY", 1), 1, MOX_ERR_CONFIGURATION},
        {palette("CMYK", 4).headerWord(20, IC_SPACE_RGB), 1, MOX_ERR_CONFIGURATION},
        {palette("CMYK", 4, 2), 1, MOX_ERR_TAG_TRUNCATED},
        {palette("CMYK", 0x80000004), 1, MOX_ERR_TAG_TRUNCATED},
        {palette("CMYK", 4, 0x80000001), 1, MOX_ERR_TAG_TRUNCATED},
        {palette("CMYK", 4).tag("ncl2", Writer("ncl2")), 1, MOX_ERR_TAG_TRUNCATED},
        {palette("CMYK", 4).tag("ncl2", textTag("none")), 1, MOX_ERR_INVALID_PROFILE},
        {palette("CMYK", 4).without("ncl2"), 1, MOX_ERR_TAG_NOT_FOUND},
        {matrixProfile(), 1, MOX_ERR_INVALID_PROFILE},
    };
    const TestContext context;
    for (const auto& [builder, index, error] : cases) {
        const Opened profile(context, builder.build(), MOX_OPEN_READ);
        uint16_t lab[1][4], inks[1][4];
        EXPECT_EQ(MOX_GetIndexNamedColorValue(context, profile, &index, lab, inks, 1), error);
    }
}

}  // namespace
}  // namespace zoepcm::test

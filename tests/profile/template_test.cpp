/*
 * Checks the profiles that the library makes itself: from a description of a monitor, from single
 * tag builders and as a display template. The monitor tests fill a MonitorColorSpace, open it like
 * a profile, validate and save it, and then compare the tags in the saved bytes. The template test
 * does the same with a handle that the library returns, and also compares the header byte by byte.
 */
#include <zoepcm/lowlevel/tag_builders.h>

#include <cmath>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

MonitorColorSpace monitorOf(const Values& primaries) {
    MonitorColorSpace monitor{{}, {}, {0x00023333, 0x00010000, 0x0001CCCD}, ""};
    // Each row is one primary. Values are scaled by 2^30, so 0.5 becomes 536870912. The three
    // words above are gammas scaled by 65536: 0x00023333 is 2.2 and 0x0001CCCD is 1.8.
    for (int i = 0; i < 9; ++i)
        monitor.primaries[i / 3][i % 3] = static_cast<int32_t>(std::ldexp(primaries[i], 30));
    return monitor;
}

Tags tagsOfMonitor(const MonitorColorSpace& monitor) {
    const TestContext context;
    const Opened profile(context, pointerDescriptor(MOX_PROFILE_MONITOR, &monitor), MOX_OPEN_READ);
    EXPECT_EQ(MOX_ValidateProfile(context, profile), MOX_OK);
    return tagsInFile(profile.saved());
}

void expectXyzNear(const Bytes& tag, const Values& xyz) {
    // The numbers follow the 8 bytes of type and reserved space. The cast to a signed type matters
    // for negative values: 0xFFFFE000 is -8192, which is -0.125.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(int32_t(readWord(tag, 8 + 4 * i)) / 65536.0, xyz[i], 1e-4) << i;
}

TEST(MonitorProfile, ScalesChromaticitiesToD50) {
    // The primaries of ROMM RGB, whose white is D50, against its published matrix.
    const Tags tags =
        tagsOfMonitor(monitorOf({0.7347, 0.2653, 0, 0.1596, 0.8404, 0, 0.0366, 0.0001, 0.9633}));
    expectXyzNear(tags.at(IC_TAG_RED_COLORANT), {0.7977, 0.2880, 0});
    expectXyzNear(tags.at(IC_TAG_GREEN_COLORANT), {0.1352, 0.7119, 0});
    expectXyzNear(tags.at(IC_TAG_BLUE_COLORANT), {0.0313, 0.0001, 0.8249});
    expectXyzNear(tags.at(IC_TAG_WHITE_POINT), kD50);
    // A curve of one entry holds a gamma in units of 1/256: 2.2 gives 563.2, stored as 563, and
    // 1.8 gives 460.8, stored as 461. The last halfword pads the tag to 16 bytes.
    EXPECT_EQ(tags.at(IC_TAG_RED_TRC), Bytes(Writer("curv").u32(1).u16(563).u16(0)));
    EXPECT_EQ(tags.at(IC_TAG_BLUE_TRC), Bytes(Writer("curv").u32(1).u16(461).u16(0)));
}

TEST(MonitorProfile, TakesOtherTriplesAsColorantsAndSurvivesEqualOnes) {
    // The third triple adds up to 1.02 rather than 1, so the values are stored as they are and the
    // white point is their sum: 0.5 + 0.25 - 0.125 is 0.625.
    const Tags tags = tagsOfMonitor(monitorOf({0.5, 0.25, 0.25, 0.25, 0.5, 0.25, -0.125, 0.25, 0.895}));
    expectXyzNear(tags.at(IC_TAG_BLUE_COLORANT), {-0.125, 0.25, 0.895});
    expectXyzNear(tags.at(IC_TAG_WHITE_POINT), {0.625, 1, 1.395});
    // Three equal primaries span no colour space, so there is no matrix to invert, yet a profile
    // with all nine tags must come out.
    EXPECT_EQ(tagsOfMonitor(monitorOf({1, 0, 0, 1, 0, 0, 1, 0, 0})).size(), 9U);
}

TEST(MonitorProfile, OpensTheFileThatItNames) {
    const Path path = publicProfile("ghostscript/srgb.icc");
    MonitorColorSpace monitor{};
    // The copy adds no terminator; it comes from the zeroed structure.
    path.native().copy(monitor.fileName, sizeof monitor.fileName);
    EXPECT_EQ(tagsOfMonitor(monitor), tagsInFile(readFile(path)));
}

TEST(TagBuilders, RoundAndPad) {
    TestContext context;
    // The size is taken by reference because arguments are evaluated in no fixed order: a copy
    // could be made before the builder in the other argument has set it.
    const auto take = [&](uint8_t* tag, const uint32_t& size) {
        const Bytes bytes(tag, tag + size);
        context.free(tag);
        return bytes;
    };
    uint32_t size = 0;
    const float values[] = {0.4908F, -1, 1e30F};
    const uint16_t entries[] = {1, 2};
    // The scale is 65535: 0.4908 gives 32164.58, which rounds up, and -1 gives -65535. A value too
    // large for the field stops at the highest one.
    EXPECT_EQ(take(MakeAnXYZ(context, values, 1, &size), size),
              BothOrders("XYZ ").words({32165, uint32_t(-65535), INT32_MAX}).host);
    EXPECT_EQ(take(MakeACurve(context, entries, 2, &size), size),
              BothOrders("curv").words({2}).halves({1, 2, 0}).host);
    EXPECT_EQ(take(MakeACurve(context, nullptr, 0, &size), size), BothOrders("curv").words({0, 0}).host);
}

TEST(Template, OfADisplayIsACompleteProfile) {
    const TestContext context;
    ProfileRecord* made = nullptr;
    EXPECT_EQ(MOX_CreateTemplateProfile(context, IC_CLASS_OUTPUT, IC_SPACE_RGB, &made),
              MOX_ERR_NOT_SUPPORTED);
    EXPECT_EQ(MOX_CreateTemplateProfile(context, IC_CLASS_DISPLAY, IC_SPACE_GRAY, &made),
              MOX_ERR_NOT_SUPPORTED);
    ASSERT_EQ(MOX_CreateTemplateProfile(context, IC_CLASS_DISPLAY, IC_SPACE_RGB, &made), MOX_OK);
    const Opened profile(context, pointerDescriptor(MOX_PROFILE_HANDLE, made), MOX_OPEN_READ_WRITE);
    EXPECT_EQ(MOX_ValidateProfile(context, profile), MOX_OK);

    const Bytes file = profile.saved();
    Writer header;
    // Bytes 24 to 35 hold the time of creation, which no test can know beforehand, so they are
    // taken from the file itself. The 128 bytes of the header are followed by the number of tags,
    // 9.
    header.u32(file.size()).text("MXCM").u32(0x02100000).text("mntrRGB XYZ ").append({&file[24], &file[36]});
    header.text("acspMSFT").u32(0).text("ZORV").zeros(16).u32(0xF6D6).u32(0x10000).u32(0xD32D).text("ZORV");
    EXPECT_EQ(Bytes(&file[0], &file[132]), Bytes(header.zeros(44).u32(9)));

    const Tags tags = tagsInFile(file);
    expectXyzNear(tags.at(IC_TAG_GREEN_COLORANT), {0.3494, 0.6886, 0.0969});
    expectXyzNear(tags.at(IC_TAG_WHITE_POINT), {0.95, 1, 1.09});
    const std::string notice = reinterpret_cast<const char*>(&tags.at(IC_TAG_COPYRIGHT)[8]);
    EXPECT_EQ(notice.size(), 86U);
    // The upper half of the word at byte 24 is the year, and the notice must show the same one:
    // 0x07D00001 gives 2000.
    EXPECT_EQ(notice.substr(14, 4), std::to_string(readWord(file, 24) >> 16));
}

}  // namespace
}  // namespace zoepcm::test

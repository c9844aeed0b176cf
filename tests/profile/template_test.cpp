#include <zoepcm/lowlevel/tag_builders.h>
#include <zoepcm/named_colors.h>
#include <zoepcm/private_tags.h>
#include <zoepcm/profile_search.h>

#include <cmath>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

MonitorColorSpace monitorOf(const Values& primaries) {
    MonitorColorSpace monitor{{}, {}, {0x00023333, 0x00010000, 0x0001CCCD}, ""};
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
    EXPECT_EQ(tags.at(IC_TAG_RED_TRC), Bytes(Writer("curv").u32(1).u16(563).u16(0)));
    EXPECT_EQ(tags.at(IC_TAG_BLUE_TRC), Bytes(Writer("curv").u32(1).u16(461).u16(0)));
}

TEST(MonitorProfile, TakesOtherTriplesAsColorantsAndSurvivesEqualOnes) {
    const Tags tags = tagsOfMonitor(monitorOf({0.5, 0.25, 0.25, 0.25, 0.5, 0.25, -0.125, 0.25, 0.895}));
    expectXyzNear(tags.at(IC_TAG_BLUE_COLORANT), {-0.125, 0.25, 0.895});
    expectXyzNear(tags.at(IC_TAG_WHITE_POINT), {0.625, 1, 1.395});
    EXPECT_EQ(tagsOfMonitor(monitorOf({1, 0, 0, 1, 0, 0, 1, 0, 0})).size(), 9U);
}

TEST(MonitorProfile, OpensTheFileThatItNames) {
    const Path path = publicProfile("ghostscript/srgb.icc");
    MonitorColorSpace monitor{};
    path.native().copy(monitor.fileName, sizeof monitor.fileName);
    EXPECT_EQ(tagsOfMonitor(monitor), tagsInFile(readFile(path)));
}

TEST(TagBuilders, RoundAndPad) {
    TestContext context;
    const auto take = [&](uint8_t* tag, const uint32_t& size) {
        const Bytes bytes(tag, tag + size);
        context.free(tag);
        return bytes;
    };
    uint32_t size = 0;
    const float values[] = {0.4908F, -1, 1e30F};
    const uint16_t entries[] = {1, 2};
    EXPECT_EQ(take(MakeAnXYZ(context, values, 1, &size), size),
              BothOrders("XYZ ").words({32165, uint32_t(-65535), INT32_MAX}).host);
    EXPECT_EQ(take(MakeACurve(context, entries, 2, &size), size),
              BothOrders("curv").words({2}).halves({1, 2, 0}).host);
    EXPECT_EQ(take(MakeACurve(context, nullptr, 0, &size), size), BothOrders("curv").words({0, 0}).host);
}

class ProcessWide : public testing::Test {
protected:
    void SetUp() override {
        const uint32_t version = MOX_ENGINE_VERSION;
        ASSERT_EQ(MOXCreateTemplateProfile(IC_CLASS_DISPLAY, IC_SPACE_RGB, &profile), MOX_ERR_NO_CONTEXT);
        ASSERT_EQ(MOXGetSystemProfileDescriptor(nullptr), MOX_ERR_NOT_SUPPORTED);
        ASSERT_EQ(MOXInitialize(&version), MOX_OK);
    }

    void TearDown() override {
        EXPECT_EQ(MOXCloseProfile(profile), MOX_OK);
        MOXTerminate();
    }

    Bytes saved() {
        EXPECT_EQ(MOXSaveProfileAs(profile, &target), MOX_OK);
        return readFile(target.location);
    }

    ProfileRecord* profile = nullptr;
    TemporaryFolder folder;
    ProfileDescriptor target = fileDescriptor(folder / "profile.icc");
};

TEST_F(ProcessWide, DisplayTemplateIsACompleteProfile) {
    EXPECT_EQ(MOXCreateTemplateProfile(IC_CLASS_OUTPUT, IC_SPACE_RGB, &profile), MOX_ERR_NOT_SUPPORTED);
    EXPECT_EQ(MOXCreateTemplateProfile(IC_CLASS_DISPLAY, IC_SPACE_GRAY, &profile), MOX_ERR_NOT_SUPPORTED);
    ASSERT_EQ(MOXCreateTemplateProfile(IC_CLASS_DISPLAY, IC_SPACE_RGB, &profile), MOX_OK);
    EXPECT_EQ(MOXValidateProfile(profile), MOX_OK);

    const Bytes file = saved();
    Writer header;
    header.u32(file.size()).text("MXCM").u32(0x02100000).text("mntrRGB XYZ ").append({&file[24], &file[36]});
    header.text("acspMSFT").u32(0).text("ZORV").zeros(16).u32(0xF6D6).u32(0x10000).u32(0xD32D).text("ZORV");
    EXPECT_EQ(Bytes(&file[0], &file[132]), Bytes(header.zeros(44).u32(9)));

    const Tags tags = tagsInFile(file);
    expectXyzNear(tags.at(IC_TAG_GREEN_COLORANT), {0.3494, 0.6886, 0.0969});
    expectXyzNear(tags.at(IC_TAG_WHITE_POINT), {0.95, 1, 1.09});
    const std::string notice = reinterpret_cast<const char*>(&tags.at(IC_TAG_COPYRIGHT)[8]);
    EXPECT_EQ(notice.size(), 86U);
    EXPECT_EQ(notice.substr(14, 4), std::to_string(readWord(file, 24) >> 16));
}

TEST_F(ProcessWide, LinkTemplateIsEditedSavedAndFoundAgain) {
    ASSERT_EQ(MOXCreateTemplateProfile(IC_CLASS_LINK, IC_SPACE_CMYK, &profile), MOX_OK);
    const Bytes operation = BothOrders().words({7, 0, 4, 0, 1}).host;
    ASSERT_EQ(MOXSetPrivateSequence(profile, 0x33, 1, IC_SPACE_RGB, operation.data(), 20), MOX_OK);
    ASSERT_EQ(MOXSetProfileTagReference(profile, IC_TAG_DESCRIPTION, IC_TAG_MODEL_DESCRIPTION), MOX_OK);
    ASSERT_EQ(MOXRemoveProfileTag(profile, IC_TAG_DESCRIPTION), MOX_OK);
    EXPECT_EQ(tagsInFile(saved()).size(), 3U);
    MOXCloseProfile(profile);

    ProfileEnumerator* list = nullptr;
    ProfileDescriptor found{};
    uint32_t first = 1, code = 0;
    ASSERT_EQ(MOXGetProfileEnumerator(&list, (folder / "").c_str()), MOX_OK);
    EXPECT_EQ(MOXGetProfileDescriptor(list, &first, &found), MOX_OK);
    MOXDisposeProfileEnumerator(list);
    ASSERT_EQ(MOXOpenProfile(&found, &profile, MOX_OPEN_READ), MOX_OK);

    EXPECT_EQ(fetch([&](void* buffer, uint32_t* size) {
                  return MOXGetTagText(profile, IC_TAG_MODEL_DESCRIPTION, MOX_TEXT_ASCII, size, &code,
                                       buffer);
              }),
              BothOrders().text("Linked Profiles created by Mirelkast").zeros(1).host);
    EXPECT_EQ(fetch([&](void* buffer, uint32_t* size) {
                  return MOXGetOperationParms(profile, 0x33, 0, buffer, size);
              }),
              BothOrders().words({1}).host);
    EXPECT_EQ(MOXDeleteProfile(&found), MOX_OK);
    EXPECT_TRUE(is_empty(folder.path()));
}

TEST_F(ProcessWide, NamedColorsAndTheMonitorProfileAreServed) {
    ProfileDescriptor descriptor = fileDescriptor(publicProfile("colord/Crayons.icc"));
    ASSERT_EQ(MOXOpenProfile(&descriptor, &profile, MOX_OPEN_READ), MOX_OK);
    const ColorName name = "White";
    uint32_t index = 0;
    EXPECT_EQ(MOXConvertColorNameToIndex(profile, &name, &index, 1), MOX_OK);
    EXPECT_EQ(index, 1U);
    MOXCloseProfile(profile);

    const MonitorColorSpace monitor = monitorOf(kSrgbMatrix);
    descriptor = pointerDescriptor(MOX_PROFILE_MONITOR, &monitor);
    ASSERT_EQ(MOXOpenProfile(&descriptor, &profile, MOX_OPEN_READ), MOX_OK);
    EXPECT_EQ(tagsInFile(saved()), tagsOfMonitor(monitor));
}

}  // namespace
}  // namespace zoepcm::test

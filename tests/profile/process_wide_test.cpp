// Every profile call in its process-wide form. Neighbouring arguments of one type get different values, so a
// twin that passed them on in the wrong order would show.
#include <zoepcm/named_colors.h>
#include <zoepcm/private_tags.h>
#include <zoepcm/profile_search.h>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

// Each test runs between MOXInitialize and MOXTerminate and has to leave an open profile in the
// profile member, because TearDown expects closing it to succeed. A test that closes its profile
// early must open another one into the same member.
class ProcessWide : public testing::Test {
protected:
    void SetUp() override {
        const uint32_t version = MOX_ENGINE_VERSION;
        ASSERT_EQ(MOXInitialize(&version), MOX_OK);
    }

    void TearDown() override {
        // The profile is closed first, while the process-wide context that it was opened in still
        // exists.
        EXPECT_EQ(MOXCloseProfile(profile), MOX_OK);
        MOXTerminate();
    }

    // The profile is backed by the file at target, so MOXSaveProfile writes back to the place that
    // readFile looks at.
    EngineError open(const ProfileBuilder& builder) {
        writeFile(target.location, builder.build());
        return MOXOpenProfile(&target, &profile, MOX_OPEN_READ_WRITE);
    }

    // Saves over target, which also leaves a file in the folder. Two tests rely on that when they
    // search the folder afterwards.
    Bytes saved() {
        EXPECT_EQ(MOXSaveProfileAs(profile, &target), MOX_OK);
        return readFile(target.location);
    }

    // The bytes from a getter that takes the profile, `keys`, a buffer and a size.
    Bytes get(auto getter, auto... keys) {
        // The keys go between the profile and the buffer in the order given, so get(getter, 5, 1)
        // calls getter(profile, 5, 1, buffer, size).
        return fetch([&](void* buffer, uint32_t* size) { return getter(profile, keys..., buffer, size); });
    }

    ProfileRecord* profile = nullptr;
    TemporaryFolder folder;
    ProfileDescriptor target = fileDescriptor(folder / "profile.icc");
};

// This is a plain TEST without the fixture, so no context has been set up when the calls are made.
TEST(ProcessWideWithoutContext, RefusesAllButTheSystemProfileCalls) {
    ProfileRecord* profile = nullptr;
    EXPECT_EQ(MOXCreateTemplateProfile(IC_CLASS_DISPLAY, IC_SPACE_RGB, &profile), MOX_ERR_NO_CONTEXT);
    // The missing context is reported before the null pointer is looked at. The same call with a
    // context gives MOX_ERR_PARAMETER in a later test.
    EXPECT_EQ(MOXGetGenericMonitorProfileDescriptor(nullptr), MOX_ERR_NO_CONTEXT);
    // These three give the same answer with no context at all, so they must not ask for one first.
    for (const auto call :
         {MOXGetSystemProfileDescriptor, MOXSetSystemProfileDescriptor, MOXDisposeSystemProfileDescriptor}) {
        EXPECT_EQ(call(nullptr), MOX_ERR_NOT_SUPPORTED);
    }
}

TEST_F(ProcessWide, HeaderAndTagsAreEditedAndSaved) {
    ASSERT_EQ(open(matrixProfile()), MOX_OK);
    ProfileInfo header{};
    ASSERT_EQ(MOXGetProfileInfo(profile, &header), MOX_OK);
    header.model = signature("modl");
    EXPECT_EQ(MOXSetProfileInfo(profile, &header), MOX_OK);

    const ICSignature note = signature("note");
    EXPECT_EQ(MOXSetProfileTag(profile, "aaaabbbb", note, 8), MOX_OK);
    // Three bytes at offset 7 of an 8-byte tag overwrite the last one and extend the tag by two,
    // giving "aaaabbbxyz". Offset and size differ, so exchanging them would change the result.
    EXPECT_EQ(MOXSetPartialProfileTag(profile, "xyz", note, 7, 3), MOX_OK);
    // One byte more than is read, and zeroed, so that the three bytes form a string. Offsets 6 to
    // 8 of the tag hold "bxy".
    char part[4] = {};
    uint32_t partSize = 3, size = 0, index = 0;
    EXPECT_EQ(MOXGetPartialProfileTag(profile, part, note, 6, &partSize), MOX_OK);
    EXPECT_EQ(MOXGetProfileTag(profile, nullptr, note, &size), MOX_OK);
    EXPECT_EQ(MOXGetIndexProfileTag(profile, &index, &note), MOX_OK);
    EXPECT_EQ(std::tuple(std::string(part), size, index), std::tuple("bxy", 10U, 9U));

    EXPECT_EQ(MOXValidateProfile(profile), MOX_OK);
    // The profile was opened from target, so the plain save has to bring the new model into that
    // file.
    EXPECT_EQ(MOXSaveProfile(profile), MOX_OK);
    EXPECT_EQ(readWord(readFile(target.location), offsetof(ProfileHeader, model)), header.model);
}

TEST_F(ProcessWide, PrivateTagsAreSetAndRead) {
    ASSERT_EQ(open(matrixProfile()), MOX_OK);
    const Bytes info = BothOrders().words({1, 0x02000000}).host, table(16, 1), data(3, 2);
    // Two operations of 20 bytes, with types 7 and 9 and one parameter word each, 11 and 12. The
    // values differ so that the wrong operation or the wrong word would be noticed.
    const Bytes operations = BothOrders().words({7, 0, 4, 0, 11, 9, 0, 4, 0, 12}).host;
    EXPECT_EQ(MOXSetPrivateInfo(profile, info.data(), info.size()), MOX_OK);
    EXPECT_EQ(MOXSetPITable(profile, 5, table.data(), table.size()), MOX_OK);
    EXPECT_EQ(MOXSetPrivateData(profile, 5, data.data(), data.size()), MOX_OK);
    EXPECT_EQ(MOXSetPrivateSequence(profile, 5, 2, IC_SPACE_LAB, operations.data(), 40), MOX_OK);

    EXPECT_EQ(get(MOXGetPrivateInfo), info);
    EXPECT_EQ(get(MOXGetPITable, 5), table);
    EXPECT_EQ(get(MOXGetPrivateData, 5), data);
    // Sequence 5, operation 1. With the two exchanged the call would ask for sequence 1, which
    // does not exist here.
    EXPECT_EQ(get(MOXGetOperationParms, 5, 1), BothOrders().words({12}).host);

    PrivateSequenceInfo sequence{};
    OperationInfo operation{};
    Bytes copy(100);
    uint32_t offset = 0, size = copy.size(), space = 0;
    EXPECT_EQ(MOXGetPrivateSequenceInfo(profile, 5, &sequence), MOX_OK);
    EXPECT_EQ(MOXGetOperationInfo(profile, 5, 1, &operation, &offset), MOX_OK);
    EXPECT_EQ(MOXGetPrivateSequence(profile, 5, copy.data(), &size, &space), MOX_OK);
    // The second operation starts at 60: a tag head of 16 bytes, one directory entry of 24 and a
    // first operation of 20.
    EXPECT_EQ(std::tuple(sequence.operationCount, operation.type, offset), std::tuple(2U, 9U, 60U));
    EXPECT_EQ(std::tuple(size, space), std::tuple(40U, IC_SPACE_LAB));
}

TEST_F(ProcessWide, NamedColorsAreLookedUp) {
    ASSERT_EQ(open(palette("RGB ", 3)), MOX_OK);
    NamedProfileInfo info{};
    ColorName name = "";
    uint32_t index = 1;
    EXPECT_EQ(MOXGetNamedProfileInfo(profile, &info), MOX_OK);
    EXPECT_EQ(MOXConvertIndexToColorName(profile, &index, &name, 1), MOX_OK);
    // Cleared so that the 1 expected below has to come from the lookup by name and cannot be left
    // over from above.
    index = 0;
    EXPECT_EQ(MOXConvertColorNameToIndex(profile, &name, &index, 1), MOX_OK);
    EXPECT_EQ(std::tuple(info.deviceChannels, std::string(name), index), std::tuple(3U, "one", 1U));

    // Row 0 is filled by index and row 1 by name, so both ways to the same colour can be compared.
    // The Ext calls take ten values for a colour where the others take four.
    uint16_t lab[2][4] = {}, rgb[2][4] = {}, wideLab[2][10] = {}, wideRgb[2][10] = {};
    EXPECT_EQ(MOXGetIndexNamedColorValue(profile, &index, &lab[0], &rgb[0], 1), MOX_OK);
    EXPECT_EQ(MOXGetNamedColorValue(profile, &name, &lab[1], &rgb[1], 1), MOX_OK);
    EXPECT_EQ(MOXGetIndexNamedColorValueExt(profile, &index, &wideLab[0], &wideRgb[0], 1), MOX_OK);
    EXPECT_EQ(MOXGetNamedColorValueExt(profile, &name, &wideLab[1], &wideRgb[1], 1), MOX_OK);
    for (int i = 0; i < 2; ++i) {
        // The first Lab value is 1 and the first device value is 4, so exchanged output pointers
        // would show.
        EXPECT_EQ(std::tuple(lab[i][0], rgb[i][0], wideLab[i][0], wideRgb[i][0]), std::tuple(1, 4, 1, 4));
    }
}

TEST_F(ProcessWide, MonitorProfileIsBuiltAndSearchedFor) {
    const MonitorColorSpace monitor{{}, {{1 << 29}}, {0x00020000}, ""};
    ProfileDescriptor descriptor = pointerDescriptor(MOX_PROFILE_MONITOR, &monitor);
    ASSERT_EQ(MOXOpenProfile(&descriptor, &profile, MOX_OPEN_READ), MOX_OK);
    // The same descriptor is opened once process-wide and once in a context of its own, and both
    // must give equal tags. The temporary context outlives the temporary profile, as temporaries
    // are destroyed in reverse order. This has to come before the search, which overwrites
    // descriptor, and saved() writes the file that the search finds.
    EXPECT_EQ(tagsInFile(saved()), tagsInFile(Opened(TestContext(), descriptor, MOX_OPEN_READ).saved()));

    ProfileEnumerator* list = nullptr;
    const ProfileSearchSpec wanted{1, signature("MXCM"), IC_CLASS_DISPLAY, signature("ZORV"), 0, {}};
    uint32_t first = 1;
    ASSERT_EQ(MOXGetProfileEnumerator(&list, (folder / "").c_str()), MOX_OK);
    EXPECT_EQ(MOXGetProfileSpecificDescriptor(list, &first, &wanted, &descriptor), MOX_OK);
    EXPECT_STREQ(descriptor.location, target.location);
    MOXDisposeProfileEnumerator(list);

    // The location array now serves as a plain buffer for the path, and its own size is passed as
    // the limit.
    EXPECT_EQ(MOXGetSysProfilePath(descriptor.location, sizeof descriptor.location), MOX_OK);
    EXPECT_STREQ(descriptor.location, "/usr/local/zorvik/lib/profiles/");
    EXPECT_EQ(MOXGetGenericMonitorProfileDescriptor(nullptr), MOX_ERR_PARAMETER);
}

TEST_F(ProcessWide, LinkTemplateIsEditedSavedAndFoundAgain) {
    ASSERT_EQ(MOXCreateTemplateProfile(IC_CLASS_LINK, IC_SPACE_CMYK, &profile), MOX_OK);
    const Bytes operation = BothOrders().words({7, 0, 4, 0, 1}).host;
    ASSERT_EQ(MOXSetPrivateSequence(profile, 0x33, 1, IC_SPACE_RGB, operation.data(), 20), MOX_OK);
    // The model description is made to refer to the data of the description, which is then
    // removed. The data must outlive the tag it came from, and the text read further down proves
    // that it does.
    ASSERT_EQ(MOXSetProfileTagReference(profile, IC_TAG_DESCRIPTION, IC_TAG_MODEL_DESCRIPTION), MOX_OK);
    ASSERT_EQ(MOXRemoveProfileTag(profile, IC_TAG_DESCRIPTION), MOX_OK);
    EXPECT_EQ(tagsInFile(saved()).size(), 3U);
    // Closed here so that the profile is read again from the saved file. MOXOpenProfile below
    // fills the same member, which TearDown then closes.
    MOXCloseProfile(profile);

    ProfileEnumerator* list = nullptr;
    ProfileDescriptor found{};
    uint32_t first = 1, code = 0;
    ASSERT_EQ(MOXGetProfileEnumerator(&list, (folder / "").c_str()), MOX_OK);
    EXPECT_EQ(MOXGetProfileDescriptor(list, &first, &found), MOX_OK);
    MOXDisposeProfileEnumerator(list);
    ASSERT_EQ(MOXOpenProfile(&found, &profile, MOX_OPEN_READ), MOX_OK);

    // The helper get does not suit MOXGetTagText, which takes the size and the code before the
    // buffer.
    EXPECT_EQ(fetch([&](void* buffer, uint32_t* size) {
                  return MOXGetTagText(profile, IC_TAG_MODEL_DESCRIPTION, MOX_TEXT_ASCII, size, &code,
                                       buffer);
              }),
              BothOrders().text("Linked Profiles created by Mirelkast").zeros(1).host);
    EXPECT_EQ(get(MOXGetOperationParms, 0x33, 0), BothOrders().words({1}).host);
    // The file goes while the profile read from it is still open, and TearDown still expects the
    // close to succeed.
    EXPECT_EQ(MOXDeleteProfile(&found), MOX_OK);
    EXPECT_TRUE(is_empty(folder.path()));
}

}  // namespace
}  // namespace zoepcm::test

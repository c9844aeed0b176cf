/*
 * Opens profiles from descriptors, files, memory and handles, and checks which are refused and how
 * the accepted ones are laid out. Most inputs are a valid profile with single words overwritten,
 * or a file spelled out by hand where offsets matter. The fixture's open() runs one input through
 * several ways of opening and expects one answer. Later tests look at the loaded directory, at
 * saved bytes and at the header as clients of different versions see it.
 */
#include <zoepcm/private_tags.h>

#include <cstring>

#include "tests/profile/opened.h"
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

// A 128-byte header and a 4-byte tag count come first. Entries of 12 bytes follow: the name at 0,
// the offset at 4 and the size at 8.
constexpr size_t kFirstEntry = 132;

class Opening : public testing::Test {
protected:
    // The answer must be the same from a file and from memory, in both modes.
    EngineError open(const Bytes& file) {
        writeFile(path, file);
        const EngineError error = Opened(context, fileDescriptor(path), MOX_OPEN_READ).error();
        EXPECT_EQ(Opened(context, fileDescriptor(path), MOX_OPEN_READ_WRITE).error(), error);
        // Goes through memory only when the first word gives the true length. The size test comes
        // first because that word needs four bytes.
        if (file.size() >= 4 && readWord(file, 0) == file.size()) {
            for (const uint32_t mode : kReadingModes) EXPECT_EQ(Opened(context, file, mode).error(), error);
        }
        return error;
    }

    TestContext context;
    TemporaryFolder folder;
    Path path = folder / "profile.icc";
    Bytes valid = matrixProfile().build();
};

TEST_F(Opening, RefusesDescriptorsThatItCannotUse) {
    ProfileDescriptor newer = memoryDescriptor(valid);
    ++newer.version;
    // The last row counts on path not having been written yet, so nothing in this test may call
    // open() before it.
    const struct {
        ProfileDescriptor descriptor;
        uint32_t mode;
        EngineError error;
    } cases[] = {
        {memoryDescriptor(valid), 0, MOX_ERR_OPEN_MODE},
        {memoryDescriptor(valid), 4, MOX_ERR_OPEN_MODE},
        {newer, MOX_OPEN_READ, MOX_ERR_DESCRIPTOR_VERSION},
        {pointerDescriptor(2, valid.data()), MOX_OPEN_READ, MOX_ERR_NO_PROFILE},
        {pointerDescriptor(7, valid.data()), MOX_OPEN_CREATE, MOX_ERR_NO_PROFILE},
        {pointerDescriptor(MOX_PROFILE_MEMORY, nullptr), MOX_OPEN_CREATE, MOX_ERR_MISSING_ARGUMENT},
        {pointerDescriptor(MOX_PROFILE_BLOCK, nullptr), MOX_OPEN_READ, MOX_ERR_INVALID_PROFILE},
        {pointerDescriptor(MOX_PROFILE_MONITOR, nullptr), MOX_OPEN_READ, MOX_ERR_MISSING_ARGUMENT},
        {pointerDescriptor(MOX_PROFILE_HANDLE, nullptr), MOX_OPEN_READ, MOX_ERR_MISSING_ARGUMENT},
        {fileDescriptor(path), MOX_OPEN_READ, MOX_ERR_FILE},
    };
    for (const auto& [descriptor, mode, error] : cases)
        EXPECT_EQ(Opened(context, descriptor, mode).error(), error);
    EXPECT_EQ(Opened(nullptr, valid, MOX_OPEN_READ).error(), MOX_ERR_NO_CONTEXT);
}

TEST_F(Opening, RefusesEveryCutOfAProfile) {
    // Takes the last directory entry to be the last in the data too. With nine tags it would start
    // at 132 + 12 * 8 = 228.
    const size_t lastEntry = kFirstEntry + 12 * (readWord(valid, 128) - 1);
    const size_t end = readWord(valid, lastEntry + 4) + readWord(valid, lastEntry + 8);
    // Stops at the end of the last tag's own bytes, so the final size also shows that padding
    // behind that tag may be missing.
    for (size_t size = 0; size <= end; ++size) {
        Bytes cut(valid.begin(), valid.begin() + size);
        // Makes the size word agree with the cut, so the refusal has to come from what is missing
        // and not from a wrong length.
        if (size >= 4) writeWord(cut, 0, size);
        ASSERT_EQ(open(cut), size < end ? MOX_ERR_INVALID_PROFILE : MOX_OK) << size << " bytes";
    }
}

TEST_F(Opening, RefusesAHeadThatContradictsTheLength) {
    // The count 0x15555556 is 357,913,942; times 12 that is 4,294,967,304, or 8 more than 32 bits
    // hold. An offset of 131 is one byte short of the first entry.
    const std::pair<size_t, uint32_t> damages[] = {
        {8, 0x100},                     // the early header
        {8, 0x03000000},                // an unknown version
        {128, 0x15555556},              // a directory whose size wraps to 8
        {kFirstEntry + 4, 131},         // a tag inside the header
        {kFirstEntry + 4, 0xFFFFFFF0},  // offset + size wraps
        {kFirstEntry + 8, 0xFFFFFFF0},
    };
    for (const auto& [offset, value] : damages) {
        // Starts from a fresh copy, so the damages do not add up. The size word stays right, which
        // lets open() try memory as well.
        Bytes file = valid;
        writeWord(file, offset, value);
        EXPECT_EQ(open(file), MOX_ERR_INVALID_PROFILE) << offset << ": " << value;
    }
}

TEST_F(Opening, RefusesPrivateInformationThatItCannotRead) {
    const auto with = [&](const Bytes& tag) { return open(matrixProfile().tag("qxmI", tag).build()); };
    EXPECT_EQ(with(privateInfoTag(MOX_ENGINE_VERSION)), MOX_OK);
    EXPECT_EQ(with(privateInfoTag(MOX_ENGINE_VERSION, {{0, MOX_ENGINE_VERSION + 1}})),
              MOX_ERR_FORMAT_VERSION);
    EXPECT_EQ(with(privateInfoTag(MOX_ENGINE_VERSION, {{1, MOX_ENGINE_VERSION + 1}})),
              MOX_ERR_FORMAT_VERSION);
    EXPECT_EQ(with(Writer("qxmI").u32(5).u32(0)), MOX_ERR_PRIVATE_LENGTH);
    EXPECT_EQ(with(Writer("qxmI")), MOX_ERR_PRIVATE_LENGTH);
}

TEST_F(Opening, GivesOverlappingTagsTheirOwnBytes) {
    // Used twice inside the outer tag, so that a range starting within that tag can itself be a
    // tag.
    const Bytes inner = xyzTag({0.1, 0.2, 0.3});
    Bytes file = ProfileBuilder("mntr", "RGB ", "XYZ ")
                     .tag("desc", Writer("ui16").append(inner).append(inner))
                     .tag("none", {})
                     .build();
    const uint32_t outer = readWord(file, kFirstEntry + 4);
    writeWord(file, kFirstEntry + 12 + 4, outer);  // its start
    writeWord(file, kFirstEntry + 12 + 8, 13);
    // Eight bytes in, past the type header of the outer tag, is where the first inner tag starts.
    writeWord(file, kFirstEntry + 24 + 4, outer + 8);  // its middle
    // Must be read before the next line: tagsInFile would turn an offset of 0xFFFFFFFF into an
    // iterator outside the file.
    const Tags stored = tagsInFile(file);
    writeWord(file, kFirstEntry + 36 + 4, 0xFFFFFFFF);  // an empty tag may be anywhere

    const Opened profile(context, file, MOX_OPEN_READ_WRITE);
    EXPECT_EQ(profile.tags(), Opened(context, file, MOX_OPEN_READ).tags());
    // Saving must write out the bytes that each name stood for, even where the ranges were shared.
    EXPECT_EQ(tagsInFile(profile.saved()), stored);
}

TEST_F(Opening, LoadsAHugeDirectoryQuicklyButNotOneThatMultipliesItsData) {
    constexpr uint32_t kCount = 50000;
    // Per tag, the file holds a 12-byte entry and 4 bytes of data, which gives the 16. A tag size
    // above 4 makes neighbours overlap, so the sum of the sizes can far exceed the file.
    const auto build = [&](uint32_t tagSize) {
        Writer file;
        file.u32(132 + 16 * kCount + tagSize).append({&valid[4], &valid[128]}).u32(kCount);
        // The offsets run backwards: tag 0 starts at the closing zeros, and each later one 4 bytes
        // before its predecessor.
        for (uint32_t i = 0; i < kCount; ++i) file.u32(i).u32(132 + 16 * kCount - 4 * i).u32(tagSize);
        for (uint32_t i = 0; i < kCount; ++i) file.u32(i);
        return Bytes(file.zeros(tagSize));
    };
    EXPECT_TRUE(tagsInFile(Opened(context, build(7), MOX_OPEN_READ_WRITE).saved()) == tagsInFile(build(7)));
    // The file has about 830,000 bytes, but 50,000 separate copies of 30,000 bytes would take 1.5
    // billion.
    EXPECT_EQ(Opened(context, build(30000), MOX_OPEN_READ_WRITE).error(), MOX_ERR_INVALID_PROFILE);
}

TEST_F(Opening, SortsAndPadsOnlyAFileWithATagOfOddSize) {
    // 12 is a multiple of four and needs no padding; 13 does.
    for (const size_t size : {12, 13}) {
        Bytes file = ProfileBuilder("mntr", "RGB ", "XYZ ")
                         .tag("desc", Bytes(size, 1))
                         .tag("cprt", Bytes(8, 2))
                         .build();
        // Exchanges the first and third entries to put the directory out of order.
        std::swap_ranges(&file[kFirstEntry], &file[kFirstEntry + 12], &file[kFirstEntry + 24]);
        writeFile(path, file);
        const Opened profile(context, fileDescriptor(path), MOX_OPEN_READ_WRITE);
        // With 13 bytes the directory is sorted, and the entry moved to third place leads again;
        // with 12 it stays as it was found.
        EXPECT_EQ(profile.directory().front(), readWord(file, kFirstEntry + (size == 13 ? 24 : 0)));
        EXPECT_EQ(profile.tag("desc").size(), size == 13 ? 16U : 12U);
        // The same bytes opened from memory keep their size, even 13.
        EXPECT_EQ(Opened(context, file, MOX_OPEN_READ_WRITE).tag("desc").size(), size);
    }
}

TEST_F(Opening, PacksTheTagsThatItPads) {
    Writer file;
    // The head takes 132 + 2 * 12 = 156 bytes, and 44 dashes fill it up to 200. The entries are
    // out of order and leave gaps between their data.
    file.u32(200).append({&valid[4], &valid[128]}).u32(2);
    file.text("last").u32(192).u32(8).text("frst").u32(160).u32(5);
    writeFile(path, file.text(std::string(44, '-')));

    const Opened profile(context, fileDescriptor(path), MOX_OPEN_READ_WRITE);
    // Offsets count within the loaded data here, not within the file. Five bytes padded to eight
    // run from 4 to 12, where the next tag follows without the old gap.
    EXPECT_EQ(profile.entry("frst").offset, 4U);
    EXPECT_EQ(profile.entry("last").offset, 12U);
    EXPECT_EQ(profile.tag("frst"), Bytes(Writer().text("-----").zeros(3)));
}

TEST_F(Opening, StartsAMissingFileEmptyAndCanFillItAfterASave) {
    for (int visit = 0; visit < 2; ++visit) {
        const Opened profile(context, fileDescriptor(path), MOX_OPEN_READ_WRITE);
        // A new profile reports 148, but saved without tags it is just header and count, and the
        // second visit reads 132.
        EXPECT_EQ(profile.header().size, visit == 0 ? 148U : 132U);
        EXPECT_EQ(profile.header().version, 0x02100000U);
        // Sets a tag on the second visit only, to show that a file saved empty can still grow.
        EXPECT_EQ(visit == 0 ? MOX_OK : profile.set("note", bytesOf("text")), MOX_OK);
        EXPECT_EQ(MOX_SaveProfile(context, profile), MOX_OK);
    }
    EXPECT_EQ(readFile(path).size(), 132U + 12 + 4);
}

TEST_F(Opening, HandsAnOpenProfileBackAndNeverClosesIt) {
    const Opened profile(context, valid, MOX_OPEN_READ_WRITE);
    ProfileDescriptor handle = pointerDescriptor(MOX_PROFILE_HANDLE, static_cast<ProfileRecord*>(profile));
    // Kept as a bare pointer: an Opened would close the record in its destructor, and profile
    // closes it already.
    ProfileRecord* again = nullptr;
    EXPECT_EQ(MOX_OpenProfile(context, &handle, &again, MOX_OPEN_READ), MOX_OK);
    EXPECT_EQ(again, profile);

    const uint32_t newer[] = {0, MOX_ENGINE_VERSION + 1};
    ASSERT_EQ(MOX_SetPrivateInfo(context, profile, newer, sizeof newer), MOX_OK);
    EXPECT_EQ(CheckVersion(context, profile), MOX_ERR_FORMAT_VERSION);
    EXPECT_EQ(Opened(context, handle, MOX_OPEN_READ).error(), MOX_ERR_FORMAT_VERSION);
    // The refused second open must leave the first one usable. The 20 bytes are a type header of 8
    // and three numbers of 4.
    EXPECT_EQ(profile.tag("wtpt").size(), 20U);
}

TEST_F(Opening, CopiesAsMuchOfTheHeaderAsTheClientKnows) {
    // One old number of the pair is enough to shorten the copy. The first row differs from the
    // last in the descriptor's version, the second in the client's, and both get 80 bytes instead
    // of 128.
    const uint32_t cases[][3] = {{0x01000000, 0x02020000, 80},
                                 {0x02000000, 0x0105FFFF, 80},
                                 {0x01000001, 0x01060000, 84},
                                 {0x02000000, 0x02020000, 128}};
    for (const auto& [version, clientVersion, length] : cases) {
        ProfileDescriptor descriptor = memoryDescriptor(valid);
        descriptor.version = version;
        descriptor.clientVersion = clientVersion;
        const Opened profile(context, descriptor, MOX_OPEN_READ_WRITE);
        ProfileInfo info;
        // Marks the bytes that the call leaves alone. A length of 80 leaves 48 marks, provided
        // that no header byte is itself 0xEE.
        std::memset(&info, 0xEE, sizeof info);
        ASSERT_EQ(MOX_GetProfileInfo(context, profile, &info), MOX_OK);
        EXPECT_EQ(std::count(reinterpret_cast<uint8_t*>(&info), std::end(info.reserved), 0xEE),
                  128 - int(length));
        ASSERT_EQ(MOX_SetProfileInfo(context, profile, &info), MOX_OK);
        // Had the marked bytes been written back, they would show here. The comparison skips the
        // size word at the start.
        EXPECT_TRUE(std::equal(&valid[4], &valid[128], profile.saved().begin() + 4));
    }
}

TEST_F(Opening, PresentsOldHeaderLayoutsInTheCurrentOne) {
    const Bytes file = matrixProfile()
                           .headerWord(56, 0x00010203)
                           .headerWord(60, 0x04050607)
                           .tag("qxmI", privateInfoTag(0x01010000))
                           .build();
    for (const uint32_t mode : kReadingModes) {
        const ProfileInfo info = Opened(context, file, mode).header();
        // The file holds 0 to 7 in order; for this old version the first two bytes move to the
        // end.
        EXPECT_EQ(Bytes(info.attributes, info.attributes + 8), (Bytes{2, 3, 4, 5, 6, 7, 0, 1}));
    }

    const Opened profile(context, valid, MOX_OPEN_READ_WRITE);
    ProfileInfo early = profile.header();
    early.version = 0x100;
    ASSERT_EQ(MOX_SetProfileInfo(context, profile, &early), MOX_OK);
    // In the early layout the fields are read from other places: the class now shows what was
    // stored as data space, and the manufacturer what was stored as connection space.
    EXPECT_EQ(profile.header().profileClass, early.dataSpace);
    EXPECT_EQ(profile.header().manufacturer, early.connectionSpace);
    EXPECT_EQ(MOX_RemoveProfileTag(context, profile, IC_TAG_WHITE_POINT), MOX_ERR_FORMAT_VERSION);
}

}  // namespace
}  // namespace zoepcm::test

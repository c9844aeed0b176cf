/*
 * Exercises the reading and editing of tags in an open profile through the library's exported
 * calls. Most tests share a fixture that opens one sRGB profile for reading and writing, edit it,
 * and compare error codes, tags, header size or the saved bytes. The tests rely on three rules:
 * the access mode and the header version limit which calls work, tags may share their bytes, and a
 * refused edit changes nothing. The last test checks random edits against a plain map.
 */
#include <zoepcm/private_tags.h>

#include <random>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

class Editing : public testing::Test {
protected:
    EngineError setPart(std::string_view name, const void* data, uint32_t offset, uint32_t size) {
        return MOX_SetPartialProfileTag(context, profile, data, signature(name), offset, size);
    }

    // The order of the members matters: the profile is opened from the context and the file, so
    // both must be constructed before it and destroyed after it.
    TestContext context;
    // Its three curves share their bytes.
    Bytes file = readFile(publicProfile("ghostscript/srgb.icc"));
    Opened profile{context, file, MOX_OPEN_READ_WRITE};
};

TEST_F(Editing, ReadsPartsOfATagConvertedOnlyFromItsStart) {
    const BothOrders numbers = BothOrders("ui32").words({1, 2});
    const Opened readOnly(context, matrixProfile().tag("nums", numbers.file).build(), MOX_OPEN_READ);
    const auto read = [&](uint32_t offset, uint32_t size) {
        Bytes part(size);
        const EngineError error =
            MOX_GetPartialProfileTag(context, readOnly, part.data(), signature("nums"), offset, &size);
        part.resize(size);
        return std::pair(error, part);
    };
    // The tag has 16 bytes. A read from offset 0 converts the signature and the first number, but
    // the last two bytes are only half a number and stay in file order. A read from 12 gives the
    // raw file bytes 0, 0, 0, 2 and lowers the size from 100 to 4. Starting at the end is an
    // error, while reading nothing is not.
    EXPECT_EQ(read(0, 14), std::pair(MOX_OK, BothOrders("ui32").words({1}).zeros(2).host));
    EXPECT_EQ(read(12, 100), std::pair(MOX_OK, Bytes{0, 0, 0, 2}));
    EXPECT_EQ(read(4, 0), std::pair(MOX_OK, Bytes{}));
    EXPECT_EQ(read(16, 1).first, MOX_ERR_PARAMETER);

    uint32_t size = 1;
    EXPECT_EQ(MOX_GetProfileTag(context, readOnly, nullptr, IC_TAG_GAMUT, &size), MOX_ERR_TAG_NOT_FOUND);
    EXPECT_EQ(size, 0U);
}

TEST_F(Editing, ObeysTheAccessMode) {
    const Opened readOnly(context, file, MOX_OPEN_READ);
    const ProfileInfo header = readOnly.header();
    EXPECT_EQ(readOnly.set("note", bytesOf("text")), MOX_ERR_ACCESS_MODE);
    EXPECT_EQ(MOX_SetProfileInfo(context, readOnly, &header), MOX_ERR_ACCESS_MODE);
    EXPECT_EQ(MOX_RemoveProfileTag(context, readOnly, IC_TAG_COPYRIGHT), MOX_ERR_ACCESS_MODE);
    EXPECT_EQ(MOX_SetProfileTagReference(context, readOnly, IC_TAG_COPYRIGHT, 1), MOX_ERR_ACCESS_MODE);
    EXPECT_EQ(MOX_SaveProfile(context, readOnly), MOX_ERR_ACCESS_MODE);

    const Opened created(context, file, MOX_OPEN_CREATE);
    uint32_t size = 0;
    // A created profile starts without the tags of `file`, so the saved one holds only this tag.
    // Its 10 bytes are padded with two zeros to a multiple of four.
    ASSERT_EQ(created.set("cprt", BothOrders("text").text("ab").host), MOX_OK);
    EXPECT_EQ(MOX_GetProfileTag(context, created, nullptr, IC_TAG_COPYRIGHT, &size), MOX_ERR_ACCESS_MODE);
    EXPECT_EQ(MOX_ValidateProfile(context, created), MOX_ERR_ACCESS_MODE);
    EXPECT_EQ(tagsInFile(created.saved()), (Tags{{IC_TAG_COPYRIGHT, Writer("text").text("ab").zeros(2)}}));
}

// A header of another version than 2 or 4 stops the reading and the removal of tags, and nothing else.
TEST_F(Editing, ReadsAndRemovesOnlyUnderAHeaderOfVersionTwoOrFour) {
    ProfileInfo header = profile.header();
    header.version = 0x03000000;
    ASSERT_EQ(MOX_SetProfileInfo(context, profile, &header), MOX_OK);
    Bytes buffer(8);
    uint32_t size = buffer.size(), code = 0;
    EXPECT_EQ(MOX_GetProfileTag(context, profile, buffer.data(), IC_TAG_COPYRIGHT, &size),
              MOX_ERR_FORMAT_VERSION);
    EXPECT_EQ(MOX_GetPartialProfileTag(context, profile, buffer.data(), IC_TAG_COPYRIGHT, 4, &size),
              MOX_ERR_FORMAT_VERSION);
    EXPECT_EQ(MOX_GetTagText(context, profile, IC_TAG_COPYRIGHT, MOX_TEXT_ASCII, &size, &code, buffer.data()),
              MOX_ERR_FORMAT_VERSION);
    EXPECT_EQ(MOX_GetPrivateData(context, profile, 1, buffer.data(), &size), MOX_ERR_FORMAT_VERSION);
    EXPECT_EQ(MOX_RemoveProfileTag(context, profile, IC_TAG_COPYRIGHT), MOX_ERR_FORMAT_VERSION);

    const Bytes note = bytesOf("note");
    const ICSignature copyright = IC_TAG_COPYRIGHT;
    uint32_t index = 0;
    EXPECT_EQ(profile.set("note", note), MOX_OK);
    EXPECT_EQ(setPart("note", note.data(), 4, 4), MOX_OK);
    EXPECT_EQ(MOX_SetProfileTagReference(context, profile, IC_TAG_COPYRIGHT, signature("copy")), MOX_OK);
    EXPECT_EQ(MOX_GetIndexProfileTag(context, profile, &index, &copyright), MOX_OK);
    EXPECT_EQ(profile.directory().at(index), IC_TAG_COPYRIGHT);

    header.version = 0x04000000;
    ASSERT_EQ(MOX_SetProfileInfo(context, profile, &header), MOX_OK);
    EXPECT_EQ(profile.tag("note"), bytesOf("notenote"));
    EXPECT_EQ(profile.tag("copy"), profile.tag("cprt"));
}

TEST_F(Editing, RefusesGapsAndSizesThatWrap) {
    const Tags before = profile.tags();
    // A write may start at the end of a tag but not beyond it: 0 for a missing tag and 20 for the
    // white point. At offset 20 the size 0xFFFFFFF0 would wrap to an end of 4, and 0xFFFFFFFF
    // would wrap to 0 when rounded up to a multiple of four.
    EXPECT_EQ(setPart("note", nullptr, 1, 4), MOX_ERR_PARAMETER);
    EXPECT_EQ(setPart("wtpt", nullptr, 21, 4), MOX_ERR_PARAMETER);
    EXPECT_EQ(setPart("wtpt", nullptr, 20, 0xFFFFFFF0), MOX_ERR_PARAMETER);
    EXPECT_EQ(setPart("note", nullptr, 0, 0xFFFFF000), MOX_ERR_PARAMETER);
    EXPECT_EQ(MOX_SetProfileTag(context, profile, nullptr, IC_TAG_WHITE_POINT, 0xFFFFFFFF),
              MOX_ERR_PARAMETER);
    EXPECT_EQ(MOX_SetProfileTagReference(context, profile, IC_TAG_GAMUT, 1), MOX_ERR_TAG_NOT_FOUND);
    EXPECT_EQ(MOX_SetProfileTagReference(context, profile, IC_TAG_RED_TRC, IC_TAG_BLUE_TRC),
              MOX_ERR_TAG_EXISTS);
    EXPECT_EQ(profile.tags(), before);
}

TEST_F(Editing, TakesTheFormatVersionOnlyFromAWriteThatHoldsIt) {
    const ProfileRecord& record = *static_cast<ProfileRecord*>(profile);
    // The version is the last word of these 20 bytes. Without the final byte the record keeps
    // version 0 and goes on counting characters; the whole tag sets the version and turns that
    // off.
    const Bytes old = BothOrders("qxmI").words({8, 0, 0x01050000}).host;
    ASSERT_EQ(profile.set("qxmI", {old.begin(), old.end() - 1}), MOX_OK);
    EXPECT_EQ(std::pair(record.formatVersion, record.countsCharacters), std::pair(0U, 1U));
    ASSERT_EQ(profile.set("qxmI", old), MOX_OK);
    EXPECT_EQ(std::pair(record.formatVersion, record.countsCharacters), std::pair(0x01050000U, 0U));
}

TEST_F(Editing, CountsEveryByteThatItHandsOutInTheHeader) {
    const uint32_t before = profile.header().size;
    const uint32_t shared = profile.entry("rTRC").size;
    // The white point shares its bytes with no other tag, so this call adds nothing, while the
    // blue curve gets a copy of its own.
    ASSERT_EQ(CopyIfTagIsReferenced(context, profile, IC_TAG_WHITE_POINT), MOX_OK);
    ASSERT_EQ(CopyIfTagIsReferenced(context, profile, IC_TAG_BLUE_TRC), MOX_OK);
    EXPECT_EQ(profile.header().size, before + shared);
    EXPECT_NE(profile.entry("bTRC").offset, profile.entry("rTRC").offset);
    EXPECT_EQ(profile.tag("bTRC"), profile.tag("rTRC"));

    // A shared tag that grows is copied first, and then moved.
    ASSERT_EQ(setPart("rTRC", nullptr, shared, 4), MOX_OK);
    EXPECT_EQ(profile.header().size, before + 3 * shared + 4);
}

TEST_F(Editing, RefusesARecordWithoutBuffers) {
    ProfileRecord bare{};
    bare.descriptor = fileDescriptor("never-written.icc");
    // The mode permits writing, so the calls get past the access check and fail on the absent
    // buffers, each with its own error.
    bare.descriptor.mode = MOX_OPEN_READ_WRITE;
    EXPECT_EQ(MOX_SetProfileTagReference(context, &bare, IC_TAG_RED_TRC, 1), MOX_ERR_MISSING_ARGUMENT);
    EXPECT_EQ(MOX_RemoveProfileTag(context, &bare, IC_TAG_RED_TRC), MOX_ERR_NO_PROFILE);
    EXPECT_EQ(MOX_SaveProfile(context, &bare), MOX_ERR_INVALID_PROFILE);
}

TEST_F(Editing, StoresEqualTagsOnce) {
    const size_t size = profile.saved().size();
    ASSERT_EQ(MOX_SetProfileTagReference(context, profile, IC_TAG_RED_TRC, IC_TAG_GRAY_TRC), MOX_OK);
    const Bytes saved = profile.saved();
    // The new tag costs only its directory entry of 12 bytes.
    EXPECT_EQ(saved.size(), size + 12);
    EXPECT_EQ(tagsInFile(saved).at(IC_TAG_GRAY_TRC), tagsInFile(file).at(IC_TAG_RED_TRC));

    const ICSignature last = IC_TAG_GRAY_TRC;
    uint32_t count = 0, index = 0;
    ASSERT_EQ(MOX_GetIndexProfileTag(context, profile, &count, nullptr), MOX_OK);
    ASSERT_EQ(MOX_GetIndexProfileTag(context, profile, &index, &last), MOX_OK);
    EXPECT_EQ(std::pair(count, index), std::pair(11U, 10U));
}

TEST(Directory, IsSortedByOffsetAndSearchedForEqualTags) {
    // SortProfileData gets only the head, so the entries must follow it directly in memory.
    struct {
        ProfileHead head;
        TagEntry entries[4];
    } start{{{}, 4}, {{1, 4, 2}, {2, 2, 2}, {3, 0, 2}, {4, 2, 2}}};
    const uint8_t tagData[] = "ababcd";
    uint32_t earlier = 9;
    // Entry 1 is "ab" and only "cd" comes before it, so the answer is 0 and `earlier` is reset.
    // Entry 2 is the "ab" at offset 0, which equals entry 1 in its bytes though not in its offset,
    // so the answer is -1.
    EXPECT_EQ(IsTagReference(tagData, start.entries, 1, &earlier), 0);
    EXPECT_EQ(earlier, 0U);
    EXPECT_EQ(IsTagReference(tagData, start.entries, 2, &earlier), -1);
    EXPECT_EQ(earlier, 1U);

    SortProfileData(&start.head, 4);
    std::vector<ICSignature> order;
    for (const TagEntry& entry : start.entries) order.push_back(entry.signature);
    EXPECT_EQ(order, (std::vector<ICSignature>{3, 2, 4, 1}));
}

// Any mixture of edits, with tags that are shared, empty, grown and removed, and buffers that move.
TEST_F(Editing, BehavesLikeAMapOfByteStrings) {
    std::mt19937 random(2);
    Tags model = profile.tags();
    std::vector<ICSignature> names = profile.directory();
    for (ICSignature name = 1; name <= 40; ++name) names.push_back(name);

    for (int step = 0; step < 1500; ++step) {
        const ICSignature name = names[random() % names.size()];
        const ICSignature other = names[random() % names.size()];
        const bool exists = model.contains(name);
        // A quarter of the writes are empty. The fill value changes with the step, so bytes left
        // from an earlier write can be told apart.
        Bytes data(random() % 4 == 0 ? 0 : random() % 700, static_cast<uint8_t>(step));
        const uint32_t action = random() % 4;
        if (action == 0) {
            ASSERT_EQ(MOX_RemoveProfileTag(context, profile, name) == MOX_OK, exists);
            model.erase(name);
        } else if (action == 1) {
            const bool possible = model.contains(other) && !exists;
            ASSERT_EQ(MOX_SetProfileTagReference(context, profile, other, name) == MOX_OK, possible);
            // The model copies the bytes: after the call a later write to one of the two tags must
            // not show in the other.
            if (possible) model[name] = model[other];
        } else {
            Bytes& tag = model[name];
            // At most the tag's size, so no gap arises; a tag that is new here is empty and gets
            // offset 0.
            const size_t offset = action == 2 ? 0 : random() % (tag.size() + 1);
            ASSERT_EQ(action == 2 ? MOX_SetProfileTag(context, profile, data.data(), name, data.size())
                                  : MOX_SetPartialProfileTag(context, profile, data.data(), name, offset,
                                                             data.size()),
                      MOX_OK);
            // A whole write is padded with zeros to a multiple of four, 5 bytes to 8, and a
            // partial one is not. Neither makes a tag shorter: 8 bytes written over 100 leave the
            // other 92 as they were.
            if (action == 2) data.resize((data.size() + 3) / 4 * 4);
            tag.resize(std::max(tag.size(), offset + data.size()));
            std::ranges::copy(data, tag.begin() + offset);
        }
        ASSERT_TRUE(profile.tags() == model) << "step " << step;
    }
    // The header also counts the space that edits have given up, so it can only be an upper bound
    // for the saved size.
    EXPECT_GE(profile.header().size, profile.saved().size());
}

}  // namespace
}  // namespace zoepcm::test

/*
 * Opens profiles from files and memory, changes or saves them, and compares every tag with what
 * the file held. The comparison has two sides: the tags as an open profile returns them, in host
 * order, and the tags cut directly from the file's bytes. Tests that write work on a copy in a
 * temporary folder or on a block in memory, so the public profiles stay as they are. The last test
 * builds its own profile, with hundreds of descriptions in differing layouts.
 */
#include <zoepcm/lowlevel/byte_order.h>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

// A file with a tag of odd size has its tags padded when it is loaded.
Tags padded(Tags tags) {
    // Rounds each size up to a multiple of four and fills with zeros: 13 bytes become 16, and 12
    // stay 12.
    for (auto& [name, bytes] : tags) bytes.resize((bytes.size() + 3) / 4 * 4);
    return tags;
}

TEST(PublicProfiles, ReadAlikeFromFileAndMemoryInBothModes) {
    const TestContext context;
    const TemporaryFolder folder;
    for (const Path& path : publicProfiles()) {
        SCOPED_TRACE(path);
        const Bytes file = readFile(path);
        writeFile(folder / "copy.icc", file);
        const Tags tags = Opened(context, fileDescriptor(path), MOX_OPEN_READ).tags();
        // The later comparisons are made against these tags, so their number is first checked
        // against the file itself.
        ASSERT_EQ(tags.size(), tagsInFile(file).size());
        EXPECT_TRUE(Opened(context, file, MOX_OPEN_READ).tags() == tags);
        EXPECT_TRUE(Opened(context, file, MOX_OPEN_READ_WRITE).tags() == tags);
        const Opened writable(context, fileDescriptor(folder / "copy.icc"), MOX_OPEN_READ_WRITE);
        // Padding is expected only here, for a file opened for writing; the block opened in the
        // same mode above keeps the sizes of its tags.
        EXPECT_TRUE(writable.tags() == padded(tags));
        EXPECT_EQ(writable.header().dataSpace, readWord(file, 16));
    }
}

TEST(PublicProfiles, KeepEveryTagAndTheHeaderWhenSaved) {
    const TestContext context;
    for (const Path& path : publicProfiles()) {
        SCOPED_TRACE(path);
        const Bytes file = readFile(path);
        const Bytes saved = Opened(context, file, MOX_OPEN_READ_WRITE).saved();
        EXPECT_TRUE(tagsInFile(saved) == tagsInFile(file));
        EXPECT_EQ(readWord(saved, 0), saved.size());
        // Compares the header after its size word, together with the tag count at 128. The size is
        // checked against the saved length instead, as a new layout may change it.
        EXPECT_TRUE(std::equal(&file[4], &file[132], &saved[4]));
        EXPECT_TRUE(Opened(context, fileDescriptor(path), MOX_OPEN_READ).saved() == file);
    }
}

TEST(PublicProfiles, KeepTheirOtherTagsWhenOneIsAddedRewrittenOrRemoved) {
    const TestContext context;
    const TemporaryFolder folder;
    const Path copy = folder / "copy.icc";
    const BothOrders note = BothOrders("ui32").words({1, 2, 3}).zeros(5000);
    for (const Path& path : publicProfiles()) {
        SCOPED_TRACE(path);
        writeFile(copy, readFile(path));
        Tags expected = padded(tagsInFile(readFile(path)));
        const Opened profile(context, fileDescriptor(copy), MOX_OPEN_READ_WRITE);
        // Both names are taken before the note is added, so the tag removed later is one that the
        // profile came with.
        const ICSignature last = profile.directory().back();
        const ICSignature first = profile.directory().front();

        ASSERT_EQ(profile.set("note", note.host), MOX_OK);
        expected[signature("note")] = note.file;
        // A null pointer with a size gives a tag of zeros, which is why the expected bytes are
        // cleared next.
        ASSERT_EQ(MOX_SetProfileTag(context, profile, nullptr, first, expected[first].size()), MOX_OK);
        std::ranges::fill(expected[first], 0);
        ASSERT_EQ(MOX_SaveProfile(context, profile), MOX_OK);
        EXPECT_TRUE(tagsInFile(readFile(copy)) == expected);

        ASSERT_EQ(MOX_RemoveProfileTag(context, profile, last), MOX_OK);
        expected.erase(last);
        EXPECT_TRUE(tagsInFile(profile.saved()) == expected);
    }
}

TEST(PublicProfiles, OpenFromABlockInHostOrder) {
    const TestContext context;
    const Bytes file = readFile(publicProfile("ghostscript/srgb.icc"));
    const Opened original(context, file, MOX_OPEN_READ);
    Bytes native = file;
    for (const auto& [name, bytes] : original.tags()) {
        // Each tag is laid over its old place in host order. The offsets come from the opened
        // original, so it does not matter that the header and directory of the copy are still in
        // file order.
        std::ranges::copy(bytes,
                          &native[SearchTags(static_cast<ProfileRecord*>(original)->head, name)->offset]);
    }
    // Covers the 128-byte header, the tag count and 12 bytes for each directory entry. The count
    // is read from the untouched file, where it is still in file order.
    SwapHeadBytes(native.data(), 0, 132 + 12 * readWord(file, 128));

    ProfileDescriptor descriptor = pointerDescriptor(MOX_PROFILE_BLOCK, native.data());
    descriptor.native = 1;
    for (const uint32_t mode : kReadingModes)
        EXPECT_EQ(Opened(context, descriptor, mode).tags(), original.tags());
}

// Descriptions whose layout has to be guessed, saved after the private information has changed the guess.
TEST(RoundTrip, KeepsDescriptionsOfEveryWriter) {
    const TestContext context;
    ProfileBuilder builder = matrixProfile();
    uint32_t name = 0;
    // Lengths 0 to 7 put the end of the text at every remainder of four, so alignment adds
    // anything from no bytes to three.
    for (const size_t length : {0, 1, 2, 3, 4, 5, 6, 7, 300, 301, 302}) {
        for (int variant = 0; variant < 64; ++variant) {
            // Each of the six bits of variant switches one trait: alignment, counting the wide
            // text in bytes or characters, having wide text, that text repeating the plain one,
            // and nonzero language and script codes.
            const bool isPadded = variant & 1, countsBytes = variant & 2, hasUnicode = variant & 4;
            const std::string text = std::string(length, 'a') + '\0';
            const Bytes unicode = BothOrders().wideText(!hasUnicode ? "" : variant & 8 ? text : "other").file;
            Writer tag("desc");
            tag.u32(text.size()).text(text);
            if (isPadded) tag.align();
            tag.u32(variant & 16 ? 0x656E5553 : 0)
                .u32(unicode.size() / (countsBytes ? 1 : 2))
                .append(unicode);
            if (isPadded) tag.align();
            // The script part has a fixed room of 67 bytes, here two letters and 65 zeros; its
            // count of 3 includes the terminator.
            tag.u16(variant & 32 ? 0x0102 : 0).u8(3).text("aa").zeros(65);
            // Counting from 1000 keeps the names at four characters, as 11 lengths of 64 variants
            // end at 1703.
            builder.tag(std::to_string(1000 + name++), tag);
        }
    }
    const Bytes file = builder.build();
    const Opened profile(context, file, MOX_OPEN_READ_WRITE);
    for (const uint32_t format : {0x02000000, 0x01000000}) {
        ASSERT_EQ(profile.set("qxmI", BothOrders("qxmI").words({8, format, format}).host), MOX_OK);
        const Tags saved = tagsInFile(profile.saved());
        // Walks the tags of the built file, so the added private tag is left out of the
        // comparison, and at() throws if a description was lost.
        for (const auto& [tag, bytes] : tagsInFile(file))
            ASSERT_EQ(saved.at(tag), bytes) << std::hex << tag << " " << format;
    }
}

}  // namespace
}  // namespace zoepcm::test

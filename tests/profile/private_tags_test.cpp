/*
 * Checks the calls that read and write a profile's private tags by building profiles, opening them
 * and comparing the answers and the saved bytes with tags put together by hand. Most reading
 * checks run once for each mode in kReadingModes, since a tag has to read alike however its
 * profile was opened. Buffers passed in or handed out hold host order while the file holds
 * big-endian values, so BothOrders keeps one value in both forms. Damaged tags go through errorOf,
 * which asks for sequence 1, the id that withOperation gives its sequence.
 */
#include "tests/support/private_tags.h"

#include <zoepcm/private_tags.h>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

class PrivateTags : public testing::Test {
protected:
    // The index counts the operations of sequence id from zero, so (9, 0) gives the parameters of
    // the first operation in sequence 9.
    Bytes parameters(ProfileRecord* profile, uint32_t id, uint32_t index) {
        return fetch([&](void* buffer, uint32_t* size) {
            return MOX_GetOperationParms(context, profile, id, index, buffer, size);
        });
    }

    // MOX_GetPITable and MOX_GetPrivateData share one signature, so the getter is passed in and
    // its type is taken from the first of them.
    Bytes item(decltype(MOX_GetPITable) getter, ProfileRecord* profile, uint32_t id) {
        return fetch(
            [&](void* buffer, uint32_t* size) { return getter(context, profile, id, buffer, size); });
    }

    // The error of asking for the parameters of a profile's one operation, which must not depend on the mode.
    EngineError errorOf(const ProfileBuilder& builder, uint32_t index = 0, uint32_t room = 10000) {
        // A set keeps equal errors once, so its size is the number of different answers over the
        // modes.
        std::set<EngineError> errors;
        for (const uint32_t mode : kReadingModes) {
            // The buffer really has room bytes, and the same number goes to the call as the size
            // available. A test that passes a small room therefore checks the refusal without
            // risking a write past the end.
            Bytes buffer(room);
            const Opened profile(context, builder.build(), mode);
            errors.insert(MOX_GetOperationParms(context, profile, 1, index, buffer.data(), &room));
        }
        EXPECT_EQ(errors.size(), 1U);
        return *errors.begin();
    }

    // The profile gets one RGB sequence with the id 1 and a single operation, so errorOf reaches
    // that operation with its default index 0.
    static ProfileBuilder withOperation(const Bytes& operation) {
        return matrixProfile().tag("qxmP", privateSequencesTag({{1, "RGB ", {operation}}}));
    }

    TestContext context;
};

// The pairs give a word's index and its value. The block has 70 words, so index 69 is its last one
// and the block takes 70 * 4 = 280 bytes.
TEST_F(PrivateTags, GiveTheInformationBlockAndZeroTheRestOfTheBuffer) {
    const Bytes tag = privateInfoTag(0x01080000, {{14, 5}, {24, 0x30}, {64, signature("modl")}, {69, 7}}, 70);
    for (const uint32_t mode : kReadingModes) {
        const Opened profile(context, matrixProfile().tag("qxmI", tag).build(), mode);
        PrivateInfo info{};
        // Everything else in info starts as zero, so a nonzero value is planted here. Reading 0
        // from it afterwards shows that the call cleared what the shorter block does not fill.
        info.blackPreservation = 1;
        uint32_t size = 0;
        // Without a buffer the call names the room it wants, 300 bytes. With one it reports the
        // 280 bytes that came from the tag.
        ASSERT_EQ(MOX_GetPrivateInfo(context, profile, nullptr, &size), MOX_OK);
        ASSERT_EQ(size, 300U);
        ASSERT_EQ(MOX_GetPrivateInfo(context, profile, &info, &size), MOX_OK);
        EXPECT_EQ(size, 280U);
        EXPECT_EQ(info.sequenceIds.gamut, 5U);
        EXPECT_EQ(info.options.gamut, 0x30U);
        EXPECT_EQ(info.bypassModel, signature("modl"));
        EXPECT_EQ(info.appearance.adaptingLuminance, 7U);
        EXPECT_EQ(info.blackPreservation, 0U);

        // Setting the block with the reported 280 bytes, not the 300 of the buffer, must give back
        // the very tag it was read from. The profile is a fresh one, so nothing of the old tag can
        // be left in it.
        const Opened copy(context, matrixProfile().build(), MOX_OPEN_READ_WRITE);
        ASSERT_EQ(MOX_SetPrivateInfo(context, copy, &info, size), MOX_OK);
        EXPECT_EQ(tagsInFile(copy.saved()).at(MOX_TAG_PRIVATE_INFO), tag);
    }
}

TEST_F(PrivateTags, GiveNoSizeForAnInformationBlockThatIsNotThere) {
    const Opened profile(context, matrixProfile().build(), MOX_OPEN_READ);
    PrivateInfo info{};
    // Both forms of the call are tried, the one that asks for the size and the one that asks for
    // the data. Neither may touch size when the tag is missing, which the odd starting value 7
    // would show.
    for (void* buffer : {static_cast<void*>(nullptr), static_cast<void*>(&info)}) {
        uint32_t size = 7;
        EXPECT_EQ(MOX_GetPrivateInfo(context, profile, buffer, &size), MOX_ERR_TAG_NOT_FOUND);
        EXPECT_EQ(size, 7U);
    }
}

TEST_F(PrivateTags, KeepTheOrderOfTheirItemsAndSaveThemBigEndian) {
    // An operation is a head of four words followed by its parameters, with the type in the first
    // word and the parameter size in the third. Here type 1 has 8 bytes of parameters, so the
    // whole takes 16 + 8 = 24 bytes.
    const auto matrix = BothOrders().words({1, 0, 8, 0, 3, 5});
    // Type 5 has 16-bit parameters, which must be swapped as halves and not as words. Its size is
    // 16 + 4 = 20 bytes, and together with the matrix it makes the 44 bytes set below.
    const auto warp = BothOrders().words({5, 0, 4, 0}).halves({1, 2});
    const auto both = BothOrders(warp).append(matrix);
    // The three parts need different treatment when saved: two words, eight single bytes that stay
    // as they are, and two halves. They take 8 + 8 + 4 = 20 bytes.
    const auto table = BothOrders().words({1, 0}).bytes({3, 16, 1, 16, 2, 0, 0, 0}).halves({0x0102, 0x0304});
    const Bytes data = bytesOf("opaque data!");

    const Opened profile(context, matrixProfile().build(), MOX_OPEN_READ_WRITE);
    ASSERT_EQ(MOX_SetPrivateSequence(context, profile, 9, 1, IC_SPACE_RGB, warp.host.data(), 20), MOX_OK);
    ASSERT_EQ(MOX_SetPrivateSequence(context, profile, 4, 1, IC_SPACE_LAB, matrix.host.data(), 24), MOX_OK);
    // Sequence 9 exists already, so this replaces its operations and its colour space. It keeps
    // its place before sequence 4, which the expected tag below shows.
    ASSERT_EQ(MOX_SetPrivateSequence(context, profile, 9, 2, IC_SPACE_XYZ, both.host.data(), 44), MOX_OK);
    ASSERT_EQ(MOX_SetPITable(context, profile, 1, table.host.data(), 20), MOX_OK);
    ASSERT_EQ(MOX_SetPrivateData(context, profile, 2, data.data(), 3), MOX_OK);
    ASSERT_EQ(MOX_SetPrivateData(context, profile, 1, data.data(), 12), MOX_OK);
    // Item 2 grows from 3 to 12 bytes after item 1 has been added behind it. It must stay first,
    // and item 1 must survive being moved.
    ASSERT_EQ(MOX_SetPrivateData(context, profile, 2, data.data(), 12), MOX_OK);

    const Bytes saved = profile.saved();
    const Tags tags = tagsInFile(saved);
    EXPECT_EQ(tags.at(MOX_TAG_PRIVATE_SEQUENCES),
              privateSequencesTag({{9, "XYZ ", {warp.file, matrix.file}}, {4, "Lab ", {matrix.file}}}));
    EXPECT_EQ(tags.at(MOX_TAG_PI_TABLES), piTablesTag({{1, table.file}}));
    // The three bytes that were set first have left padding behind.
    EXPECT_EQ(tags.at(MOX_TAG_PRIVATE_DATA),
              Bytes(Writer().append(privateDataTag({{2, data}, {1, data}})).zeros(4)));

    for (const uint32_t mode : kReadingModes) {
        const Opened again(context, saved, mode);
        ICSignature space = 0;
        EXPECT_EQ(fetch([&](void* buffer, uint32_t* size) {
                      return MOX_GetPrivateSequence(context, again, 9, buffer, size, &space);
                  }),
                  both.host);
        EXPECT_EQ(space, IC_SPACE_XYZ);
        EXPECT_EQ(item(MOX_GetPITable, again, 1), table.host);
        EXPECT_EQ(item(MOX_GetPrivateData, again, 1), data);
        EXPECT_EQ(parameters(again, 9, 0), BothOrders().halves({1, 2}).host);

        OperationInfo info{};
        uint32_t offset = 0;
        // The offset is that of the operation's head within the tag. Two directory entries of 24
        // bytes follow a head of 16, and the first operation takes 20 bytes: 16 + 48 + 20 = 84.
        ASSERT_EQ(MOX_GetOperationInfo(context, again, 9, 1, &info, &offset), MOX_OK);
        EXPECT_EQ(std::tuple(info.type, info.parameterSize, info.firstParameter, offset),
                  std::tuple(1U, 8U, 3U, 84U));
        // The three failures are told apart: an index equal to the operation count, a sequence id
        // that does not exist, and a table id that does not exist.
        EXPECT_EQ(MOX_GetOperationInfo(context, again, 9, 2, &info, &offset), MOX_ERR_OPERATION_INDEX);
        EXPECT_EQ(MOX_GetOperationInfo(context, again, 1, 0, &info, &offset), MOX_ERR_SEQUENCE_ID);
        EXPECT_EQ(MOX_GetPITable(context, again, 2, nullptr, &offset), MOX_ERR_TAG_NOT_FOUND);
    }
}

TEST_F(PrivateTags, GrowByExactlyWhatIsAddedAndKeepTheirPadding) {
    const Opened profile(context, matrixProfile().build(), MOX_OPEN_READ_WRITE);
    // Sets an item, reads it back without any padding, and returns the size of the whole tag,
    // padding included.
    const auto sizeAfterSetting = [&](uint32_t id, const Bytes& data) {
        EXPECT_EQ(MOX_SetPrivateData(context, profile, id, data.data(), data.size()), MOX_OK);
        EXPECT_EQ(item(MOX_GetPrivateData, profile, id), data);
        return profile.tag("qxmD").size();
    };
    EXPECT_EQ(sizeAfterSetting(1, Bytes(3, 1)), 32U);  // 16 + 12 + 3, padded
    EXPECT_EQ(sizeAfterSetting(2, Bytes(5, 2)), 52U);  // 32 + 12 + 5
    // The padding of earlier steps stays in the tag: 52 - 3 + 8 = 57, rounded up to 60. A tag
    // packed afresh would take 16 + 12 + 8 + 12 + 5 = 53 bytes, rounded up to 56.
    EXPECT_EQ(sizeAfterSetting(1, Bytes(8, 3)), 60U);  // 52 - 3 + 8
}

TEST_F(PrivateTags, TakeCurvesFromTheTagsThatTheyReferTo) {
    // The constant 0.2 is exact in both widths, 0.2 * 255 = 51 and 0.2 * 65535 = 13107, so the
    // results can be compared without a tolerance.
    const auto fifth = [](double) { return 0.2; };  // 51 and 13107
    const auto toGray = [](const Values&) { return Values{1.0}; };
    // In both table types the output curves lie behind the grid, so finding them depends on the
    // number of grid points and on the width. The two tables differ in both.
    const Lut wide{.inputs = 3, .points = 2, .conversion = toGray, .curveEntries = 2, .outputCurve = fifth};
    const Lut narrow{.inputs = 3, .points = 3, .conversion = toGray, .bytesEach = 1, .outputCurve = fifth};
    const Sequence sequence{1,
                            "RGB ",
                            {referringOperation(2, 2, "rTRC"), referringOperation(6, 0, "A2B0"),
                             referringOperation(2, 1, "A2B0"), referringOperation(2, 1, "A2B1")}};
    const Bytes file = matrixProfile(curveTag(3, fifth))
                           .tag("A2B0", lutTag(wide))
                           .tag("A2B1", lutTag(narrow))
                           .tag("qxmP", privateSequencesTag({sequence}))
                           .build();
    for (const uint32_t mode : kReadingModes) {
        const Opened profile(context, file, mode);
        // The expected bytes start with the number of curves, the whole part of the base-two
        // logarithm of their entries, and the bits of an entry. Three entries and two entries both
        // give 1, and 256 entries give 8.
        EXPECT_EQ(parameters(profile, 1, 0),
                  BothOrders().bytes({1, 1, 16}).halves({13107, 13107, 13107}).host);
        EXPECT_EQ(parameters(profile, 1, 1),
                  BothOrders().bytes({3, 1, 16}).halves({0, 65535, 0, 65535, 0, 65535}).host);
        EXPECT_EQ(parameters(profile, 1, 2), BothOrders().bytes({1, 1, 16}).halves({13107, 13107}).host);
        EXPECT_EQ(parameters(profile, 1, 3), BothOrders().bytes({1, 8, 8}).text(std::string(256, 51)).host);
    }
}

TEST_F(PrivateTags, RefuseReferencesThatCannotBeFollowed) {
    // Puts the given tag where the operation refers to, so that the failure comes from the tag,
    // the type, the variant or the room, not from a missing tag.
    const auto refer = [&](uint32_t type, uint32_t variant, const Bytes& tag, uint32_t room = 10000) {
        return errorOf(withOperation(referringOperation(type, variant, "A2B0")).tag("A2B0", tag), 0, room);
    };
    // Writes the three counts by which a table's size is worked out and then 5000 zeros, enough
    // for small tables but not for large ones.
    const auto lut = [](int inputs, int outputs, int points) {
        return Bytes(Writer("mft1").u8(inputs).u8(outputs).u8(points).zeros(5000));
    };
    EXPECT_EQ(errorOf(withOperation(referringOperation(2, 2, "A2B0"))), MOX_ERR_TAG_NOT_FOUND);
    EXPECT_EQ(refer(1, 2, gammaTag(2)), MOX_ERR_OPERATION_TYPE);
    EXPECT_EQ(refer(2, 3, gammaTag(2)), MOX_ERR_CURVE_ENTRY_SIZE);
    EXPECT_EQ(refer(2, 0, gammaTag(2)), MOX_ERR_TAG_TYPE);
    EXPECT_EQ(refer(2, 2, gammaTag(2), 4), MOX_ERR_PARAMETER);
    // 0x80000000 entries of two bytes are 2^32 bytes, which is 0 in 32 bits, so a wrapped size
    // would seem to fit this empty tag.
    EXPECT_EQ(refer(2, 2, Writer("curv").u32(0x80000000)), MOX_ERR_TAG_TRUNCATED);
    EXPECT_EQ(refer(2, 1, lut(3, 2, 2)), MOX_ERR_CONFIGURATION);
    EXPECT_EQ(refer(2, 1, lut(8, 3, 16)), MOX_ERR_TAG_TRUNCATED);  // 16^8 wraps to 0
}

TEST_F(PrivateTags, RefuseCountsOffsetsAndSizesBeyondTheTag) {
    const Bytes operation = inlineOperation(1, 0, Writer().u32(1));
    // The offsets follow from the layout: the count at 8, one directory entry from 16 to 39, then
    // two operations of 20 bytes at 40 and 60. A count of 0x0AAAAAAB times 24 bytes is 2^32 + 8,
    // which wraps to 8. A first size of 0xFFFFFFF0 plus the head of 16 wraps to 0. With 5 in place
    // of 4 the second operation ends one byte past the tag.
    const std::pair<size_t, uint32_t> damages[] = {
        {8, 0x0AAAAAAB},   // a directory whose size wraps
        {32, 0xFFFFFFF0},  // the sequence's size
        {36, 0xFFFFFFF0},  // its offset
        {48, 0xFFFFFFF0},  // the first operation's size, with which the walk would stand still
        {68, 5},           // the second's
    };
    for (const auto& [offset, value] : damages) {
        Bytes tag = privateSequencesTag({{1, "RGB ", {operation, operation}}});
        writeWord(tag, offset, value);
        const ProfileBuilder builder = matrixProfile().tag("qxmP", tag);
        // Index 1 makes the walk pass over the first operation, so damage to either of the two is
        // met.
        EXPECT_EQ(errorOf(builder, 1), MOX_ERR_PRIVATE_LENGTH) << offset;

        const Opened profile(context, builder.build(), MOX_OPEN_READ_WRITE);
        // Adding a sequence needs a sound directory, so damage before byte 40 is refused. The
        // sizes inside the operations, at 48 and 68, do not stop it.
        EXPECT_EQ(MOX_SetPrivateSequence(context, profile, 2, 0, 0, nullptr, 0),
                  offset < 40 ? MOX_ERR_PRIVATE_LENGTH : MOX_OK);
    }
}

}  // namespace
}  // namespace zoepcm::test

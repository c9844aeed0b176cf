// Device links: the file that is written, and the colours that it gives when opened again.
#include <zoepcm/profile.h>

#include "tests/engine/transform_builder/transforms/devices.h"

namespace zoepcm::test {
namespace {

class DeviceLink : public testing::Test {
protected:
    // Opens the profiles for a single link and closes them whether or not the link was written, so
    // a refusal leaves no handles behind.
    EngineError write(const std::vector<Bytes>& profiles, XformFlags flags = 0) {
        const std::vector<ProfileRecord*> handles = open(profiles);
        const EngineError error = write(handles, flags);
        close(handles);
        return error;
    }

    // The handles stay open and belong to the caller, which lets a test write several links from
    // one set.
    EngineError write(const std::vector<ProfileRecord*>& handles, XformFlags flags) {
        return MOX_CreateLinkProfile(context, handles.data(), handles.size(), MOX_INTENT_RELATIVE, flags,
                                     &target);
    }

    std::vector<ProfileRecord*> open(const std::vector<Bytes>& profiles) {
        std::vector<ProfileRecord*> handles;
        for (const Bytes& profile : profiles) {
            ProfileDescriptor descriptor = memoryDescriptor(profile);
            // The address of the new element is good only during this call, since the next
            // emplace_back may move the vector. A failure is recorded but does not stop the loop,
            // because a fatal assertion cannot be used in a function that returns a value.
            EXPECT_EQ(MOX_OpenProfile(context, &descriptor, &handles.emplace_back(), MOX_OPEN_READ), MOX_OK);
        }
        return handles;
    }

    void close(const std::vector<ProfileRecord*>& handles) {
        for (ProfileRecord* handle : handles) MOX_CloseProfile(context, handle);
    }

    EngineError validate(const Bytes& link) {
        const std::vector<Bytes> profiles = {link};
        const std::vector<ProfileRecord*> handles = open(profiles);
        const EngineError error = MOX_ValidateProfile(context, handles[0]);
        close(handles);
        return error;
    }

    // The order of these members matters: path is made from folder and target from path, and
    // members are initialised in the order of declaration.
    TestContext context;
    TemporaryFolder folder;
    const Path path = folder / "link.icc";
    ProfileDescriptor target = fileDescriptor(path);
    const Bytes srgb = installed("ghostscript/srgb.icc");
    const Bytes adobe = installed("colord/AdobeRGB1998.icc");
    const Bytes cmyk = installed("ghostscript/default_cmyk.icc");
};

// A colour space profile whose two directions are the same identity grid of two points per axis,
// so that one table can serve for both.
Bytes xyzSpace() {
    const Bytes table = lutTag({3, 2, std::identity()});
    return ProfileBuilder("spac", "XYZ ", "XYZ ").tables("A2B", table).tables("B2A", table).build();
}

TEST_F(DeviceLink, ConvertsLikeTheTransformThatItCameFrom) {
    const Bytes sixInks = sixInkPrinter("lut8").build();
    const Profiles chains[] = {
        {srgb, cmyk},        {cmyk, adobe},
        {adobe, srgb, cmyk}, {installed("ghostscript/sgray.icc"), cmyk},
        {srgb, sixInks},     {sixInks, installed("ghostscript/lab.icc")},
        {srgb, xyzSpace()},  {xyzSpace(), wideDevice("curves")},
    };
    for (const Profiles& chain : chains) {
        for (const XformFlags flags : {0u, XFORM_HQ, XFORM_COMPOSE}) {
            // The distance from the start of the array is the index of the chain, which works
            // because the loop variable is a reference into it.
            SCOPED_TRACE(std::to_string(&chain - chains) + ", flags " + std::to_string(flags));
            std::vector<Bytes> sequence = {chain.source, chain.proof, chain.destination};
            // The proof stands between the two ends. A chain without one has empty bytes there,
            // and they must go, or an empty profile would be opened as the middle link.
            std::erase(sequence, Bytes());
            ASSERT_EQ(write(sequence, flags), MOX_OK);
            const Bytes link = readFile(path);
            EXPECT_EQ(validate(link), MOX_OK);

            // Made from the same profiles and flags as the link, so the limits below measure only
            // what storing the chain as a link and reading it back has changed.
            const Transform direct(context, chain, flags);
            const Colors colors = lattice(direct->inChannels, {0, 100, 170, 255});
            const auto [mean, most, worst] =
                distance(Transform(context, {link}).convert(colors), direct.convert(colors));
            EXPECT_LE(mean, 1.5);
            EXPECT_LE(most, 5);
        }
    }
}

TEST_F(DeviceLink, ThreeInputsGetCellCentersInPrivateTags) {
    ASSERT_EQ(write({srgb, cmyk}, XFORM_FINE_GRID), MOX_OK);
    Bytes link = readFile(path);
    EXPECT_EQ(readWord(link, 12), signature("link"));
    EXPECT_EQ(readWord(link, 20), signature("CMYK"));
    // A one-byte table with 33 points per axis: 48 bytes of head, 3 * 256 for the input curves, 33
    // * 33 * 33 * 4 = 143748 for the grid and 4 * 256 for the output curves.
    EXPECT_EQ(storedTag(link, "A2B0").size(), 145588);

    Writer sequences("qxmP");
    sequences.u32(1).u32(0);
    // The 40 is the offset of the operation, 8 bytes of tag head and eight words, and the 20
    // before it is the length of its five words.
    sequences.u32(0x33).u32(0).u32(1).text("CMYK").u32(20).u32(40);  // one sequence
    sequences.u32(7).u32(0).u32(4).u32(0).u32(1);                    // of one operation, which names table 1
    EXPECT_EQ(storedTag(link, "qxmP"), Bytes(sequences));

    // Between 33 points on an axis lie 32 cells, each with one center of four ink bytes: 131072
    // bytes in all.
    constexpr uint32_t kCenterBytes = 32 * 32 * 32 * 4;
    Writer tables("qxmT");
    // The table begins at 28, after the 8-byte tag head and these five words. Its length is its
    // own 16-byte head plus the centers.
    tables.u32(1).u32(0).u32(1).u32(16 + kCenterBytes).u32(28);          // one table
    tables.u32(1).text("A2B0").u8(3).u8(8).u8(4).u8(8).u8(33).zeros(3);  // and its head
    Bytes centers = storedTag(link, "qxmT");
    EXPECT_EQ(centers.size(), tables.size() + kCenterBytes);
    // Cut to the heads, since of the centers themselves only the number of bytes is compared.
    centers.resize(tables.size());
    EXPECT_EQ(centers, Bytes(tables));

    Writer info("qxmI");
    // The 268 counts the bytes that follow its own word: six words, 36 zero bytes, ten words of
    // flags, two text fields of 64 bytes each and 40 zero bytes at the end.
    info.u32(268).u32(0x01070000).u32(0x01070000).u32(0x01000000).u32(1).u32(2).u32(0x33).zeros(9 * 4);
    for (int i = 0; i < 10; ++i) info.u32(XFORM_FINE_GRID);
    EXPECT_EQ(storedTag(link, "qxmI"),
              Bytes(info.text("ZRVK&MXS").zeros(56).text("ZRVK&MXS").zeros(56 + 10 * 4)));
    EXPECT_EQ(Transform(context, {link}).operatorIds(), std::vector{31});

    ASSERT_EQ(write({srgb, cmyk}, XFORM_FINE_GRID | XFORM_HQ), MOX_OK);
    link = readFile(path);
    // Two bytes per entry now: 52 bytes of head, 2 * 7 * 256 = 3584 for the seven curves and 2 *
    // 143748 = 287496 for the grid. The reopened link is also run by another operator than before.
    EXPECT_EQ(storedTag(link, "A2B0").size(), 291132);
    EXPECT_EQ(Transform(context, {link}).operatorIds(), std::vector{103});

    ASSERT_EQ(write({cmyk, srgb}), MOX_OK);
    EXPECT_TRUE(storedTag(readFile(path), "qxmT").empty());
}

TEST_F(DeviceLink, DescribesEachSourceInTheFormOfItsVersion) {
    // One record of 12 bytes: a string of 2 bytes at offset 28, right behind the record. Without
    // padding the tag is 30 bytes long.
    const Bytes localized = Writer("mluc").u32(1).u32(12).text("deDE").u32(2).u32(28).u16('A');
    // The words at 56 and 60 of the header, the device names and the technology must all turn up
    // in the first entry of pseq. There is no dmdd tag, so the model description has to come out
    // empty.
    const Bytes older = matrixProfile()
                            .device("acme", "old ")
                            .headerWord(56, 0x01020304)
                            .headerWord(60, 5)
                            .tag("tech", Writer("sig ").text("CRT "))
                            .tag("dmnd", descriptionTag("A"))
                            .build();
    // Version 4 calls for the mluc form, also for the missing model description. The tag is padded
    // in the profile, but pseq is expected to hold the bare 30 bytes.
    const Bytes newer = matrixProfile(gammaTag(1), kWideMatrix)
                            .version(0x04000000)
                            .tag("dmnd", Writer().append(localized).align())
                            .build();
    ASSERT_EQ(write({older, newer}), MOX_OK);

    Writer expected("pseq");
    expected.u32(2).text("acmeold ").u32(0x01020304).u32(5).text("CRT ");
    // In this form the string is stored three times, with a terminating zero included in its count
    // of 2. The last copy fills a field of 67 bytes, here the letter and 66 zeros.
    expected.append(
        Writer("desc").u32(2).u8('A').u8(0).u32(0).u32(2).u16('A').u16(0).u16(0).u8(2).u8('A').zeros(66));
    // The empty description still counts its terminator, hence 1. It is 91 bytes long and the next
    // entry follows at once, so padding between the two would break the comparison.
    expected.append(Writer("desc").u32(1).zeros(79));
    // The 20 zeros are the names, attributes and technology that the newer profile does not set.
    // Its missing model becomes a record with an empty string.
    expected.zeros(20).append(localized).append(Writer("mluc").u32(1).u32(12).text("enUS").u32(0).u32(28));
    EXPECT_EQ(storedTag(readFile(path), "pseq"), Bytes(expected.zeros(32).align()));
}

TEST_F(DeviceLink, ARefusedLinkWritesNoFile) {
    EXPECT_EQ(write({srgb}), MOX_ERR_PARAMETER);
    // Between two copies of a matrix profile the matrices cancel, and only two sets of curves are left.
    EXPECT_EQ(write({adobe, adobe}), MOX_ERR_CHAIN_TOO_SHORT);
    EXPECT_EQ(write({installed("colord/sRGB.icc"), installed("colord/sRGB.icc")}), MOX_ERR_CHAIN_TOO_SHORT);
    EXPECT_EQ(write({srgb, cmyk, cmyk, cmyk}), MOX_ERR_XFORM_FULL);
    EXPECT_EQ(write({matrixProfile().tag("dmdd", textTag("no description")).build(), cmyk}),
              MOX_ERR_INVALID_PROFILE);
    // The change lasts to the end of the test, so no call after this one could write a file.
    target.type = MOX_PROFILE_MEMORY;
    EXPECT_EQ(write({srgb, cmyk}), MOX_ERR_CONFIGURATION);
    // One look is enough for all the refusals above, as they share the same path.
    EXPECT_FALSE(exists(path));

    // The target is looked at once the transform is made.
    const std::vector<Bytes> profiles = {srgb, cmyk};
    const std::vector<ProfileRecord*> handles = open(profiles);
    // With intent 5 the transform already fails, and the null target goes unreported. With a
    // usable intent the same null target is what gets refused.
    EXPECT_EQ(MOX_CreateLinkProfile(context, handles.data(), 2, 5, 0, nullptr), MOX_ERR_TAG_NOT_FOUND);
    EXPECT_EQ(MOX_CreateLinkProfile(context, handles.data(), 2, MOX_INTENT_RELATIVE, 0, nullptr),
              MOX_ERR_MISSING_ARGUMENT);
    close(handles);
}

TEST_F(DeviceLink, RunningOutOfMemoryWhileWritingOrReadingLeavesNothing) {
    const std::vector<Bytes> profiles = {srgb, adobe};
    // Opened ahead of the sweeps, so that only the allocations of writing are made to fail and the
    // same handles serve for each attempt.
    const std::vector<ProfileRecord*> handles = open(profiles);
    for (const XformFlags flags : {0u, XFORM_HQ}) {
        // The default file callbacks allocate too.
        sweepAllocations(context, [&] { return write(handles, flags); },
                         {MOX_ERR_NO_MEMORY, MOX_ERR_REALLOC});
        const Bytes link = readFile(path);
        // The temporary transform is destroyed before the lambda returns its error, so nothing of
        // an attempt lives on into the next one.
        sweepAllocations(context, [&] { return Transform(context, {link}).error(); });
    }
    close(handles);
}

}  // namespace
}  // namespace zoepcm::test

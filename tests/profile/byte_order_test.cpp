#include <zoepcm/lowlevel/byte_order.h>
#include <zoepcm/private_tags.h>

#include <random>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

// The copy is exactly as long as the tag, so the sanitizer sees any step outside it.
Bytes converted(Bytes tag, uint32_t countsCharacters = 1) {
    SwapTaggedData(nullptr, tag.data(), tag.size(), countsCharacters, 0);
    return tag;
}

void expectBothWays(const BothOrders& tag, uint32_t countsCharacters = 1) {
    EXPECT_EQ(converted(tag.file, countsCharacters), tag.host);
    EXPECT_EQ(converted(tag.host, countsCharacters), tag.file);
}

BothOrders oneEntryCurve() {
    return BothOrders("curv").words({1}).halves({0x0233}).bytes({0xAB, 0xCD});
}

BothOrders gammaCurve() {
    return BothOrders("para").halves({0}).bytes({1, 2}).words({0x00023333});
}

BothOrders description() {
    BothOrders tag("desc");
    tag.words({4}).text("abc").zeros(1).words({0, 4}).wideText("abc").zeros(2);
    return tag.halves({0x0102}).bytes({4}).text("abc").zeros(64);
}

BothOrders localized() {
    return BothOrders("mluc").words({1, 12}).halves({0x656E, 0x5553}).words({6, 28}).wideText("abc");
}

BothOrders privateInfo(uint32_t version) {
    BothOrders tag("qxmI");
    tag.words({236, version, version})
        .zeros(88)
        .words({0x01020304})
        .text(std::string(64, 'a') + "bc")
        .zeros(62);
    return version == 0x01000000 ? tag.bytes({1, 2, 3, 4, 5, 6, 7, 8}) : tag.words({1, 2});
}

BothOrders operations() {
    BothOrders data;
    data.words({1, 0, 8, 0, 3, 5}).words({5, 0, 4, 0}).halves({1, 2}).words({2, 0, 3, 0}).bytes({1, 2, 3});
    return data.words({7, 0, 4, signature("A2B0")}).bytes({1, 2, 3, 4}).words({9, 0, 4, 0, 6});
}

BothOrders wideTable() {
    return BothOrders()
        .words({1, signature("A2B0")})
        .bytes({3, 16, 1, 16, 2, 0, 0, 0})
        .halves({0x0102, 0x0304});
}

// A tag of every layout, some of them with elements that are shared or overlap.
std::vector<BothOrders> sampleTags() {
    const BothOrders matrix = BothOrders().words({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const BothOrders grid = BothOrders().bytes({2}).zeros(15).bytes({2, 0, 0, 0}).halves({1, 2, 3, 4});
    const BothOrders device = BothOrders().words({1, 2, 3, 4, 5});
    const BothOrders curves = oneEntryCurve().append(gammaCurve());
    return {
        BothOrders("XYZ ").words({1, 2, 3}).bytes({4, 5}),
        BothOrders("ui64").words({1, 2}),
        BothOrders("dtim").halves({2024, 1, 2, 3, 4, 5}),
        BothOrders("data").words({1}).text("abcd"),
        BothOrders("dict").text("unknown types stay"),
        BothOrders("curv").words({3}).halves({1, 2, 3}),
        gammaCurve(),
        BothOrders("mft1").bytes({1, 1, 2, 0}).append(matrix).bytes({1, 2, 3, 4}),
        BothOrders("mft2").bytes({1, 1, 2, 0}).append(matrix).halves({2, 2, 1, 2}),
        BothOrders("ncol").words({1, 2}).text("name"),
        BothOrders("ncl2")
            .words({7, 1, 1})
            .zeros(64)
            .text("name")
            .zeros(28)
            .halves({1, 2, 3, 4})
            .text("tail"),
        description(),
        localized(),
        BothOrders("pseq")
            .words({2})
            .append(device)
            .append(description())
            .append(localized())
            .append(device)
            .append(localized())
            .append(description()),
        // B curves of two types, a matrix, the same curves as M curves, a grid, and the second as the A
        // curve.
        BothOrders("mAB ")
            .bytes({1, 2, 0, 0})
            .words({32, 64, 32, 112, 48})
            .append(curves)
            .append(matrix)
            .words({1, 2, 3})
            .append(grid)
            .text("tail"),
        // A matrix without its offsets, which would run into the curve.
        BothOrders("mBA ").bytes({1, 2, 0, 0}).words({68, 32, 0, 0, 0}).append(matrix).append(gammaCurve()),
        privateInfo(0x01070000),
        privateInfo(0x01000000),
        // Two sequences with the same operations.
        BothOrders("qxmP").words({2, 0, 1, 0, 5, 0, 103, 64, 2, 0, 5, 0, 103, 64}).append(operations()),
        BothOrders("qxmD").words({1, 0, 9, 4, 28}).text("data"),
        // Tables that are not in directory order.
        BothOrders("qxmT").words({2, 0, 1, 20, 60, 2, 20, 40}).append(wideTable()).append(wideTable()),
    };
}

TEST(ByteOrder, ConvertsTheNumbersOfEveryTypeOnce) {
    for (const BothOrders& tag : sampleTags()) {
        SCOPED_TRACE(std::string(tag.file.begin(), tag.file.begin() + 4));
        expectBothWays(tag);
    }
}

TEST(ByteOrder, LeavesTheAttributesAndReservedBytesOfAHeader) {
    BothOrders head;
    head.words({1, 2, 3, 4, 5, 6}).halves({1, 2, 3, 4, 5, 6}).words({1, 2, 3, 4, 5}).text("attribut");
    head.words({1, 2, 3, 4, 5}).text("reserved").zeros(36).words({1});
    BothOrders untouchedDirectory = head;
    untouchedDirectory.text("desc").zeros(8);
    head.words({signature("desc"), 144, 4});

    SwapHeadBytes(head.file.data(), 0, 144);
    SwapHeadBytes(untouchedDirectory.file.data(), 1, 144);
    EXPECT_EQ(head.file, head.host);
    EXPECT_EQ(untouchedDirectory.file, untouchedDirectory.host);
}

TEST(ByteOrder, FindsTheLayoutOfEachKindOfDescription) {
    const auto script = BothOrders().halves({0x0102}).bytes({5}).text("abcd").zeros(63);
    const auto ascii = BothOrders("desc").words({5}).text("abcd").zeros(1);
    for (const uint32_t countsCharacters : {0, 1}) {
        expectBothWays(description(), countsCharacters);
        expectBothWays(BothOrders(ascii).words({0, 5}).text("abcd").zeros(1).append(script),
                       countsCharacters);
        expectBothWays(BothOrders(ascii).words({0x656E5553, 2}).wideText("xy").append(script),
                       countsCharacters);
        expectBothWays(BothOrders(ascii).zeros(3).words({0, 5}).wideText("abcd").zeros(4).append(script),
                       countsCharacters);
    }
    expectBothWays(BothOrders(ascii).words({0, 5}).bytes({0xFE, 0xFF}).wideText("abcd").append(script), 1);
    expectBothWays(BothOrders(ascii).words({0, 10}).bytes({0xFE, 0xFF}).wideText("abcd").append(script), 0);
    expectBothWays(BothOrders("desc").bytes({0x7F, 0, 0, 0x70}).text("too short"));
}

TEST(ByteOrder, ConvertsACurveSetUpToItsCountOrItsEnd) {
    BothOrders set = oneEntryCurve().append(gammaCurve()).append(oneEntryCurve());
    Bytes cut(set.file.begin(), set.file.end() - 3);
    SwapCurveType(nullptr, cut.data(), 200, 1, cut.size());
    EXPECT_TRUE(std::equal(cut.begin(), cut.end() - 1, set.host.begin()));

    set.text("curv").zeros(8);
    SwapCurveType(nullptr, set.file.data(), 3, 1, set.file.size());
    EXPECT_EQ(set.file, set.host);
}

// Runs `swap(bytes, size, inward)` on the file's form, and then on its own result.
void expectSwapped(const BothOrders& sample, const std::function<void(uint8_t*, uint32_t, int32_t)>& swap) {
    Bytes bytes = sample.file;
    swap(bytes.data(), bytes.size(), 1);
    EXPECT_EQ(bytes, sample.host);
    swap(bytes.data(), bytes.size(), 0);
    EXPECT_EQ(bytes, sample.file);
}

TEST(ByteOrder, ConvertsTheRestOfATagAfterItsSignature) {
    const auto afterSignature = [](auto swap) {
        return [=](uint8_t* tag, uint32_t size, int32_t inward) {
            SwapToEnd32(tag, 4, tag);
            swap(tag, size, inward);
        };
    };
    for (const auto swap : {SwapProfileDescriptionTag, SwapDescTextDataICC32}) {
        expectSwapped(description(),
                      afterSignature([=](auto tag, auto size, auto inward) { swap(tag, size, 1, inward); }));
    }
    expectSwapped(BothOrders("pseq").words({1, 1, 2, 3, 4, 5}).append(description()).append(description()),
                  afterSignature([](auto tag, auto size, auto inward) {
                      SwapProfileSequence(nullptr, tag, size, inward);
                  }));
    expectSwapped(BothOrders("qxmP").words({1, 0, 1, 0, 5, 0, 103, 40}).append(operations()),
                  afterSignature([](auto tag, auto size, auto) { SwapPrivateTagTable(tag, size); }));
}

TEST(ByteOrder, ConvertsPartsOfTagsUpToTheNearestBound) {
    expectSwapped(operations().text("beyond the count"), [](auto data, auto size, auto inward) {
        SwapSequence(data, 5, size, inward, data + size);
    });
    expectSwapped(BothOrders().halves({1, 2}).text("tail"), [](auto data, auto size, auto) {
        SwapOperParms(data, MOX_OPERATION_COLOR_WARP, size, data + 5);
    });
    expectSwapped(wideTable(), [](auto table, auto size, auto) { SwapPITable(table, size); });
    expectSwapped(BothOrders().text(std::string(31, 'n')).zeros(1).halves({1, 2, 3, 4, 5}).text("tail"),
                  [](auto colors, auto, auto) { SwapNamedColorValue(colors, 1, 3, 2); });
    expectSwapped(BothOrders().text("a").halves({1, 2}).text("z"),
                  [](auto base, auto size, auto) { SwapToEnd16(base, size, base + 1); });
}

TEST(ByteOrder, ReadsAndWritesUnalignedNumbers) {
    uint8_t bytes[5] = {};
    LongToBytes(bytes + 1, 0x04030201);
    EXPECT_EQ(Bytes(bytes, bytes + 5), (Bytes{0, 1, 2, 3, 4}));
    EXPECT_EQ(std::tuple(NewBytesToLong(bytes + 1), NewBytesToShort(bytes + 1)),
              std::tuple(0x01020304U, 0x0102));
    EXPECT_EQ(std::tuple(Get32bitsValue(bytes + 1), Get16bitsValue(bytes + 1)),
              std::tuple(0x04030201U, 0x0201));
    EXPECT_EQ(BytesToLong(bytes + 1), 0x04030201U);
}

TEST(ByteOrder, GivesBackAnyCutOrDamagedTag) {
    std::mt19937 random(1);
    for (const BothOrders& sample : sampleTags()) {
        SCOPED_TRACE(std::string(sample.file.begin(), sample.file.begin() + 4));
        for (size_t size = 0; size <= sample.file.size(); ++size) {
            const Bytes cut(sample.file.begin(), sample.file.begin() + size);
            ASSERT_EQ(converted(converted(cut)), cut);
        }
        for (int round = 0; round < 2000; ++round) {
            Bytes damaged = sample.file;
            for (int i = 0; i < 3; ++i)
                damaged[4 + random() % (damaged.size() - 4)] = random() >> random() % 32;
            const Bytes back = converted(converted(damaged));
            // The layout of a description is a guess, which damage can make differ between the directions.
            ASSERT_TRUE(back == damaged || readWord(damaged, 0) == signature("desc")) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace zoepcm::test

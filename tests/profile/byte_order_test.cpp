/*
 * Checks the in-place conversion of ICC profile data between the big-endian order of a file and
 * the order of the host. The builders put together each sample in both forms at once, so a
 * conversion can be compared with the other form in either direction. The same samples are then
 * cut short and damaged at random, where most types must come back unchanged after two
 * conversions. Text descriptions are compared with a separate model instead, because their layout
 * has to be guessed from the bytes.
 */
#include <zoepcm/lowlevel/byte_order.h>
#include <zoepcm/private_tags.h>

#include <algorithm>
#include <optional>
#include <random>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

// The copy is exactly as long as the tag, so the sanitizer sees any step outside it.
Bytes converted(Bytes tag, uint32_t countsCharacters = 1) {
    // The call is the same for a tag in file order and for one in host order, so the direction has
    // to come from the tag's own bytes. The conversion works in place, on the copy that was passed
    // by value.
    SwapTaggedData(nullptr, tag.data(), tag.size(), countsCharacters, 0);
    return tag;
}

// Both directions are needed because counts and offsets steer the conversion: inward they are
// usable only after they are swapped, outward only before.
void expectBothWays(const BothOrders& tag, uint32_t countsCharacters = 1) {
    EXPECT_EQ(converted(tag.file, countsCharacters), tag.host);
    EXPECT_EQ(converted(tag.host, countsCharacters), tag.file);
}

// The two bytes after the single 16-bit entry fill the curve up to 16 bytes. They are not zero, so
// a conversion that runs past the count shows.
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

// The count 236 covers all that follows it: 8 bytes of versions, 88 of zeros, 4 for the number,
// 128 of text and the last 8. Those last 8 are plain bytes under version 0x01000000 and two words
// otherwise, so the conversion has to look at the version inside the tag.
BothOrders privateInfo(uint32_t version) {
    BothOrders tag("qxmI");
    tag.words({236, version, version})
        .zeros(88)
        .words({0x01020304})
        .text(std::string(64, 'a') + "bc")
        .zeros(62);
    return version == 0x01000000 ? tag.bytes({1, 2, 3, 4, 5, 6, 7, 8}) : tag.words({1, 2});
}

// Each operation has a header of four words, the third of which is the size of its parameters. The
// kind in the first word decides whether these are words, halves or plain bytes. The sizes 8, 4,
// 3, 4 and 4 with five headers of 16 make the 103 bytes that the sequences below state, and the
// size of 3 leaves the later headers unaligned.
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
    // Sixteen bytes of grid points, then the width of a value: 2 means halves. Two points with two
    // outputs make the four values.
    const BothOrders grid = BothOrders().bytes({2}).zeros(15).bytes({2, 0, 0, 0}).halves({1, 2, 3, 4});
    const BothOrders device = BothOrders().words({1, 2, 3, 4, 5});
    const BothOrders curves = oneEntryCurve().append(gammaCurve());
    // Shared elements are the hard case, since a second conversion would undo the first. In "mAB "
    // the B and M curves both start at 32, and the A curve at 48 is the second of them; both
    // "qxmP" sequences start at 64. In "pseq" no size is given for the texts, so each must be
    // measured to find what follows it.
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
    // Copied before the directory entry is added. The text and zeros appended to this copy are the
    // same in both forms, so the entry must stay as it is when the second argument of
    // SwapHeadBytes is 1.
    BothOrders untouchedDirectory = head;
    untouchedDirectory.text("desc").zeros(8);
    head.words({signature("desc"), 144, 4});

    SwapHeadBytes(head.file.data(), 0, 144);
    SwapHeadBytes(untouchedDirectory.file.data(), 1, 144);
    EXPECT_EQ(head.file, head.host);
    EXPECT_EQ(untouchedDirectory.file, untouchedDirectory.host);
}

// Descriptions of each layout, with the text-count flags that they are converted with.
std::vector<std::pair<BothOrders, std::vector<uint32_t>>> descriptionLayouts() {
    const auto script = BothOrders().halves({0x0102}).bytes({5}).text("abcd").zeros(63);
    const auto ascii = BothOrders("desc").words({5}).text("abcd").zeros(1);
    const std::vector<uint32_t> both = {0, 1};
    // The ASCII text ends at 17, so only a padded layout has its Unicode part at 20. A text that
    // starts with FE FF does not repeat the ASCII one at its first byte, so the flag decides what
    // the count means: 5 characters with 1, and 10 bytes with 0. The count of the last sample fits
    // in neither byte order, so only the signature is converted.
    return {
        {description(), both},
        {BothOrders(ascii).words({0, 5}).text("abcd").zeros(1).append(script), both},
        {BothOrders(ascii).words({0x656E5553, 2}).wideText("xy").append(script), both},
        {BothOrders(ascii).zeros(3).words({0, 5}).wideText("abcd").zeros(4).append(script), both},
        {BothOrders(ascii).words({0, 5}).bytes({0xFE, 0xFF}).wideText("abcd").append(script), {1}},
        {BothOrders(ascii).words({0, 10}).bytes({0xFE, 0xFF}).wideText("abcd").append(script), {0}},
        // No Unicode text, and a ScriptCode text that repeats the ASCII one.
        {BothOrders(ascii).words({0, 0}).halves({0}).bytes({5}).text("abcd").zeros(63), both},
        {BothOrders("desc").bytes({0x7F, 0, 0, 0x70}).text("too short"), {1}},
    };
}

TEST(ByteOrder, FindsTheLayoutOfEachKindOfDescription) {
    for (const auto& [tag, flags] : descriptionLayouts()) {
        for (const uint32_t countsCharacters : flags) expectBothWays(tag, countsCharacters);
    }
}

TEST(ByteOrder, ConvertsACurveSetUpToItsCountOrItsEnd) {
    BothOrders set = oneEntryCurve().append(gammaCurve()).append(oneEntryCurve());
    // The set is 48 bytes long, and the cut leaves one byte of the last curve's 16-bit entry. That
    // byte is left out of the comparison. The count of 200 curves is far too high, so the end of
    // the data has to stop the loop.
    Bytes cut(set.file.begin(), set.file.end() - 3);
    SwapCurveType(nullptr, cut.data(), 200, 1, cut.size());
    EXPECT_TRUE(std::equal(cut.begin(), cut.end() - 1, set.host.begin()));

    // A fourth curve, equal in both forms, has to stay untouched because the count is 3.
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
    // The functions below expect a signature that is already converted, so the wrapper swaps the
    // first word before it calls them.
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
    // The bound at 5 lies before the size of 8. It leaves room for two halves and one byte over,
    // which must stay.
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

// A plain reading of how a text description converts, for any bytes: the counts are read as the host
// reads them, the layout is the first of the standard and the padded one that fits, and only the ASCII
// count, the Unicode language and count and the ScriptCode code are converted. Beyond the tag are zeros.
Bytes convertedDescription(Bytes tag, bool inward, bool countsCharacters = true) {
    const uint64_t size = tag.size();
    const auto byteAt = [&](uint64_t at) -> uint32_t { return at < size ? tag[at] : 0; };
    // Inward the first byte is the highest, outward the lowest: 00 00 00 05 reads as 5 inward and
    // as 0x05000000 outward. The 64-bit result keeps later sums of counts from wrapping.
    const auto hostWord = [&](uint64_t at) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= byteAt(at + i) << (inward ? 24 - 8 * i : 8 * i);
        return uint64_t{value};
    };
    const auto swap = [&](uint64_t at, int width) { std::reverse(&tag[at], &tag[at + width]); };
    const auto padding = [](uint64_t length) { return (4 - length % 4) % 4; };

    swap(0, 4);
    if (size < 12) return tag;
    // The count must be read before it is swapped below. One that does not fit ends the conversion
    // with only the signature swapped.
    const uint64_t ascii = hostWord(8);
    if (ascii > size || ascii + 12 > size) return tag;
    const uint32_t c0 = byteAt(12), c1 = byteAt(13);
    swap(8, 4);

    // Answers where the ScriptCode part starts when the Unicode part at `unicode` fits.
    bool wide = countsCharacters;
    // Besides its answer this sets `wide`, and what the standard layout found out about the text
    // stays in force when the padded layout is tried after it.
    const auto scriptPart = [&](uint64_t unicode, bool padded) -> std::optional<uint64_t> {
        const uint64_t language = hostWord(unicode), count = hostWord(unicode + 4), text = unicode + 8;
        if (count > size || text + count > size) return std::nullopt;
        // The first bytes of the Unicode text, read only when it has more than one unit.
        uint32_t b[6] = {};
        for (int i = 0; i < 6 && count > 1; ++i) b[i] = byteAt(text + i);
        const auto repeatsAscii = [&](const uint32_t* at) { return at[0] == c0 && at[1] == c1; };
        const auto repeatsAsciiWide = [&](const uint32_t* at) {
            return at[0] == 0 && at[1] == c0 && at[2] == 0 && at[3] == c1;
        };
        // Without a language the count may mean bytes or characters. A text that repeats the ASCII
        // one directly has one byte per character, and one with a zero before each letter has two;
        // if neither matches, `wide` keeps its value.
        if (count > 1 && language == 0) {
            if (repeatsAscii(b)) wide = false;
            if (repeatsAsciiWide(b)) wide = true;
        }
        const uint64_t length = wide || language != 0 ? 2 * count : count;
        if (length > size || text + length > size) return std::nullopt;
        const uint64_t script = text + length + (padded ? padding(length) : 0);
        const uint64_t scriptLength = byteAt(script + 2);
        if (scriptLength > size || script + 3 + scriptLength > size) return std::nullopt;
        if (padded || language != 0) return script;

        // Without a language the standard layout needs evidence that the padded one does not.
        if (length > 1) {
            // Written with additions so that unsigned counts cannot wrap below 0. For an ASCII
            // count of 5 the counts 4, 5, 6 and also 10 pass.
            const auto near = [&](uint64_t other) { return count + 1 >= other && count <= other + 1; };
            if (!near(ascii) && count != 2 * ascii && !near(scriptLength)) return std::nullopt;
            const uint32_t* start = b[0] == 0xFE && b[1] == 0xFF ? b + 2 : b;
            return repeatsAscii(start) || repeatsAsciiWide(start) ? std::optional(script) : std::nullopt;
        }
        // With hardly any Unicode text to compare, the ScriptCode part has to speak for the
        // layout: by a code, by a length below 2, or by repeating the ASCII text.
        const bool hasCode = byteAt(script) != 0 || byteAt(script + 1) != 0;
        const bool repeats = byteAt(script + 3) == c0 && byteAt(script + 4) == c1;
        return hasCode || scriptLength < 2 || repeats ? std::optional(script) : std::nullopt;
    };
    uint64_t unicode = 12 + ascii;
    std::optional<uint64_t> script = scriptPart(unicode, false);
    // `unicode` moves to the padded position as the call is made, so the swaps below hit the
    // layout that was accepted. An ASCII count of 5 moves it from 17 to 20. If neither layout
    // fits, nothing after the ASCII count is converted.
    if (!script) script = scriptPart(unicode += padding(ascii), true);
    if (script) {
        swap(unicode, 4);
        swap(unicode + 4, 4);
        swap(*script, 2);
    }
    return tag;
}

TEST(ByteOrder, GivesBackAnyCutOrDamagedTag) {
    std::mt19937 random(1);
    std::vector<BothOrders> samples = sampleTags();
    for (const auto& [description, flags] : descriptionLayouts()) samples.push_back(description);
    for (const BothOrders& sample : samples) {
        SCOPED_TRACE(std::string(sample.file.begin(), sample.file.begin() + 4));
        for (size_t size = 0; size <= sample.file.size(); ++size) {
            const Bytes cut(sample.file.begin(), sample.file.begin() + size);
            ASSERT_EQ(converted(converted(cut)), cut);
        }
        for (int round = 0; round < 2000; ++round) {
            Bytes damaged = sample.file;
            // The signature is spared, so the type stays the same. The random shift favors small
            // values, down to 0 or 1 for a shift by 31, which give counts and offsets that may
            // still fit.
            for (int i = 0; i < 3; ++i)
                damaged[4 + random() % (damaged.size() - 4)] = random() >> random() % 32;
            const Bytes once = converted(damaged), back = converted(once);
            if (readWord(damaged, 0) != signature("desc")) {
                ASSERT_EQ(back, damaged) << "round " << round;
                continue;
            }
            // The layout of a description is a guess, which damage can make differ between the directions.
            ASSERT_EQ(once, convertedDescription(damaged, /*inward=*/true)) << "round " << round;
            ASSERT_EQ(back, convertedDescription(once, /*inward=*/false)) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace zoepcm::test

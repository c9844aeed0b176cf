/*
 * Checks how text is read from the three tag types that hold it, and how a description is built. A
 * question goes through ask, or through askOf, which first puts a handmade tag into a profile; its
 * Answer gathers what the library returned and wrote. Expected answers are spelled out for
 * handmade tags, while for the public profiles asciiTextIn works them out from the stored bytes on
 * its own. The last tests call the functions that work on a bare tag and the builder.
 */
#include <zoepcm/lowlevel/tag_builders.h>
#include <zoepcm/lowlevel/tag_contents.h>

#include "tests/profile/opened.h"

namespace zoepcm::test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Size and code go both ways: before the call they hold the room in the buffer and the wanted
// locale, afterwards the size of the text and its code.
struct Answer {
    EngineError error;
    uint32_t size;
    uint32_t code;
    std::string buffer;

    bool operator==(const Answer&) const = default;
};

// GoogleTest finds this by its name and argument type, and a failed comparison then shows the four
// values.
void PrintTo(const Answer& answer, std::ostream* out) {
    *out << testing::PrintToString(std::tuple(answer.error, answer.size, answer.code, answer.buffer));
}

// With no room it asks for the size.
Answer ask(const Bytes& file, ICSignature tag, uint32_t kind, uint32_t room = 0, uint32_t code = 0) {
    const TestContext context;
    // The buffer starts full of question marks, so a byte that the library leaves alone shows up
    // in the comparison.
    Answer answer{MOX_OK, room, code, std::string(room, '?')};
    answer.error = MOX_GetTagText(context, Opened(context, file, MOX_OPEN_READ), tag, kind, &answer.size,
                                  &answer.code, room ? answer.buffer.data() : nullptr);
    return answer;
}

Answer askOf(std::string_view name, const Bytes& tag, uint32_t kind, uint32_t room = 0, uint32_t code = 0) {
    return ask(matrixProfile().tag(name, tag).build(), signature(name), kind, room, code);
}

// Each text is the last letter of its locale.
Bytes localizedTag(const std::vector<std::string_view>& locales) {
    Writer tag("mluc");
    tag.u32(locales.size()).u32(12);
    // Header and records take 16 + 12 bytes per locale, and each text is one unit of 2 bytes. With
    // four locales the texts start at byte 64, and that of the third is at 68.
    for (size_t i = 0; i < locales.size(); ++i)
        tag.text(locales[i]).u32(2).u32(16 + 12 * locales.size() + 2 * i);
    for (const std::string_view locale : locales) tag.u16(locale.back());
    return tag;
}

TEST(Text, ComesFromEachPartOfADescription) {
    const Bytes tag =
        Writer("desc").u32(4).text("abc").u8(0).text("enUS").u32(2).u16('x').u16('y').u16(7).u8(80).text(
            std::string(80, 's'));
    // The code of 9 comes back as 0: the ASCII part carries no code, and the library overwrites
    // the one passed in.
    EXPECT_EQ(askOf("desc", tag, MOX_TEXT_ASCII, 0, 9), (Answer{MOX_OK, 4, 0, ""}));
    EXPECT_EQ(askOf("dmnd", tag, MOX_TEXT_ASCII, 2), (Answer{MOX_OK, 2, 0, "ab"}));
    // The text takes 4 of the 5 bytes, and the rest must be cleared.
    EXPECT_EQ(askOf("dmdd", tag, MOX_TEXT_UNICODE, 5), (Answer{MOX_OK, 4, signature("enUS"), "\0x\0y\0"s}));
    // The tag claims 80 characters, but this part of a description has a fixed field of 67 bytes,
    // which caps the size.
    EXPECT_EQ(askOf("scrd", tag, MOX_TEXT_SCRIPTCODE), (Answer{MOX_OK, 67, 7, ""}));
    EXPECT_EQ(askOf("vued", tag, MOX_TEXT_SCRIPTCODE, 68),
              (Answer{MOX_OK, 67, 7, std::string(67, 's') + '\0'}));
    EXPECT_EQ(askOf("desc", tag, 4).error, MOX_ERR_PARAMETER);
    EXPECT_EQ(askOf("wtpt", tag, MOX_TEXT_ASCII).error, MOX_ERR_PARAMETER);
}

// A driver prints the buffer of a text of size 0 as it is.
TEST(Text, OfSizeZeroIsAnEmptyTerminatedText) {
    for (const uint32_t kind : {MOX_TEXT_ASCII, MOX_TEXT_UNICODE, MOX_TEXT_SCRIPTCODE}) {
        // A missing tag is no error, and the code of 9 is left as it was.
        EXPECT_EQ(ask(matrixProfile().build(), IC_TAG_MODEL_DESCRIPTION, kind, 3, 9),
                  (Answer{MOX_OK, 0, 9, "\0\0\0"s}));
        // With a locale of 0 a text without an English record is empty in each form. Asking for a
        // locale by name can still fall back to the first record, as the test of locales shows.
        EXPECT_EQ(askOf("desc", localizedTag({"deDE"}), kind, 2), (Answer{MOX_OK, 0, 0, "\0\0"s}));
        EXPECT_EQ(askOf("desc", Writer("mluc").u32(0).u32(12), kind, 2), (Answer{MOX_OK, 0, 0, "\0\0"s}));
    }
}

TEST(Text, OfACopyrightIsGivenInAllThreeForms) {
    const Bytes unterminated = Writer("text").text("abcd");
    // The size counts a terminator that the tag does not store: four letters give 5.
    EXPECT_EQ(askOf("cprt", unterminated, MOX_TEXT_ASCII, 0, 9), (Answer{MOX_OK, 5, 9, ""}));
    EXPECT_EQ(askOf("cprt", unterminated, MOX_TEXT_ASCII, 6), (Answer{MOX_OK, 5, 0, "abcd\0\0"s}));
    EXPECT_EQ(askOf("cprt", textTag("abc"), MOX_TEXT_UNICODE).size, 6U);
    // Three letters take 6 bytes without a terminator. Room for 5 cuts the last one in half, and
    // the size reports the 5 bytes written.
    EXPECT_EQ(askOf("cprt", textTag("abc"), MOX_TEXT_UNICODE, 5), (Answer{MOX_OK, 5, 0, "\0a\0b\0"s}));
    // Of the 90 letters 66 fit, since the last of the 67 bytes is the terminator.
    EXPECT_EQ(askOf("cprt", textTag(std::string(90, 'c')), MOX_TEXT_SCRIPTCODE, 68),
              (Answer{MOX_OK, 67, 0, std::string(66, 'c') + "\0\0"s}));
}

TEST(Text, IsChosenByLocale) {
    const Bytes tag = localizedTag({"deDE", "frCH", "enGB", "enAU"});
    // An exact match wins. For deCH the country of frCH counts for more than the language of deDE,
    // frFR finds its language, and jaJP matches nothing and gets the first record.
    const std::pair<std::string_view, std::string_view> choices[] = {
        {"enAU", "enAU"}, {"deCH", "frCH"}, {"frFR", "frCH"}, {"jaJP", "deDE"}};
    for (const auto& [wanted, given] : choices) {
        EXPECT_EQ(askOf("desc", tag, MOX_TEXT_UNICODE, 2, signature(wanted)),
                  (Answer{MOX_OK, 2, signature(given), "\0"s + given.back()}));
    }
    EXPECT_EQ(askOf("cprt", tag, MOX_TEXT_UNICODE, 2), (Answer{MOX_OK, 2, 0, "\0B"s}));
    EXPECT_EQ(askOf("desc", tag, MOX_TEXT_ASCII, 2, signature("enAU")), (Answer{MOX_OK, 2, 0, "U\0"s}));
    // An ASCII question stays with English: German is asked for and present, yet the first English
    // record answers.
    EXPECT_EQ(askOf("desc", tag, MOX_TEXT_ASCII, 2, signature("deDE")).buffer, "B\0"s);
    // American English goes before an English record that comes earlier.
    EXPECT_EQ(askOf("desc", localizedTag({"enGB", "enUS"}), MOX_TEXT_ASCII, 2).buffer, "S\0"s);
    // A language alone matches the records that name no country before those of its language.
    const std::string_view catalan = "ca\0\0"sv;
    EXPECT_EQ(
        askOf("desc", localizedTag({"enUS", catalan, "xxXX"}), MOX_TEXT_UNICODE, 2, signature("xx\0\0"sv))
            .code,
        signature(catalan));
}

TEST(Text, NeverComesFromOutsideItsTag) {
    // The text starts at byte 28 and the tag ends at 33, so there are 5 bytes, or two whole units,
    // to read.
    const auto record = [](uint32_t count, uint32_t length, uint32_t offset) {
        return Bytes(
            Writer("mluc").u32(count).u32(12).text("enUS").u32(length).u32(offset).text("\0a\0b\0"s));
    };
    // A length of 100 is cut to the 4 bytes of whole units. A text that starts at the end of the
    // tag, or past it, is empty without an error.
    EXPECT_EQ(askOf("desc", record(1, 100, 28), MOX_TEXT_UNICODE), (Answer{MOX_OK, 4, 0, ""}));
    EXPECT_EQ(askOf("desc", record(1, 1, 33), MOX_TEXT_UNICODE), (Answer{MOX_OK, 0, 0, ""}));
    EXPECT_EQ(askOf("desc", record(1, 2, 34), MOX_TEXT_ASCII), (Answer{MOX_OK, 0, 0, ""}));
    // These must fail even where 32-bit arithmetic would wrap to something that fits: 0x15555556
    // records of 12 bytes come to 8, 28 + 0xFFFFFFF0 comes to 12, and 0x80000000 units of 2 bytes
    // come to 0.
    for (const Bytes& tag :
         {record(2, 4, 28), record(0x15555556, 4, 28), record(1, 0xFFFFFFF0, 28),
          Bytes(Writer("desc").u32(0xFFFFFFFF)),
          Bytes(Writer("desc").u32(4).text("abc").u8(0).u32(0).u32(0x80000000).zeros(70))}) {
        EXPECT_EQ(askOf("desc", tag, MOX_TEXT_UNICODE).error, MOX_ERR_TAG_TRUNCATED);
    }
    EXPECT_EQ(askOf("cprt", bytesOf("text"), MOX_TEXT_ASCII).error, MOX_ERR_TAG_TRUNCATED);
}

// What an ASCII question with the default locale and `room` bytes answers, read plainly from a tag as the
// file stores it: a description's ASCII part, a plain text with its terminator, or the low bytes of the
// first English record of a localised text that lies in the tag (American English first).
Answer asciiTextIn(const Bytes& tag, uint32_t room) {
    Answer answer{MOX_OK, 0, 0, std::string(room, '\0')};
    const auto copy = [&](size_t from, size_t length) {
        answer.size = static_cast<uint32_t>(std::min<size_t>(length, room));
        // The size may exceed what the tag holds. For an unterminated "abcd" with room for 6, the
        // size is 5 but only 4 bytes are copied, and the zeroed buffer supplies the terminator.
        const size_t stored = std::min<size_t>(answer.size, tag.size() - from);
        std::copy_n(tag.begin() + static_cast<std::ptrdiff_t>(from), stored, answer.buffer.begin());
    };
    const uint32_t type = readWord(tag, 0);
    if (type == IC_TYPE_TEXT_DESCRIPTION) {
        copy(12, readWord(tag, 8));
    } else if (type == IC_TYPE_TEXT) {
        const auto end = std::find(tag.begin() + 8, tag.end(), 0);
        copy(8, end - tag.begin() - 8 + 1);  // the terminator is 0 too where the tag has none
    } else if (type == IC_TYPE_LOCALIZED_TEXT) {
        // A record whose text starts in the tag is cut to the whole units there.
        const auto usableLength = [&](size_t record) -> std::optional<uint64_t> {
            // Widened to 64 bits so that the sum cannot wrap. In a tag of 33 bytes, a length of
            // 100 at offset 28 has an excess of 95, which is rounded up to 96 and leaves 4.
            const uint64_t length = readWord(tag, record + 4), offset = readWord(tag, record + 8);
            if (offset > tag.size()) return std::nullopt;
            const uint64_t excess = offset + length > tag.size() ? offset + length - tag.size() : 0;
            return length - (excess + 1) / 2 * 2;
        };
        std::optional<size_t> chosen;
        // The first pass accepts only American English, the second any English. A choice in the
        // first stops both.
        for (const bool american : {true, false}) {
            for (size_t i = 0; i < readWord(tag, 8) && !chosen; ++i) {
                const size_t record = 16 + 12 * i;
                const uint32_t locale = readWord(tag, record);
                const bool english = locale >> 16 == ('e' << 8 | 'n');
                if (english && (!american || (locale & 0xFFFF) == ('U' << 8 | 'S')) && usableLength(record))
                    chosen = record;
            }
        }
        if (chosen) {
            // One byte of the room is kept for the terminator, so the room must be at least 1. The
            // size stays 0 here, and the test below does not compare it for this type.
            const size_t characters = std::min<size_t>(*usableLength(*chosen) / 2, room - 1);
            for (size_t i = 0; i < characters; ++i)
                answer.buffer[i] = static_cast<char>(tag[readWord(tag, *chosen + 8) + 2 * i + 1]);
        }
    }
    return answer;
}

TEST(Text, OfEveryPublicProfileIsTheTextThatItsFileHolds) {
    for (const Path& path : publicProfiles()) {
        const Bytes file = readFile(path);
        for (const ICSignature tag : {IC_TAG_DESCRIPTION, IC_TAG_COPYRIGHT}) {
            const Bytes stored = tagsInFile(file).at(tag);
            // Room for 5 bytes cuts longer texts, and one byte more than the whole tag leaves room
            // for any text in it.
            for (const uint32_t room : {5u, static_cast<uint32_t>(stored.size() + 1)}) {
                Answer answer = ask(file, tag, MOX_TEXT_ASCII, room);
                const Answer expected = asciiTextIn(stored, room);
                // What a localised text reports as its size with a buffer is not the question here.
                if (readWord(stored, 0) == IC_TYPE_LOCALIZED_TEXT) answer.size = expected.size;
                EXPECT_EQ(answer, expected) << path << " " << room;
            }
        }
    }
}

TEST(Text, IsReadFromABareTag) {
    const TestContext context;
    const Bytes description = Writer("desc").u32(4).text("abc\0enUS"s).u32(3).text("\0x\0y\0z"s).zeros(70);
    const Bytes file = matrixProfile().tag("desc", description).tag("cprt", localizedTag({"deDE"})).build();
    const Opened profile(context, file, MOX_OPEN_READ);
    const Bytes tag = profile.tag("desc"), localized = profile.tag("cprt");
    const uint32_t unicode = MOX_TEXT_UNICODE;

    uint32_t length = 0, code = 0, offset = 0, count = 0;
    EXPECT_EQ(
        getOffsetAndLen(IC_TAG_DESCRIPTION, unicode, &length, &code, &offset, 1, tag.data(), tag.size()),
        MOX_OK);
    EXPECT_EQ(getASCIIDescription(context, profile, IC_TAG_DESCRIPTION, tag.size(), &count), MOX_OK);
    // The ASCII part takes bytes 12 to 15, the language code 16 to 19 and the Unicode count 20 to
    // 23, so the text starts at 24. Its 3 units are 6 bytes, and the ASCII count of 4 includes the
    // terminator.
    EXPECT_EQ(std::tuple(length, code, offset, count), std::tuple(6U, signature("enUS"), 24U, 4U));

    std::string text(6, '?');
    // This sets the count to 6, which the next call then takes as the room in the buffer.
    EXPECT_EQ(GetTextLenFromTextType(0, unicode, &count, nullptr, 1, tag.data(), tag.size()), MOX_OK);
    EXPECT_EQ(GetTextFromTextType(0, unicode, &count, &code, text.data(), 1, tag.data(), tag.size()), MOX_OK);
    EXPECT_EQ(text, "\0x\0y\0z"s);
    // The code still holds enUS from above. The tag has only deDE, so that record is measured and
    // the code replaced by its locale.
    EXPECT_EQ(
        ConvertUniMultType(context, unicode, &length, &code, nullptr, localized.data(), localized.size()),
        MOX_OK);
    EXPECT_EQ(std::tuple(length, code), std::tuple(2U, signature("deDE")));
}

TEST(Text, IsBuiltIntoADescriptionInAllThreeForms) {
    for (const std::string& text : {""s, "abc"s, std::string(70, 'l')}) {
        // An empty text still has an ASCII count of 1, for the terminator, but counts of 0 in the
        // other two forms. With 70 letters the first two counts are 71, while the third stops at
        // 67: 66 letters and a zero.
        const uint32_t count = text.empty() ? 0 : text.size() + 1;
        const std::string script = text.substr(0, 66);
        BothOrders expected("desc");
        expected.words({uint32_t(text.size() + 1)}).text(text).zeros(1).words({0, count});
        expected.wideText(text).zeros(count ? 2 : 0).halves({0}).bytes({std::min(count, 67U)});
        expected.text(script).zeros(67 - script.size());
        EXPECT_EQ(fetch([&](void* tag, uint32_t* size) {
                      return createProfileDescriptionTag(text.c_str(), tag, size);
                  }),
                  expected.host);
    }
}

}  // namespace
}  // namespace zoepcm::test

// Choosing one text from a multi-localised tag.
#include <zoepcm/lowlevel/tag_contents.h>

#include <initializer_list>

#include "engine/core/result.h"
#include "profile/layout.h"
#include "profile/text/request.h"

namespace zoepcm {
namespace {

using namespace layout::localized;

// Language in the high half, country in the low.
constexpr uint32_t kUsEnglish = IC_SIGNATURE('e', 'n', 'U', 'S');
// Masks for a Preference: under kLanguage, enGB and enUS are equal, and under kCountry, enCA and
// frCA are.
constexpr uint32_t kLanguage = 0xFFFF0000;
constexpr uint32_t kCountry = 0x0000FFFF;
constexpr uint32_t kWholeLocale = kLanguage | kCountry;

// The text is a view into the tag and is valid only as long as the tag's bytes are.
struct Translation {
    uint32_t locale;
    ByteView text;  // big-endian UTF-16
};

// A record suits when the masked bits of its locale are those wanted.
struct Preference {
    uint32_t locale;
    uint32_t mask;
};

// Objects start in parse(), which makes sure that the whole record table is inside the tag. It
// does not promise that for the texts, so translation() checks and shortens each one when it is
// asked for.
class LocalizedText {
public:
    static Result<LocalizedText> parse(ByteView tag) {
        const LocalizedText text(tag);
        // The product is 64 bits wide because a large count would wrap in 32 bits and pass as a
        // small table.
        if (!tag.holds(kRecords, uint64_t{text.count()} * sizeof(Record))) return MOX_ERR_TAG_TRUNCATED;
        for (uint32_t i = 0; i < text.count(); ++i) {
            const uint64_t end = uint64_t{text.record(i).offset} + text.record(i).length;
            // This has to come before the comparison with the tag's size: a range that leaves 32
            // bits is an error, while one that merely passes the end of the tag is accepted and
            // cut later.
            if (end > UINT32_MAX) return MOX_ERR_TAG_TRUNCATED;
            if (end > tag.size()) break;  // the records after a cut text have not been converted
        }
        return text;
    }

    uint32_t count() const { return tag_.u32(kCount); }

    // A text that the end of the tag cuts loses whole characters.
    std::optional<Translation> translation(uint32_t index) const {
        const Record stored = record(index);
        if (stored.offset > tag_.size()) return std::nullopt;
        const ByteView text = tag_.from(stored.offset, stored.length);
        // If 7 bytes are left of a stored 10, 3 are missing and one byte of a split character is
        // dropped, leaving 6. An empty text is handled apart, since 0 - 1 would wrap.
        const size_t splitByte = text.empty() ? 0 : (stored.length - text.size()) % 2;
        return Translation{uint32_t{stored.language} << 16 | stored.country,
                           text.from(0, text.size() - splitByte)};
    }

    // The first record that suits the first preference that any suits.
    std::optional<Translation> find(std::initializer_list<Preference> preferences) const {
        // Preferences form the outer loop, so an exact match in the last record beats a looser
        // match in the first.
        for (const Preference& wanted : preferences) {
            for (uint32_t i = 0; i < count(); ++i) {
                const std::optional<Translation> found = translation(i);
                // The exclusive or leaves the bits that differ: enGB against enUS differs in the
                // low half alone, which kLanguage masks away.
                if (found && ((found->locale ^ wanted.locale) & wanted.mask) == 0) return found;
            }
        }
        return std::nullopt;
    }

private:
    explicit LocalizedText(ByteView tag) : tag_(tag) {}

    // The index must be below count(), the range that parse() has checked.
    Record record(uint32_t index) const {
        return tag_.read<Record>(kRecords + uint64_t{index} * sizeof(Record));
    }

    ByteView tag_;
};

// Only English is narrowed to ASCII.
std::optional<Translation> chooseEnglish(const LocalizedText& texts, uint32_t locale) {
    // A wish for enGB tries enGB, enUS, then any English. A wish for frFR starts at enUS, and if
    // there is no English at all the caller reports no text.
    const uint32_t first = (locale & kLanguage) == (kUsEnglish & kLanguage) ? locale : kUsEnglish;
    return texts.find({{first, kWholeLocale}, {kUsEnglish, kWholeLocale}, {kUsEnglish, kLanguage}});
}

// For frCA the order is frCA, another language of Canada, another French, then the first record. A
// locale of 0 states no wish and gets English or nothing.
std::optional<Translation> chooseUnicode(const LocalizedText& texts, uint32_t locale) {
    if (locale == 0) return chooseEnglish(texts, kUsEnglish);
    const auto found = texts.find({{locale, kWholeLocale}, {locale, kCountry}, {locale, kLanguage}});
    return found ? found : texts.translation(0);
}

// The request's size and code are references, so these writes reach the caller. A code of 0 on
// entry stays 0. The size counts no terminator, and it is left as it was when a buffer is filled.
void answerUnicode(const Translation& chosen, const TextRequest& request) {
    if (request.code != 0) request.code = chosen.locale;
    if (request.buffer) {
        std::ranges::copy(chosen.text.from(0, request.size), request.clearedBuffer().begin());
    } else {
        request.size = static_cast<uint32_t>(chosen.text.size());
    }
}

void answerAscii(const Translation& chosen, const TextRequest& request) {
    const size_t characters = chosen.text.size() / 2;
    request.code = 0;
    if (request.buffer) {
        const MutableByteView buffer = request.clearedBuffer();
        // The limit keeps the last byte of the cleared buffer as terminator, so 4 bytes take 3
        // characters. Each character gives its low byte: 00 41 becomes 41.
        for (size_t i = 0; i < characters && i + 1 < buffer.size(); ++i) {
            buffer.write(i, chosen.text.u8(2 * i + 1));
        }
    } else {
        request.size = static_cast<uint32_t>(characters + 1);
    }
}

EngineError answerNothing(const TextRequest& request) {
    request.answerNoText();
    request.code = 0;
    return MOX_OK;
}

}  // namespace

EngineError answerFromLocalizedText(ByteView tag, const TextRequest& request) {
    TRY_ASSIGN(const LocalizedText texts, LocalizedText::parse(tag));
    // A tag without records is answered before the kind is looked at, so even an unknown kind
    // succeeds here.
    if (texts.count() == 0) return answerNothing(request);
    if (request.kind < MOX_TEXT_ASCII || request.kind > MOX_TEXT_SCRIPTCODE) return MOX_ERR_PARAMETER;

    const bool isUnicode = request.kind == MOX_TEXT_UNICODE;
    const auto chosen = isUnicode ? chooseUnicode(texts, request.code) : chooseEnglish(texts, request.code);
    if (!chosen) return answerNothing(request);
    if (isUnicode) {
        answerUnicode(*chosen, request);
    } else {
        answerAscii(*chosen, request);
    }
    return MOX_OK;
}

}  // namespace zoepcm

using namespace zoepcm;

// Both size and code are dereferenced and must not be null. A null buffer asks for the size.
EngineError ConvertUniMultType(EngineContext*, uint32_t kind, uint32_t* size, uint32_t* code, void* buffer,
                               const void* tag, uint32_t tagSize) {
    return answerFromLocalizedText({static_cast<const uint8_t*>(tag), tagSize}, {kind, *size, *code, buffer});
}

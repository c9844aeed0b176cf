// Byte order of text descriptions, multi-localised text, and the profile sequences that embed both.
// The texts themselves are never converted: UTF-16 stays big-endian.
#include <zoepcm/lowlevel/byte_order.h>

#include "profile/byte_order/convert.h"
#include "profile/layout.h"
#include "profile/text/description.h"

namespace zoepcm {
namespace {

constexpr uint32_t kSequenceCount = 8;
constexpr uint32_t kSequenceProfiles = 12;
constexpr unsigned kDeviceWords = 5;  // manufacturer, model, two of attributes, technology
constexpr uint32_t kDeviceSize = kDeviceWords * sizeof(uint32_t);

// Converts a description that has no padding, and answers its size.
uint64_t convertStandardDescription(Converter tag, bool countsCharacters) {
    using namespace layout::description;
    const uint64_t unicodePart = uint64_t{kAsciiText} + tag.convert32(kAsciiCount);
    tag.convert32(unicodePart);
    const uint64_t count = tag.convert32(unicodePart + kUnicodeCount);
    const uint64_t scriptPart = unicodePart + kUnicodeText + (countsCharacters ? 2 * count : count);
    tag.convert16(scriptPart);
    return scriptPart + kScriptPartSize;
}

// Converts a multi-localised text, and answers where the last of its records and texts ends.
uint64_t convertLocalizedRecords(Converter tag) {
    using namespace layout::localized;
    const uint64_t recordsEnd = kRecords + uint64_t{tag.peek32(kCount)} * sizeof(Record);
    tag.convert32s(kCount, 2);
    uint64_t textsEnd = 0;
    for (uint64_t at = kRecords; at < recordsEnd && tag.holds(at, sizeof(Record)); at += sizeof(Record)) {
        tag.convert16s(at + offsetof(Record, language), 2);
        const uint64_t length = tag.convert32(at + offsetof(Record, length));
        textsEnd = std::max(textsEnd, length + tag.convert32(at + offsetof(Record, offset)));
        if (textsEnd > tag.size()) break;
    }
    return std::max(recordsEnd, textsEnd);
}

// Converts the text at the start of `rest`, and answers what follows it.
Converter convertEmbeddedText(Converter rest) {
    const bool isLocalized = rest.peek32(0) == IC_TYPE_LOCALIZED_TEXT;
    rest.convert32s(0, 2);
    if (isLocalized) return rest.part(convertLocalizedRecords(rest));
    return rest.part(convertStandardDescription(rest, /*countsCharacters=*/true));
}

}  // namespace

void convertDescription(Converter tag, bool countsCharacters) {
    if (!asciiLengthOf(tag.bytes(), tag.order())) return;
    if (const auto parts = locateDescriptionParts(tag.bytes(), tag.order(), countsCharacters)) {
        tag.convert32s(parts->unicodePart, 2);
        tag.convert16(parts->scriptPart);
    }
    tag.convert32(layout::description::kAsciiCount);
}

void convertLocalizedText(Converter tag) {
    convertLocalizedRecords(tag);
}

void convertProfileSequence(Converter tag) {
    Converter rest = tag.part(kSequenceProfiles);
    for (uint32_t count = tag.convert32(kSequenceCount); count > 0 && rest.size() >= kDeviceSize; --count) {
        rest.convert32s(0, kDeviceWords);
        const Converter model = convertEmbeddedText(rest.part(kDeviceSize));
        rest = convertEmbeddedText(model);
    }
}

}  // namespace zoepcm

using namespace zoepcm;

void SwapProfileDescriptionTag(void* tag, uint32_t size, uint32_t countsCharacters, int32_t inward) {
    convertDescription(Converter(tag, size, inward != 0), countsCharacters != 0);
}

void SwapDescTextDataICC32(void* tag, uint32_t size, uint32_t countsCharacters, int32_t inward) {
    convertStandardDescription(Converter(tag, size, inward != 0), countsCharacters != 0);
}

void SwapProfileSequence(EngineContext*, void* tag, uint32_t size, int32_t inward) {
    convertProfileSequence(Converter(tag, size, inward != 0));
}

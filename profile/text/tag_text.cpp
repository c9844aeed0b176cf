// The text query, and its answers from text descriptions and plain text.
#include <zoepcm/lowlevel/tag_contents.h>

#include <array>

#include "profile/layout.h"
#include "profile/private/info.h"
#include "profile/tags.h"
#include "profile/text/description.h"
#include "profile/text/request.h"

namespace zoepcm {
namespace {

using namespace layout::description;

constexpr std::array kTextTags = {IC_TAG_DESCRIPTION,         IC_TAG_MANUFACTURER_DESCRIPTION,
                                  IC_TAG_MODEL_DESCRIPTION,   IC_TAG_SCREENING_DESCRIPTION,
                                  IC_TAG_VIEWING_DESCRIPTION, IC_TAG_COPYRIGHT};

// A view into the tag's bytes, which have to outlive it.
struct TextPart {
    ByteView text;
    uint32_t code;
};

Result<TextPart> partOfDescription(ByteView tag, uint32_t kind, bool countsCharacters) {
    if (tag.size() < kAsciiText) return MOX_ERR_TAG_TRUNCATED;
    if (kind < MOX_TEXT_ASCII || kind > MOX_TEXT_SCRIPTCODE) return MOX_ERR_PARAMETER;
    const std::optional<uint32_t> asciiLength = asciiLengthOf(tag, ByteOrder::Host);
    if (!asciiLength) return MOX_ERR_TAG_TRUNCATED;
    // ASCII is answered before the other parts are located, so a tag whose later parts make no
    // sense still gives its ASCII text. It has no code, hence the 0.
    if (kind == MOX_TEXT_ASCII) return TextPart{tag.from(kAsciiText, *asciiLength), 0};

    const auto parts = locateDescriptionParts(tag, ByteOrder::Host, countsCharacters);
    if (!parts) return MOX_ERR_TAG_TRUNCATED;
    if (kind == MOX_TEXT_UNICODE) {
        const ByteView unicode = tag.from(parts->unicodePart);
        return TextPart{unicode.from(kUnicodeText, parts->unicodeLength), unicode.u32(0)};
    }
    const ByteView script = tag.from(parts->scriptPart);
    return TextPart{script.from(kScriptText, script.u8(kScriptCount)), script.u16(0)};
}

// Nothing is written to the request until the part has been found, so an error leaves size, code
// and buffer as they were.
EngineError answerFromDescription(ByteView tag, const TextRequest& request, bool countsCharacters) {
    TRY_ASSIGN(TextPart part, partOfDescription(tag, request.kind, countsCharacters));
    // The count of a ScriptCode text is a byte and can say up to 255, so the text is held to the
    // fixed size of that field.
    if (request.kind == MOX_TEXT_SCRIPTCODE) part.text = part.text.from(0, MOX_SCRIPTCODE_SIZE);
    // Clearing comes before copyOut, which receives the size by reference and may change it, while
    // clearedBuffer() needs the size of the whole buffer.
    if (request.buffer) request.clearedBuffer();
    copyOut(part.text, request.buffer, request.size);
    request.code = part.code;
    return MOX_OK;
}

// Writes big-endian UTF-16: 41 42 becomes 00 41 00 42. The loop sets the low bytes and relies on
// the cleared buffer for the zeros. The size leaves out a terminator, unlike that of answerNarrow.
void answerWidened(ByteView text, const TextRequest& request) {
    if (!request.buffer) {
        request.size = static_cast<uint32_t>(2 * text.size());
        return;
    }
    const MutableByteView buffer = request.clearedBuffer();
    for (size_t i = 0; i < text.size(); ++i) buffer.write(2 * i + 1, text.u8(i));
}

// An unknown kind is copied as ASCII, but a query for its size leaves the size alone.
void answerNarrow(ByteView text, const TextRequest& request) {
    // One byte less than the field, so that the size with the terminator still fits it.
    if (request.kind == MOX_TEXT_SCRIPTCODE) text = text.from(0, MOX_SCRIPTCODE_SIZE - 1);
    const auto terminatedSize = static_cast<uint32_t>(text.size() + 1);
    if (request.buffer) {
        std::ranges::copy(text.from(0, request.size), request.clearedBuffer().begin());
        // The copy above needs the old size, so the size changes last. For a text of 5 bytes, a
        // size of 20 becomes 6 and a size of 4 stays 4.
        request.size = std::min(request.size, terminatedSize);
    } else if (request.kind == MOX_TEXT_ASCII || request.kind == MOX_TEXT_SCRIPTCODE) {
        request.size = terminatedSize;
    }
}

EngineError answerFromPlainText(ByteView tag, const TextRequest& request) {
    if (tag.size() < kTagHeadSize) return MOX_ERR_TAG_TRUNCATED;
    const ByteView rest = tag.from(kTagHeadSize);
    // The text ends at the first zero byte. Without one, find() gives the end and the whole rest
    // is the text.
    const ByteView text = rest.from(0, static_cast<size_t>(std::ranges::find(rest, 0) - rest.begin()));
    if (request.kind == MOX_TEXT_UNICODE) {
        answerWidened(text, request);
    } else {
        answerNarrow(text, request);
    }
    return MOX_OK;
}

// Unlike conversion, the query lets an old client or an old private format keep counting bytes.
Result<bool> callerCountsCharacters(EngineContext* context, const ProfileRecord& profile) {
    TRY_ASSIGN(const uint32_t format, loadFormatVersion(context, profile));
    // Both the client and the private format must be recent enough. A format of 0 does not hold a
    // recent client back.
    return profile.descriptor.clientVersion >= kFirstToCountCharacters &&
           (format == 0 || format >= kFirstToCountCharacters);
}

EngineError answer(EngineContext* context, const ProfileRecord& profile, ICSignature name,
                   const TextRequest& request) {
    // A missing tag is a success with an empty text. Other errors of the lookup are not handled
    // here; loadTag is left to report what goes wrong.
    if (findTag(profile, name).error() == MOX_ERR_TAG_NOT_FOUND) {
        request.answerNoText();
        return MOX_OK;
    }
    TRY_ASSIGN(const Block<uint8_t> block, loadTag(context, profile, name));
    const ByteView tag = viewOf(block);
    if (tag.u32(0) == IC_TYPE_LOCALIZED_TEXT) return answerFromLocalizedText(tag, request);
    if (name == IC_TAG_COPYRIGHT) return answerFromPlainText(tag, request);
    // The version is loaded just for descriptions, so a failure to read it cannot spoil the
    // answers above.
    TRY_ASSIGN(const bool countsCharacters, callerCountsCharacters(context, profile));
    return answerFromDescription(tag, request, countsCharacters);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_GetTagText(EngineContext* context, ProfileRecord* profile, ICSignature tag, uint32_t kind,
                           uint32_t* size, uint32_t* code, void* buffer) {
    if (!code) return MOX_ERR_PARAMETER;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!size || std::ranges::find(kTextTags, tag) == kTextTags.end()) return MOX_ERR_PARAMETER;
    // A buffer without room succeeds with nothing written, and this is decided before the handles
    // are checked.
    if (buffer && *size == 0) return MOX_OK;
    TRY(checkHandles(context, profile));
    return answer(context, *profile, tag, {kind, *size, *code, buffer});
}

// The offset counts from the start of the tag, which works because the part found is a view into
// the same bytes.
EngineError getOffsetAndLen(ICSignature, uint32_t kind, uint32_t* length, uint32_t* code, uint32_t* offset,
                            uint32_t countsCharacters, const void* tag, uint32_t tagSize) {
    const ByteView bytes(static_cast<const uint8_t*>(tag), tagSize);
    TRY_ASSIGN(const TextPart part, partOfDescription(bytes, kind, countsCharacters != 0));
    *length = static_cast<uint32_t>(part.text.size());
    *offset = static_cast<uint32_t>(part.text.data() - bytes.data());
    if (code) *code = part.code;
    return MOX_OK;
}

EngineError GetTextFromTextType(ICSignature, uint32_t kind, uint32_t* size, uint32_t* code, void* buffer,
                                uint32_t countsCharacters, const void* tag, uint32_t tagSize) {
    // TextRequest needs something to refer to, so a caller who passes no code gets this local
    // variable in its place.
    uint32_t unwantedCode = 0;
    return answerFromDescription({static_cast<const uint8_t*>(tag), tagSize},
                                 {kind, *size, code ? *code : unwantedCode, buffer}, countsCharacters != 0);
}

EngineError GetTextLenFromTextType(ICSignature name, uint32_t kind, uint32_t* size, uint32_t* code,
                                   uint32_t countsCharacters, const void* tag, uint32_t tagSize) {
    // The null buffer turns the same call into a query for the size.
    return GetTextFromTextType(name, kind, size, code, nullptr, countsCharacters, tag, tagSize);
}

EngineError getASCIIDescription(EngineContext* context, ProfileRecord* profile, ICSignature tag,
                                uint32_t tagSize, uint32_t* count) {
    TRY(checkHandles(context, profile));
    TRY_ASSIGN(const Block<uint8_t> bytes, loadTag(context, *profile, tag));
    // The smaller of the real and the claimed size has to reach the ASCII text, which also covers
    // the count read next.
    if (std::min<size_t>(bytes.size(), tagSize) < kAsciiText) return MOX_ERR_TAG_TRUNCATED;
    *count = viewOf(bytes).u32(kAsciiCount);
    return MOX_OK;
}

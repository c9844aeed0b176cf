// The tags from which the engine's own profiles are made.
#include "profile/tag_builders.h"

#include <zoepcm/lowlevel/tag_builders.h>

#include <cmath>

#include "profile/layout.h"
#include "profile/tags.h"

namespace zoepcm {
namespace {

// Builds text, description, curve and XYZ tags in memory, either as blocks of the context or in a
// buffer of the caller. Most builders compute the full size, let this function allocate it and
// store the type signature at the start, then write their values behind the tag head. Descriptions
// are laid out by a writer of their own, which both the block builder and the public function
// share. The size functions and the writers must agree on the layout, so change them together.
Block<uint8_t> startTag(EngineContext* context, ICSignature type, uint64_t size) {
    Block<uint8_t> tag = allocate<uint8_t>(context, size);
    if (tag) storeUnaligned(tag.data(), type);
    return tag;
}

template <typename T>
void writeAll(MutableByteView tag, uint64_t offset, std::span<const T> values) {
    for (size_t i = 0; i < values.size(); ++i) tag.write(offset + i * sizeof(T), values[i]);
}

// A description repeats its text as Unicode and as ScriptCode, unless it is empty.
uint32_t repeatedCount(std::string_view text) {
    return text.empty() ? 0 : static_cast<uint32_t>(text.size() + 1);
}

uint64_t descriptionSize(std::string_view text) {
    using namespace layout::description;
    // For "abc" the ASCII part takes 4 bytes with its terminator and the Unicode part 4 units, or
    // 8 bytes. An empty text still has its ASCII terminator, but no Unicode units. The ScriptCode
    // part has a fixed size whatever the text.
    return kAsciiText + text.size() + 1 + kUnicodeText + uint64_t{2} * repeatedCount(text) + kScriptPartSize;
}

void writeDescription(MutableByteView tag, std::string_view text) {
    using namespace layout::description;
    // The memory may hold anything, as it comes from allocateForOverwrite or from a caller. The
    // zeros also serve as terminators, as high bytes of the Unicode units and as padding of the
    // ScriptCode part.
    std::ranges::fill(tag, 0);
    tag.write(0, IC_TYPE_TEXT_DESCRIPTION);
    tag.write(kAsciiCount, static_cast<uint32_t>(text.size() + 1));
    writeAll<char>(tag, kAsciiText, text);

    const uint32_t count = repeatedCount(text);
    const MutableByteView unicode = tag.from(kAsciiText + text.size() + 1);
    unicode.write(kUnicodeCount, count);
    // Each character goes into the second byte of its unit, so "A" becomes 00 41 on any host,
    // while the counts are in host order.
    for (size_t i = 0; i < text.size(); ++i) unicode.write(kUnicodeText + 2 * i + 1, text[i]);

    const MutableByteView script = unicode.from(kUnicodeText + uint64_t{2} * count);
    // The count includes the terminator. A long text is cut to one character less than the field,
    // which keeps the last byte zero.
    script.write(kScriptCount, static_cast<uint8_t>(std::min<uint32_t>(count, MOX_SCRIPTCODE_SIZE)));
    writeAll<char>(script, kScriptText,
                   {text.data(), std::min<size_t>(text.size(), MOX_SCRIPTCODE_SIZE - 1)});
}

// A spare entry follows the last, and an empty curve is as long as one with a single entry.
uint64_t curveSize(uint64_t entries) {
    // With 0 or 1 entries there is room for 2, or 4 bytes; with 256 there is room for 257, or 514
    // bytes.
    return layout::curve::kEntries + (std::max<uint64_t>(entries, 1) + 1) * sizeof(uint16_t);
}

}  // namespace

Block<uint8_t> makeTextTag(EngineContext* context, std::string_view text) {
    Block<uint8_t> tag = startTag(context, IC_TYPE_TEXT, kTagHeadSize + text.size() + 1);
    writeAll<char>(tag.span(), kTagHeadSize, text);
    return tag;
}

Block<uint8_t> makeDescriptionTag(EngineContext* context, std::string_view text) {
    Block<uint8_t> tag = allocateForOverwrite<uint8_t>(context, descriptionSize(text));
    writeDescription(tag.span(), text);
    return tag;
}

Block<uint8_t> makeCurveTag(EngineContext* context, std::span<const uint16_t> entries) {
    Block<uint8_t> tag = startTag(context, IC_TYPE_CURVE, curveSize(entries.size()));
    if (!tag) return tag;
    // The stored count is the true number of entries, even 0, and leaves out the spare one.
    MutableByteView(tag.span()).write(layout::curve::kCount, static_cast<uint32_t>(entries.size()));
    writeAll(tag.span(), layout::curve::kEntries, entries);
    return tag;
}

Block<uint8_t> makeXyzTag(EngineContext* context, std::span<const int32_t> values) {
    Block<uint8_t> tag = startTag(context, IC_TYPE_XYZ, kTagHeadSize + values.size_bytes());
    writeAll(tag.span(), kTagHeadSize, values);
    return tag;
}

int32_t truncateToInt32(double value) {
    // NaN is caught first because clamp would pass it on, and converting NaN or an out-of-range
    // double to an integer is undefined.
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError createProfileDescriptionTag(const char* text, void* tag, uint32_t* size) {
    if (!size) return MOX_ERR_PARAMETER;
    const std::string_view characters = text ? text : "";
    const auto needed = static_cast<uint32_t>(descriptionSize(characters));
    // A null tag asks only for the size. When the buffer is too short, the call fails and leaves
    // *size as the caller set it.
    if (tag && *size < needed) return MOX_ERR_PARAMETER;
    if (tag) writeDescription({static_cast<uint8_t*>(tag), needed}, characters);
    *size = needed;
    return MOX_OK;
}

uint8_t* MakeAnXYZ(EngineContext* context, const float* values, uint32_t count, uint32_t* size) {
    if (!context || !size) return nullptr;
    // Here count is a number of colours, so values must hold three times as many floats. The
    // 64-bit product keeps a large count from wrapping.
    const uint64_t wholeSize = kTagHeadSize + uint64_t{count} * 3 * sizeof(int32_t);
    *size = static_cast<uint32_t>(wholeSize);
    Block<uint8_t> tag = startTag(context, IC_TYPE_XYZ, wholeSize);
    for (size_t at = kTagHeadSize; at < tag.size(); at += sizeof(int32_t)) {
        // For a positive value, adding 0.5 before the truncation rounds to the nearest step:
        // 0.9642 * 65536 is about 63189.8 and gives 63190.
        storeUnaligned(&tag[at], truncateToInt32(*values++ * double{layout::kFixedOne} + 0.5));
    }
    return tag.release();
}

uint8_t* MakeACurve(EngineContext* context, const uint16_t* entries, uint32_t count, uint32_t* size) {
    if (!context || !size) return nullptr;
    *size = static_cast<uint32_t>(curveSize(count));
    // The caller takes over the block. As *size is set before the allocation, only the returned
    // pointer tells whether it succeeded.
    return makeCurveTag(context, {entries, count}).release();
}

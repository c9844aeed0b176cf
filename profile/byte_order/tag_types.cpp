// Byte order of the header, the choice of a conversion by tag type, and the types with a fixed layout.
#include <zoepcm/lowlevel/byte_order.h>

#include "profile/byte_order/convert.h"
#include "profile/layout.h"
#include "profile/tags.h"

namespace zoepcm {
namespace {

// Converts a profile's head or one tag in place, in either direction. convertTag finds out from
// the signature which order the tag is in, and convertBody picks the conversion for that type. The
// Converter passed along knows the present order, so counts read through it are usable both on the
// way in and on the way out. The signature is converted before the body, which is why the
// conversions here begin behind it.
constexpr unsigned kMatrixWords = 9;

void convertWords(Converter tag) {
    tag.convert32s(kTagHeadSize);
}

void convertHalfWords(Converter tag) {
    tag.convert16s(kTagHeadSize);
}

// For types whose remaining content is bytes or text, which must keep its order.
template <unsigned count>
void convertLeadingWords(Converter tag) {
    tag.convert32s(kTagHeadSize, count);
}

// The entries are converted up to the end of the tag, whatever the count says.
void convertCurveTag(Converter tag) {
    tag.convert32(layout::curve::kCount);
    tag.convert16s(layout::curve::kEntries);
}

void convertParametricTag(Converter tag) {
    tag.convert16(layout::curve::kCount);
    tag.convert32s(layout::curve::kEntries);
}

// Only the matrix has numbers wider than a byte; the tables are left alone.
void convertLut8(Converter tag) {
    tag.convert32s(layout::lut::kMatrix, kMatrixWords);
}

void convertLut16(Converter tag) {
    tag.convert32s(layout::lut::kMatrix, kMatrixWords);
    tag.convert16s(layout::lut::kAfterMatrix);
}

// Each colour is a name, left as it is, followed by `channels` 16-bit values. The loop also ends
// with the bytes, so a huge count from a tag costs no extra rounds.
void convertColors(Converter colors, uint32_t count, uint64_t channels) {
    const uint64_t colorSize = layout::named::colorSize(channels);
    for (uint64_t at = 0; count > 0 && at < colors.size(); --count, at += colorSize) {
        colors.convert16s(at + sizeof(ColorName), channels);
    }
}

void convertNamedColors(Converter tag) {
    const Converter info = tag.part(layout::named::kInfo);
    info.convert32(offsetof(NamedProfileInfo, vendorFlags));
    const uint32_t count = info.convert32(offsetof(NamedProfileInfo, colorCount));
    // Kept in 64 bits so that adding the connection channels to a count near 2^32 cannot wrap to a
    // small colour size.
    const uint64_t deviceChannels = info.convert32(offsetof(NamedProfileInfo, deviceChannels));
    convertColors(tag.part(layout::named::kColors), count,
                  layout::named::kConnectionChannels + deviceChannels);
}

// False for a type that the engine does not know.
bool convertBody(ICSignature type, Converter tag, bool countsCharacters) {
    switch (type) {
    case IC_TYPE_XYZ:
    case IC_TYPE_S15_FIXED16_ARRAY:
    case IC_TYPE_U16_FIXED16_ARRAY:
    case IC_TYPE_UINT32_ARRAY:
    case IC_TYPE_UINT64_ARRAY:  // the high half stays first
    case IC_TYPE_MEASUREMENT:
    case IC_TYPE_SCREENING:
    case IC_TYPE_VIEWING_CONDITIONS: convertWords(tag); break;
    case IC_TYPE_UINT16_ARRAY:
    case IC_TYPE_DATE_TIME: convertHalfWords(tag); break;
    case IC_TYPE_SIGNATURE:
    case IC_TYPE_DATA: convertLeadingWords<1>(tag); break;
    case IC_TYPE_NAMED_COLOR: convertLeadingWords<2>(tag); break;
    case IC_TYPE_NAMED_COLOR2: convertNamedColors(tag); break;
    case IC_TYPE_CURVE: convertCurveTag(tag); break;
    case IC_TYPE_PARAMETRIC_CURVE: convertParametricTag(tag); break;
    case IC_TYPE_LUT8: convertLut8(tag); break;
    case IC_TYPE_LUT16: convertLut16(tag); break;
    case IC_TYPE_LUT_A_TO_B: convertLutAToB(tag); break;
    case IC_TYPE_LUT_B_TO_A: convertLutBToA(tag); break;
    case IC_TYPE_TEXT_DESCRIPTION: convertDescription(tag, countsCharacters); break;
    case IC_TYPE_LOCALIZED_TEXT: convertLocalizedText(tag); break;
    case IC_TYPE_PROFILE_SEQUENCE: convertProfileSequence(tag); break;
    case MOX_TAG_PRIVATE_INFO: convertPrivateInfo(tag); break;
    case MOX_TAG_PRIVATE_SEQUENCES: convertPrivateSequences(tag); break;
    case MOX_TAG_PRIVATE_DATA: convertPrivateData(tag); break;
    case MOX_TAG_PI_TABLES: convertPITables(tag); break;
    default: return false;
    }
    return true;
}

}  // namespace

// Runs of words and half-words are converted by fixed position, so no value read from the head
// matters and one order serves both directions. The attributes and the reserved bytes are skipped.
// The last run takes the tag count and the directory entries behind it.
void convertHead(MutableByteView head) {
    const auto fields = [&](size_t first, size_t end) {
        return Converter(head.from(first, end - first), ByteOrder::File);
    };
    fields(0, offsetof(ProfileHeader, date)).convert32s(0);
    fields(offsetof(ProfileHeader, date), offsetof(ProfileHeader, fileSignature)).convert16s(0);
    fields(offsetof(ProfileHeader, fileSignature), offsetof(ProfileHeader, attributes)).convert32s(0);
    fields(offsetof(ProfileHeader, renderingIntent), offsetof(ProfileHeader, reserved)).convert32s(0);
    fields(offsetof(ProfileHead, tagCount), head.size()).convert32s(0);
}

void convertTag(MutableByteView tag, bool countsCharacters) {
    // No known signature is another one reversed, so at most one of the two readings is a type.
    const Converter inward(tag, ByteOrder::File);
    // This reverses the signature in place even if the tag turns out to be in host order, so
    // neither call of convertBody has to do it.
    const ICSignature type = inward.convert32(0);
    if (convertBody(type, inward, countsCharacters)) return;
    // Reversing `type` again gives the signature as it stood before. If that is a known type, the
    // tag was in host order, and its counts must be read before they are reversed.
    convertBody(byteSwapped(type), Converter(tag, ByteOrder::Host), countsCharacters);
}

}  // namespace zoepcm

using namespace zoepcm;

void SwapHeadBytes(void* head, uint32_t headerOnly, uint32_t size) {
    // At least the header and the tag count are converted, even when `size` is smaller, so the
    // caller must own that many bytes.
    convertHead({static_cast<uint8_t*>(head), std::max<size_t>(headerOnly ? 0 : size, sizeof(ProfileHead))});
}

void SwapTaggedData(EngineContext*, void* tag, uint32_t size, uint32_t countsCharacters, uint32_t) {
    convertTag({static_cast<uint8_t*>(tag), size}, countsCharacters != 0);
}

void SwapNamedColorValue(void* colors, uint16_t count, uint16_t connectionChannels, uint16_t deviceChannels) {
    const uint32_t channels = connectionChannels + deviceChannels;
    // The size is worked out from the count, so the buffer must hold `count` whole colours.
    const auto size = static_cast<size_t>(count * layout::named::colorSize(channels));
    convertColors(Converter(colors, size, true), count, channels);
}

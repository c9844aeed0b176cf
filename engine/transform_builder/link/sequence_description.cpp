// The 'pseq' tag of a device link: who made each of the devices that were linked, and what they are called.
#include <zoepcm/lowlevel/sampling.h>
#include <zoepcm/lowlevel/tag_builders.h>

#include <array>

#include "engine/transform_builder/link/tag_writer.h"
#include "profile/layout.h"
#include "profile/tags.h"

namespace zoepcm {
namespace {

// Builds one block holding a profile sequence tag: a count, then for each linked profile its
// maker, model, attributes, technology and two descriptions. The exported function checks its
// arguments and hands over to describeSequence, which makes two passes. The first gathers headers
// and descriptions and adds up the size, because a TagWriter cannot grow; the second writes them
// in the same order. Descriptions follow the version of the profile they come from, so one tag may
// mix plain and localized forms.
constexpr size_t kMostSources = 32;

// The tag's size besides the descriptions. Both are more than is written, so the tag ends in zeros.
constexpr uint64_t kFixedSize = 36;
// For two sources, 36 + 2 * 24 = 84 bytes are set aside besides the descriptions, while 12 + 2 *
// 20 = 52 are written, which leaves 32 zero bytes at the end.
constexpr uint64_t kSizePerSource = 24;

// Copied to and from tag bytes as it stands, so the order and width of the fields are the layout
// of the tag.
struct LocalizedHead {
    ICSignature type;
    uint32_t reserved;
    uint32_t records;
    uint32_t recordSize;
};

using LocalizedRecord = layout::localized::Record;

struct Source {
    ProfileInfo header;
    Block<uint8_t> manufacturer;
    Block<uint8_t> model;
};

Result<Block<uint8_t>> textDescription(EngineContext* context, const char* text) {
    uint32_t size = 0;
    // The first call only asks for the size; the second fills a block of that size.
    TRY(createProfileDescriptionTag(text, nullptr, &size));
    Block<uint8_t> description = allocate<uint8_t>(context, size);
    if (!description) return MOX_ERR_NO_MEMORY;
    TRY(createProfileDescriptionTag(text, description.data(), &size));
    return description;
}

// Made anew from the ASCII text, as many stored descriptions get their other two forms wrong.
Result<Block<uint8_t>> rebuiltDescription(EngineContext* context, ByteView tag) {
    const ByteView text = tag.from(layout::description::kAsciiText);
    // The text is passed on as a C string, so its closing zero must lie inside the tag, or reading
    // would run past the end.
    if (tag.u32(0) != IC_TYPE_TEXT_DESCRIPTION || std::ranges::find(text, 0) == text.end()) {
        return MOX_ERR_INVALID_PROFILE;
    }
    return textDescription(context, reinterpret_cast<const char*>(text.data()));
}

Result<Block<uint8_t>> emptyLocalizedText(EngineContext* context) {
    constexpr uint32_t kSize = sizeof(LocalizedHead) + sizeof(LocalizedRecord);
    TRY_ASSIGN(TagWriter text, TagWriter::ofSize(context, kSize));
    // The one record, for en-US, has length 0 and an offset equal to the tag's size, so its text
    // is empty and ends where the tag ends.
    text.put(LocalizedHead{IC_TYPE_LOCALIZED_TEXT, 0, 1, sizeof(LocalizedRecord)},
             LocalizedRecord{('e' << 8) | 'n', ('U' << 8) | 'S', 0, kSize});
    return text.finish();
}

// Without the padding of its tag: a reader finds the next description where the last text of this one ends.
Result<Block<uint8_t>> copiedLocalizedText(EngineContext* context, ByteView tag) {
    const auto head = tag.read<LocalizedHead>(0);
    uint64_t size = tag.size();
    if (head.type == IC_TYPE_LOCALIZED_TEXT) {
        // Computed in 64 bits, so that a huge record count cannot wrap around to a small size.
        const uint64_t recordsEnd = sizeof head + uint64_t{head.records} * sizeof(LocalizedRecord);
        size = recordsEnd;
        // The size starts at the end of the records, so a count too large for the tag stops the
        // loop before its first read. A text that reaches past the tag stops it too, and the check
        // below rejects both.
        for (uint64_t at = sizeof head; at < recordsEnd && size <= tag.size();
             at += sizeof(LocalizedRecord)) {
            const auto record = tag.read<LocalizedRecord>(at);
            // Texts may be shared or stored in any order, so the furthest end counts, not the last
            // record's. Ends at 50 and 46 in a tag of 52 bytes give a size of 50.
            size = std::max(size, uint64_t{record.offset} + record.length);
        }
    } else if (head.type != byteSwapped(IC_TYPE_LOCALIZED_TEXT)) {  // one in file order is copied whole
        return MOX_ERR_INVALID_PROFILE;
    }
    if (size > tag.size()) return MOX_ERR_INVALID_PROFILE;
    TRY_ASSIGN(TagWriter text, TagWriter::ofSize(context, size));
    text.append(tag.data(), size);
    return text.finish();
}

Result<Block<uint8_t>> description(EngineContext* context, const ProfileRecord& profile, ICSignature name) {
    const bool localized = majorVersion(headerOf(profile)) == 4;
    // A missing description still needs its place in the sequence, so an empty one of the matching
    // form stands in.
    if (!tagSize(profile, name)) {
        return localized ? emptyLocalizedText(context) : textDescription(context, nullptr);
    }
    TRY_ASSIGN(const Block<uint8_t> tag, loadTag(context, profile, name));
    return localized ? copiedLocalizedText(context, viewOf(tag)) : rebuiltDescription(context, viewOf(tag));
}

Result<ICSignature> technology(EngineContext* context, const ProfileRecord& profile) {
    if (!tagSize(profile, IC_TAG_TECHNOLOGY)) return ICSignature{0};
    // Room for the tag's head and the one signature after it; the value is read out before the
    // buffer goes away.
    std::array<uint8_t, kTagHeadSize + sizeof(ICSignature)> buffer;
    TRY_ASSIGN(const ByteView tag,
               readTagStart(context, profile, IC_TAG_TECHNOLOGY, {buffer.data(), buffer.size()}));
    return tag.u32(kTagHeadSize);
}

Result<Block<uint8_t>> describeSequence(EngineContext* context, std::span<ProfileRecord* const> profiles) {
    std::array<Source, kMostSources> sources = {};
    uint64_t size = kFixedSize;
    for (size_t i = 0; i < profiles.size(); ++i) {
        // Relies on the caller having limited the count to kMostSources.
        Source& source = sources[i];
        TRY(MOX_GetProfileInfo(context, profiles[i], &source.header));
        TRY_ASSIGN(source.manufacturer, description(context, *profiles[i], IC_TAG_MANUFACTURER_DESCRIPTION));
        TRY_ASSIGN(source.model, description(context, *profiles[i], IC_TAG_MODEL_DESCRIPTION));
        size += kSizePerSource + source.manufacturer.size() + source.model.size();
    }

    TRY_ASSIGN(TagWriter tag, TagWriter::ofSize(context, size));
    // Values are written back to back at the width of their types, hence the explicit 32-bit zero
    // and count; another width would shift all that follows.
    tag.put(IC_TYPE_PROFILE_SEQUENCE, uint32_t{0}, static_cast<uint32_t>(profiles.size()));
    for (size_t i = 0; i < profiles.size(); ++i) {
        const auto& [header, manufacturer, model] = sources[i];
        // The header keeps its attributes as file bytes; here they are two numbers.
        const ByteView attributes(header.attributes, sizeof header.attributes);
        TRY_ASSIGN(const ICSignature deviceTechnology, technology(context, *profiles[i]));
        // On a little-endian host the file bytes 00 00 00 02 read as 0x02000000, and swapping
        // gives 2.
        tag.put(header.manufacturer, header.model, byteSwapped(attributes.u32(0)),
                byteSwapped(attributes.u32(sizeof(uint32_t))), deviceTechnology);
        tag.append(manufacturer.data(), manufacturer.size());
        tag.append(model.data(), model.size());
    }
    return tag.finish();
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError createProfileSequenceDescTag(EngineContext* context, ProfileRecord* const* sources,
                                         uint16_t count, uint8_t** tag, uint32_t* size) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!tag || !size) return MOX_ERR_PARAMETER;
    *tag = nullptr;
    *size = 0;
    // The outputs are already cleared here, so this and later failures leave a null tag of size 0.
    if (count > kMostSources) return MOX_ERR_LAYOUT;
    // No sources with a count of 0 is allowed and gives a tag that lists none.
    if (!sources && count != 0) return MOX_ERR_MISSING_ARGUMENT;
    TRY_ASSIGN(Block<uint8_t> described, describeSequence(context, {sources, count}));
    *size = described.size();
    *tag = described.release();
    return MOX_OK;
}

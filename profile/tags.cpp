// Finding and reading tags.
#include "profile/tags.h"

#include "profile/byte_order/convert.h"
#include "profile/storage.h"

namespace zoepcm {
namespace {

// Only a tag's start says how to convert it, so bytes from any other offset stay as they are kept.
Result<ByteView> readTag(EngineContext* context, const ProfileRecord& profile, const TagEntry& entry,
                         uint32_t offset, MutableByteView buffer) {
    // The offset must not exceed the entry's size, or the subtraction would wrap. The view is the
    // smaller of the buffer and the rest of the tag: for a tag of 100 bytes, offset 90 and room
    // for 40, it is 10 bytes.
    const MutableByteView filled = buffer.from(0, entry.size - offset);
    TRY(readUnconverted(context, profile, entry, offset, filled));
    // Tag data in the loaded buffer is not converted again.
    if (offset == 0 && keepsFileOrder(profile)) convertTag(filled, profile.countsCharacters != 0);
    return ByteView(filled);
}

}  // namespace

// On entry size is the room in the buffer, on return the bytes copied, so a longer tag is cut
// without an error. With a null buffer the room is ignored and size becomes the full length.
void copyOut(ByteView bytes, void* buffer, uint32_t& size) {
    if (buffer) {
        bytes = bytes.from(0, size);
        std::ranges::copy(bytes, static_cast<uint8_t*>(buffer));
    }
    size = static_cast<uint32_t>(bytes.size());
}

Result<TagEntry> findTag(const ProfileRecord& profile, ICSignature tag) {
    if (isWriteOnly(profile)) return MOX_ERR_ACCESS_MODE;
    if (!hasKnownVersion(headerOf(profile))) return MOX_ERR_FORMAT_VERSION;
    const TagEntry* entry = SearchTags(profile.head, tag);
    if (!entry) return MOX_ERR_TAG_NOT_FOUND;
    // The entry is returned by value, so it stays usable if the head buffer moves later.
    return *entry;
}

Result<uint32_t> tagSize(const ProfileRecord& profile, ICSignature tag) {
    TRY_ASSIGN(const TagEntry entry, findTag(profile, tag));
    return entry.size;
}

Result<Block<uint8_t>> loadTag(EngineContext* context, const ProfileRecord& profile, ICSignature tag) {
    TRY_ASSIGN(const TagEntry entry, findTag(profile, tag));
    // The memory needs no clearing, since the read below covers the entry's full size.
    Block<uint8_t> bytes = allocateForOverwrite<uint8_t>(context, entry.size);
    if (!bytes) return MOX_ERR_NO_MEMORY;
    TRY(readTag(context, profile, entry, 0, bytes.span()).error());
    return bytes;
}

Result<ByteView> readTagStart(EngineContext* context, const ProfileRecord& profile, ICSignature tag,
                              MutableByteView buffer) {
    TRY_ASSIGN(const TagEntry entry, findTag(profile, tag));
    return readTag(context, profile, entry, 0, buffer);
}

EngineError readUnconverted(EngineContext* context, const ProfileRecord& profile, const TagEntry& entry,
                            uint32_t offset, MutableByteView buffer) {
    // An entry's offset counts from the start of the file or block while the profile is not
    // loaded, but from the start of the tag data buffer once it is. Code that reads tag bytes has
    // to make this distinction.
    if (!isLoaded(profile)) return readSource(context, profile, entry.offset + offset, buffer);
    std::ranges::copy(loadedBytes(profile, entry).from(offset, buffer.size()), buffer.begin());
    return MOX_OK;
}

bool keepsFileOrder(const ProfileRecord& profile) {
    // A loaded profile answers false whatever its source, as its buffers are no longer in the
    // source's order.
    return !isLoaded(profile) && sourceIsInFileOrder(profile);
}

}  // namespace zoepcm

using namespace zoepcm;

TagEntry* SearchTags(ProfileHead* head, ICSignature tag) {
    if (!head) return nullptr;
    const std::span<TagEntry> directory = directoryOf(*head);
    // The search is linear and stops at the first match, so a later entry with the same signature
    // is never found. The result points into the head buffer and is stale once reserveEntry moves
    // it.
    const auto entry = std::ranges::find(directory, tag, &TagEntry::signature);
    return entry == directory.end() ? nullptr : &*entry;
}

EngineError MOX_GetIndexProfileTag(EngineContext* context, ProfileRecord* profile, uint32_t* index,
                                   const ICSignature* tag) {
    TRY(checkHandles(context, profile));
    if (!index) return MOX_ERR_PARAMETER;
    // Without a tag the caller gets the number of tags; with one, its zero-based position. The
    // search does not go through findTag, so that function's access mode and version checks are
    // not made here.
    if (!tag) {
        *index = profile->head->tagCount;
        return MOX_OK;
    }
    const TagEntry* entry = SearchTags(profile->head, *tag);
    if (!entry) return MOX_ERR_TAG_NOT_FOUND;
    *index = static_cast<uint32_t>(entry - directoryOf(*profile->head).data());
    return MOX_OK;
}

EngineError MOX_GetPartialProfileTag(EngineContext* context, ProfileRecord* profile, void* buffer,
                                     ICSignature tag, uint32_t offset, uint32_t* size) {
    TRY(checkHandles(context, profile));
    TRY_ASSIGN(const TagEntry entry, findTag(*profile, tag));
    // Refusing an offset at or past the end keeps the subtraction in readTag from wrapping; it
    // also refuses a tag of size 0. A null buffer is accepted only with a size of 0. A missing tag
    // is reported before any of this.
    if (offset >= entry.size || !size || (!buffer && *size != 0)) return MOX_ERR_PARAMETER;
    const MutableByteView room(static_cast<uint8_t*>(buffer), *size);
    TRY_ASSIGN(const ByteView filled, readTag(context, *profile, entry, offset, room));
    *size = static_cast<uint32_t>(filled.size());
    return MOX_OK;
}

EngineError MOX_GetProfileTag(EngineContext* context, ProfileRecord* profile, void* buffer, ICSignature tag,
                              uint32_t* size) {
    TRY(checkHandles(context, profile));
    if (!size) return MOX_ERR_PARAMETER;
    const Result<uint32_t> wholeSize = tagSize(*profile, tag);
    // Only a missing tag sets the size to 0; other errors leave it unchanged.
    if (wholeSize.error() == MOX_ERR_TAG_NOT_FOUND) *size = 0;
    if (!wholeSize) return wholeSize.error();
    // Here *size is still the caller's room. A buffer shorter than the tag receives its start, and
    // the call succeeds with *size as the number of bytes written.
    if (buffer) return MOX_GetPartialProfileTag(context, profile, buffer, tag, 0, size);
    *size = *wholeSize;
    return MOX_OK;
}

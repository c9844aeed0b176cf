// Writing, copying and removing the tags of a writable profile.
//
// Two entries either have the same offset and size or share no byte. A tag that grows moves to the end of the
// tag data and leaves a hole, which saving does not write.
#include "profile/edit.h"

#include "profile/layout.h"
#include "profile/storage.h"
#include "profile/tags.h"

namespace zoepcm {
namespace {

// Changes the directory and the tag data of a loaded profile in memory. Writes pass through
// writeTag, which has makeRoom find or append the entry, give it bytes of its own and enlarge it,
// and then fills those bytes. An extent shared with another entry is moved before it is written,
// so the other tag keeps its content. The tag count, the used tag data and the size in the header
// must change along with the directory, and each reservation comes before the changes that rely on
// it.
EngineError checkWritable(const ProfileRecord& profile) {
    return isLoaded(profile) && !isReadOnly(profile) ? MOX_OK : MOX_ERR_ACCESS_MODE;
}

// The entry itself is left out by address, so `entry` must be a reference into the directory; a
// copy would match its own original.
bool isShared(const ProfileRecord& profile, const TagEntry& entry) {
    return std::ranges::any_of(directoryOf(*profile.head), [&](const TagEntry& other) {
        return &other != &entry && other.offset == entry.offset && other.size == entry.size;
    });
}

// Gives the entry `size` bytes at the end of the tag data, which begin with those it had.
EngineError moveToEnd(EngineContext* context, ProfileRecord& profile, TagEntry& entry, uint64_t size) {
    TRY(reserveTagData(context, profile, size));
    const TagEntry moved{entry.signature, profile.tagDataUsed, static_cast<uint32_t>(size)};
    // `size` must not be less than the old size, or the copy would overrun. A newly appended entry
    // has size 0 and copies nothing.
    std::ranges::copy(loadedBytes(profile, entry), loadedBytes(profile, moved).begin());
    entry = moved;
    profile.tagDataUsed += moved.size;
    profile.head->header.size += moved.size;
    return MOX_OK;
}

Result<TagEntry> appendTag(EngineContext* context, ProfileRecord& profile, ICSignature tag, uint64_t size) {
    TagEntry entry{tag, 0, 0};
    TRY(reserveEntry(context, profile));
    TRY(moveToEnd(context, profile, entry, size));
    // The count goes up first, so that back() is the new slot and not the last existing entry. By
    // now the bytes are reserved, so a failure leaves no half-made entry.
    ++profile.head->tagCount;
    profile.head->header.size += sizeof entry;
    directoryOf(*profile.head).back() = entry;
    return entry;
}

// Makes the tag exist, own its bytes and reach at least to offset + size.
Result<TagEntry> makeRoom(EngineContext* context, ProfileRecord& profile, ICSignature tag, uint32_t offset,
                          uint64_t size) {
    TagEntry* entry = SearchTags(profile.head, tag);
    // A write may start at the end of the tag but not beyond it, which would leave a gap: with 20
    // bytes, offset 20 is accepted and 21 refused. A missing tag accepts only offset 0.
    if (offset > (entry ? entry->size : 0)) return MOX_ERR_PARAMETER;
    if (!entry) return appendTag(context, profile, tag, size);
    if (isShared(profile, *entry)) TRY(moveToEnd(context, profile, *entry, entry->size));
    // The sum is formed in 64 bits and cannot wrap. Writing 16 bytes at offset 12 of a 20-byte tag
    // needs 28, so the tag moves; a shorter write leaves the size alone.
    if (offset + size > entry->size) TRY(moveToEnd(context, profile, *entry, offset + size));
    return *entry;
}

// The private information decides how descriptions are converted when the profile is saved.
void noteFormatVersion(ProfileRecord& profile, ByteView privateInfoTag) {
    if (!privateInfoTag.holds(layout::info::kFormatVersion, sizeof(uint32_t))) return;
    profile.formatVersion = privateInfoTag.u32(layout::info::kFormatVersion);
    profile.countsCharacters =
        std::min(profile.descriptor.clientVersion, profile.formatVersion) >= kFirstToCountCharacters;
}

// Writes `size` bytes: those of `data`, then zeros.
EngineError writeTag(EngineContext* context, ProfileRecord& profile, ICSignature tag, uint32_t offset,
                     ByteView data, uint64_t size) {
    TRY(checkWritable(profile));
    TRY_ASSIGN(const TagEntry entry, makeRoom(context, profile, tag, offset, size));
    // Looked up only after makeRoom, which may have moved the tag.
    const MutableByteView target = loadedBytes(profile, entry).from(offset, size);
    std::fill(std::ranges::copy(data, target.begin()).out, target.end(), 0);
    // Only a write from offset 0 has the version at its usual place in `data`.
    if (tag == MOX_TAG_PRIVATE_INFO && offset == 0) noteFormatVersion(profile, data);
    return MOX_OK;
}

// Null data gives an empty view, so writeTag fills the whole size with zeros.
ByteView callersData(const void* data, uint32_t size) {
    return {static_cast<const uint8_t*>(data), data ? size : 0};
}

// Closes the gap that the tag leaves, so no other entry may use its bytes. With tags at 0, 20 and
// 32, removing the 12 bytes at 20 moves the last one to 20.
void releaseBytes(ProfileRecord& profile, TagEntry removed) {
    const MutableByteView rest =
        tagDataOf(profile).from(removed.offset, profile.tagDataUsed - removed.offset);
    std::shift_left(rest.begin(), rest.end(), static_cast<ptrdiff_t>(removed.size));
    for (TagEntry& entry : directoryOf(*profile.head)) {
        if (entry.offset > removed.offset) entry.offset -= removed.size;
    }
    profile.tagDataUsed -= removed.size;
    profile.head->header.size -= removed.size;
}

void removeEntry(ProfileRecord& profile, TagEntry* entry) {
    // The end is taken from the directory before the count drops, so the last entry is shifted
    // too.
    std::shift_left(entry, std::to_address(directoryOf(*profile.head).end()), 1);
    --profile.head->tagCount;
    profile.head->header.size -= sizeof *entry;
}

}  // namespace

EngineError storeTag(EngineContext* context, ProfileRecord& profile, ICSignature tag, ByteView bytes) {
    return writeTag(context, profile, tag, 0, bytes, layout::padded(bytes.size()));
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_SetProfileTag(EngineContext* context, ProfileRecord* profile, const void* data,
                              ICSignature tag, uint32_t size) {
    TRY(checkHandles(context, profile));
    return writeTag(context, *profile, tag, 0, callersData(data, size), layout::padded(size));
}

EngineError MOX_SetPartialProfileTag(EngineContext* context, ProfileRecord* profile, const void* data,
                                     ICSignature tag, uint32_t offset, uint32_t size) {
    TRY(checkHandles(context, profile));
    // The size is not padded here, so consecutive pieces can join without zeros between them.
    return writeTag(context, *profile, tag, offset, callersData(data, size), size);
}

// The new tag receives its own copy of the bytes, so later writes to one do not show in the other.
EngineError MOX_SetProfileTagReference(EngineContext* context, ProfileRecord* profile,
                                       ICSignature existingTag, ICSignature newTag) {
    TRY(checkHandles(context, profile));
    TRY(checkWritable(*profile));
    const TagEntry* existing = SearchTags(profile->head, existingTag);
    if (!existing) return MOX_ERR_TAG_NOT_FOUND;
    if (hasTag(*profile, newTag)) return MOX_ERR_TAG_EXISTS;

    // With the room made first, the write cannot move the bytes that it is copying.
    TRY(reserveTagData(context, *profile, existing->size));
    return writeTag(context, *profile, newTag, 0, loadedBytes(*profile, *existing), existing->size);
}

EngineError MOX_RemoveProfileTag(EngineContext* context, ProfileRecord* profile, ICSignature tag) {
    TRY(checkPointers(context, profile));
    if (isReadOnly(*profile)) return MOX_ERR_ACCESS_MODE;
    if (!isLoaded(*profile)) return MOX_ERR_NO_PROFILE;
    if (!hasKnownVersion(headerOf(*profile))) return MOX_ERR_FORMAT_VERSION;
    TagEntry* entry = SearchTags(profile->head, tag);
    if (!entry) return MOX_ERR_TAG_NOT_FOUND;
    // The bytes go first, because removeEntry overwrites `*entry` with the entry that follows.
    // Shared bytes stay for the other tag.
    if (!isShared(*profile, *entry)) releaseBytes(*profile, *entry);
    removeEntry(*profile, entry);
    return MOX_OK;
}

// Gives a shared tag its own bytes. A missing or unshared tag is a success even in a read-only
// profile, since nothing has to change.
EngineError CopyIfTagIsReferenced(EngineContext* context, ProfileRecord* profile, ICSignature tag) {
    TRY(checkHandles(context, profile));
    TagEntry* entry = SearchTags(profile->head, tag);
    if (!entry || !isShared(*profile, *entry)) return MOX_OK;
    TRY(checkWritable(*profile));
    return moveToEnd(context, *profile, *entry, entry->size);
}

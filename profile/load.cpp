// Reading a profile's head, and laying its tags out in memory so that no two distinct ones overlap.
#include "profile/load.h"

#include <algorithm>

#include "engine/core/memory.h"
#include "profile/byte_order/convert.h"
#include "profile/file.h"
#include "profile/layout.h"
#include "profile/storage.h"

namespace zoepcm {
namespace {

// Overlapping tags each get a copy, so a small directory could otherwise claim gigabytes.
constexpr uint64_t kMaxExpansion = 64;

// A directory entry on its way from the source to the tag data.
struct Placement {
    uint32_t index;   // in the source's directory
    TagEntry stored;  // with its offset in the source
    TagEntry loaded;  // with its offset in the tag data
    bool isShared;    // the placement before it has the same bytes
};

EngineError readHead(EngineContext* context, const ProfileRecord& profile, MutableByteView head) {
    TRY(readSource(context, profile, 0, head));
    if (sourceIsInFileOrder(profile)) convertHead(head);
    return MOX_OK;
}

bool liesBetween(const TagEntry& entry, uint64_t begin, uint64_t end) {
    return entry.size == 0 || (entry.offset >= begin && uint64_t{entry.offset} + entry.size <= end);
}

// A file with a tag of odd size has all its tags padded, and its directory sorted by offset.
bool needsPadding(const ProfileRecord& profile) {
    const auto isOdd = [](const TagEntry& entry) { return entry.size != layout::padded(entry.size); };
    return namesFile(profile.descriptor) && std::ranges::any_of(directoryOf(*profile.head), isOdd);
}

// Gives each distinct tag bytes of its own, and answers where the last one ends. Padded tags are packed
// behind the first. Any others keep their distance from the head, unless an overlap pushes them further.
uint64_t place(std::span<Placement> placements, uint32_t headEnd, bool pad) {
    const auto extentOf = [](const Placement& tag) { return std::pair(tag.stored.offset, tag.stored.size); };
    std::ranges::sort(placements, {}, extentOf);

    uint64_t start = 0;
    uint64_t end = 0;
    const Placement* previous = nullptr;
    for (Placement& tag : placements) {
        const uint64_t size = pad ? layout::padded(tag.stored.size) : tag.stored.size;
        // The offset of an empty tag has not been checked, so it must not count.
        const bool isPacked = size == 0 || (pad && end > 0);
        tag.isShared = previous && extentOf(*previous) == extentOf(tag);
        if (!tag.isShared) start = isPacked ? end : std::max<uint64_t>(end, tag.stored.offset - headEnd);
        tag.loaded = {tag.stored.signature, static_cast<uint32_t>(start), static_cast<uint32_t>(size)};
        end = start + size;
        previous = &tag;
    }
    return end;
}

// One read serves when the tag data is laid out like the source, which is the usual case.
EngineError readTags(EngineContext* context, const ProfileRecord& profile,
                     std::span<const Placement> placements, uint32_t headEnd, uint32_t length) {
    const auto staysPut = [&](const Placement& tag) {
        return tag.loaded.size == tag.stored.size && headEnd + tag.loaded.offset == tag.stored.offset;
    };
    if (std::ranges::all_of(placements, staysPut)) {
        return readSource(context, profile, headEnd, tagDataOf(profile).from(0, length - headEnd));
    }
    for (const Placement& tag : placements) {
        if (tag.isShared) continue;
        const MutableByteView withoutPadding = loadedBytes(profile, tag.loaded).from(0, tag.stored.size);
        TRY(readSource(context, profile, tag.stored.offset, withoutPadding));
    }
    return MOX_OK;
}

EngineError convertToHostOrder(EngineContext* context, ProfileRecord& profile,
                               std::span<const Placement> placements) {
    const Block<MutableByteView> tags = allocateForOverwrite<MutableByteView>(context, placements.size());
    if (!tags) return MOX_ERR_NO_MEMORY;
    std::ranges::transform(placements, tags.begin(), [&](const Placement& tag) {
        return tag.isShared ? MutableByteView() : loadedBytes(profile, tag.loaded);
    });
    TRY_ASSIGN(keptDescriptionsOf(profile), KeptDescriptions::keep(context, tags.span()));
    for (const MutableByteView tag : tags) convertTag(tag, kLoadingCountsCharacters);
    return MOX_OK;
}

}  // namespace

EngineError loadHead(EngineContext* context, ProfileRecord& profile, uint32_t length) {
    ProfileHead first{};
    if (length < sizeof first) return MOX_ERR_INVALID_PROFILE;
    TRY(readHead(context, profile, {reinterpret_cast<uint8_t*>(&first), sizeof first}));
    const uint64_t size = headSize(first.tagCount);
    if (!hasKnownVersion(first.header) || size > length) return MOX_ERR_INVALID_PROFILE;

    TRY(allocateHead(context, profile, size));
    TRY(readHead(context, profile, headBytes(profile, size)));
    // The file may have changed between the two reads.
    *profile.head = first;
    const auto isInside = [&](const TagEntry& entry) { return liesBetween(entry, size, length); };
    return std::ranges::all_of(directoryOf(*profile.head), isInside) ? MOX_OK : MOX_ERR_INVALID_PROFILE;
}

EngineError loadTagData(EngineContext* context, ProfileRecord& profile, uint32_t length) {
    const std::span<TagEntry> directory = directoryOf(*profile.head);
    const auto headEnd = static_cast<uint32_t>(headSize(directory.size()));
    const bool pad = needsPadding(profile);

    const Block<Placement> placements = allocate<Placement>(context, directory.size());
    if (!placements) return MOX_ERR_NO_MEMORY;
    for (uint32_t i = 0; i < directory.size(); ++i) placements[i] = {i, directory[i], {}, false};
    const uint64_t used = std::max<uint64_t>(length - headEnd, place(placements.span(), headEnd, pad));
    if (used > kMaxExpansion * length) return MOX_ERR_INVALID_PROFILE;

    TRY(allocateTagData(context, profile, used));
    profile.tagDataUsed = static_cast<uint32_t>(used);
    TRY(readTags(context, profile, placements.span(), headEnd, length));
    if (sourceIsInFileOrder(profile)) TRY(convertToHostOrder(context, profile, placements.span()));

    // Padding leaves the directory sorted by offset; without it the source's order comes back.
    const auto rank = [&](const Placement& tag) { return std::pair(pad ? tag.stored.offset : 0, tag.index); };
    std::ranges::sort(placements, {}, rank);
    std::ranges::transform(placements, directory.begin(), &Placement::loaded);
    return MOX_OK;
}

}  // namespace zoepcm

using namespace zoepcm;

void SortProfileData(ProfileHead* head, uint32_t count) {
    // An insertion sort, because std::stable_sort takes memory behind the context's back.
    TagEntry* const first = directoryOf(*head).data();
    for (TagEntry* entry = first; entry != first + count; ++entry) {
        std::rotate(std::ranges::upper_bound(first, entry, entry->offset, {}, &TagEntry::offset), entry,
                    entry + 1);
    }
}

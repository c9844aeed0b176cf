// Turning an open profile into a file.
#include <array>
#include <numeric>

#include "profile/byte_order/convert.h"
#include "profile/replacement.h"
#include "profile/storage.h"
#include "profile/tags.h"

namespace zoepcm {
namespace {

// Writes a profile out in one of two ways: rebuilt from the loaded record, or copied byte for byte
// when a read-only profile names a file. Rebuilding assembles the complete image in memory first,
// with equal tags stored once and everything in file order, and only then touches the target. Both
// ways write through a Replacement and end with its commit, without which a plain target keeps its
// old content.
constexpr uint32_t kCopyChunkSize = 2048;

// Orders tags by size and then by content, and answers as memcmp does.
int compareTags(const uint8_t* tagData, const TagEntry& a, const TagEntry& b) {
    // The sizes have to match before memcmp runs, as it reads a.size bytes of both tags.
    // Signatures play no part, so entries with different signatures can be equal.
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    return a.offset == b.offset ? 0 : std::memcmp(tagData + a.offset, tagData + b.offset, a.size);
}

// For each entry, the index of the first with the same bytes. Sorting brings equal tags together without
// comparing every pair, which a hostile directory would make slow.
Result<Block<uint32_t>> findOriginals(EngineContext* context, const ProfileRecord& profile) {
    const std::span<const TagEntry> directory = directoryOf(*profile.head);
    const Block<uint32_t> order = allocateForOverwrite<uint32_t>(context, directory.size());
    if (!order) return MOX_ERR_NO_MEMORY;
    Block<uint32_t> originals = allocateForOverwrite<uint32_t>(context, directory.size());
    if (!originals) return MOX_ERR_NO_MEMORY;

    const auto compare = [&](uint32_t a, uint32_t b) {
        return compareTags(profile.tagData, directory[a], directory[b]);
    };
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](uint32_t a, uint32_t b) {
        const int difference = compare(a, b);
        // Ties go by index, so the lowest index leads each run of equal tags.
        return difference != 0 ? difference < 0 : a < b;
    });
    for (size_t i = 0; i < order.size(); ++i) {
        const bool repeats = i > 0 && compare(order[i - 1], order[i]) == 0;
        // Passes the leader's index along the run. For tags A, B, A with A sorting first, order is
        // 0, 2, 1 and originals becomes 0, 1, 0.
        originals[order[i]] = repeats ? originals[order[i - 1]] : order[i];
    }
    return originals;
}

void writeInFileOrder(ProfileRecord& profile, const TagEntry& entry, MutableByteView target) {
    const ByteView loaded = loadedBytes(profile, entry);
    const std::optional<ByteView> stored = keptDescriptionsOf(profile).storedFormOf(loaded);
    std::ranges::copy(stored.value_or(loaded), target.begin());
    // Converts the copy inside the image, so the loaded tag keeps its order in memory.
    if (!stored) convertTag(target, profile.countsCharacters != 0);
}

// The head, then each distinct tag in directory order, without padding.
Result<Block<uint8_t>> buildImage(EngineContext* context, ProfileRecord& profile) {
    const std::span<const TagEntry> directory = directoryOf(*profile.head);
    TRY_ASSIGN(const Block<uint32_t> originals, findOriginals(context, profile));
    const uint64_t headEnd = headSize(directory.size());
    uint64_t size = headEnd;
    for (size_t i = 0; i < directory.size(); ++i) size += originals[i] == i ? directory[i].size : 0;

    Block<uint8_t> block = allocateForOverwrite<uint8_t>(context, size);
    if (!block) return MOX_ERR_NO_MEMORY;
    const MutableByteView image = block.span();
    image.write(0, *profile.head);
    image.write(offsetof(ProfileHeader, size), static_cast<uint32_t>(size));

    auto next = static_cast<uint32_t>(headEnd);
    for (size_t i = 0; i < directory.size(); ++i) {
        TagEntry entry = directory[i];
        if (originals[i] == i) {
            writeInFileOrder(profile, entry, image.from(next, entry.size));
            // If the third of three entries repeats the first, and the distinct sizes are 20 and
            // 30, the offsets are headEnd, headEnd + 20 and headEnd again, and the image ends at
            // headEnd + 50.
            entry.offset = std::exchange(next, next + entry.size);
        } else {
            // An original has a lower index than its repeats, so its entry is already in the image
            // with its new offset. headSize of an index is also where that entry starts.
            entry.offset = image.read<TagEntry>(headSize(originals[i])).offset;
        }
        image.write(headSize(i), entry);
    }
    // Has to follow the loop, which reads entries back from the image in memory order.
    convertHead(image.from(0, headEnd));
    return block;
}

EngineError saveLoaded(EngineContext* context, ProfileRecord& profile, const ProfileDescriptor& target) {
    if (target.version > MOX_DESCRIPTOR_VERSION) return MOX_ERR_DESCRIPTOR_VERSION;
    if (target.location[0] == '\0') return MOX_ERR_NO_PROFILE;
    if (!isLoaded(profile)) return MOX_ERR_INVALID_PROFILE;

    // Built before Replacement::begin, which may remove the old file, so running out of memory
    // here leaves the target as it was.
    TRY_ASSIGN(const Block<uint8_t> image, buildImage(context, profile));
    TRY_ASSIGN(Replacement replacement, Replacement::begin(context, target));
    TRY(replacement.file().write(viewOf(image)));
    return replacement.commit();
}

EngineError copyFile(EngineContext* context, const ProfileDescriptor& source,
                     const ProfileDescriptor& target) {
    TRY_ASSIGN(const File file, File::open(context, source, "rb"));
    TRY_ASSIGN(const uint32_t length, file.length());
    TRY(file.seek(0));

    TRY_ASSIGN(Replacement replacement, Replacement::begin(context, target));
    std::array<uint8_t, kCopyChunkSize> buffer{};
    for (uint32_t done = 0; done < length; done += kCopyChunkSize) {
        // Relies on the view being cut to the buffer when more remains: 5000 bytes go as 2048,
        // 2048 and 904.
        const MutableByteView chunk = MutableByteView(buffer).from(0, length - done);
        TRY(file.read(chunk));
        TRY(replacement.file().write(chunk));
    }
    return replacement.commit();
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_SaveProfile(EngineContext* context, ProfileRecord* profile) {
    TRY(checkPointers(context, profile));
    if (isReadOnly(*profile)) return MOX_ERR_ACCESS_MODE;
    if (!namesFile(profile->descriptor)) return MOX_ERR_CONFIGURATION;
    return saveLoaded(context, *profile, profile->descriptor);
}

EngineError MOX_SaveProfileAs(EngineContext* context, ProfileRecord* profile,
                              const ProfileDescriptor* target) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!target) return MOX_ERR_MISSING_ARGUMENT;
    if (!namesFile(*target)) return MOX_ERR_CONFIGURATION;
    TRY(checkPointers(context, profile));
    // The file itself is the source here, so the tags need not be loaded, and repeated tags are
    // not merged.
    if (isReadOnly(*profile) && namesFile(profile->descriptor)) {
        return copyFile(context, profile->descriptor, *target);
    }

    // The callbacks see the profile's own descriptor with the target's path, always as a plain file.
    ProfileDescriptor renamed = profile->descriptor;
    renamed.type = MOX_PROFILE_FILE;
    renamed.mode = MOX_OPEN_CREATE;
    std::ranges::copy(target->location, renamed.location);
    // The changed descriptor is a local copy, so a later MOX_SaveProfile still goes to the
    // profile's own location.
    return saveLoaded(context, *profile, renamed);
}

// Searches the entries before index and returns -1 with the first equal one, or 0 if there is
// none. As *earlier is 0 both without a match and for a match with entry 0, only the return value
// tells them apart.
int32_t IsTagReference(const uint8_t* tagData, const TagEntry* entries, uint32_t index, uint32_t* earlier) {
    const TagEntry* found = std::find_if(entries, entries + index, [&](const TagEntry& entry) {
        return compareTags(tagData, entry, entries[index]) == 0;
    });
    const bool isReference = found != entries + index;
    *earlier = isReference ? static_cast<uint32_t>(found - entries) : 0;
    return isReference ? -1 : 0;
}

// Listing the profiles of a directory, and searching the list.
#include <dirent.h>
#include <zoepcm/lowlevel/profile_files.h>
#include <zoepcm/profile_search.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/memory.h"
#include "profile/byte_order/convert.h"
#include "profile/file.h"
#include "profile/record.h"

static_assert(sizeof(ProfileEnumerator) == 4 && sizeof(ProfileSearchSpec) == 28);

namespace zoepcm {
namespace {

struct CloseListing {
    void operator()(DIR* listing) const { closedir(listing); }
};

using Probe = std::array<uint8_t, MOX_PROBE_SIZE>;

EngineError readProbe(const File& file, Probe& start) {
    const MutableByteView bytes(start);
    TRY(file.seek(0));
    TRY(file.read(bytes));
    convertHead(bytes.from(0, sizeof(ProfileHead)));
    return MOX_OK;
}

bool hasFileSignature(const Probe& start) {
    return loadUnaligned<ProfileHeader>(start.data()).fileSignature == IC_FILE_SIGNATURE;
}

// A file that cannot be read is no profile, but a lack of memory or of file descriptors says nothing about
// the file.
Result<bool> holdsProfile(EngineContext* context, const ProfileDescriptor& descriptor) {
    TRY_ASSIGN(const std::optional<File> file, File::openFound(context, descriptor));
    Probe start{};
    return file && readProbe(*file, start) == MOX_OK && hasFileSignature(start);
}

// An enumerator's count is a 16-bit word in a public record.
constexpr uint16_t kMostListed = UINT16_MAX;

enum class Scan { More, Enough };

// Hands each profile of the folder to `take`, in listing order, until it answers that it has enough. Each
// entry is read once, so a profile that stays in the folder all along is handed over whatever becomes of
// the other entries meanwhile.
template <typename Take>
EngineError scanDirectory(EngineContext* context, const char* directory, Take take) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    // The C library opens a folder for listing with O_CLOEXEC and O_DIRECTORY, which opens nothing else.
    const std::unique_ptr<DIR, CloseListing> listing(directory ? opendir(directory) : nullptr);
    if (!listing) return MOX_ERR_FILE;
    while (const dirent* entry = readdir(listing.get())) {
        std::optional<ProfileDescriptor> descriptor = describeFile(directory, entry->d_name);
        if (!descriptor) continue;
        TRY_ASSIGN(const bool isProfile, holdsProfile(context, *descriptor));
        if (!isProfile) continue;
        descriptor->mode = MOX_OPEN_READ;
        TRY_ASSIGN(const Scan next, take(*descriptor));
        if (next == Scan::Enough) break;
    }
    return MOX_OK;
}

// A count that would go beyond what an enumerator holds is refused, for it could not be whole.
Result<uint16_t> countProfiles(EngineContext* context, const char* directory) {
    uint16_t count = 0;
    TRY(scanDirectory(context, directory, [&](const ProfileDescriptor&) -> Result<Scan> {
        if (count == kMostListed) return MOX_ERR_LAYOUT;
        ++count;
        return Scan::More;
    }));
    return count;
}

// An enumerator filled as a folder is read, whose room grows through the context as profiles are found.
class GrowingList {
public:
    explicit GrowingList(EngineContext* context) : context_(context) {}

    EngineError add(const ProfileDescriptor& descriptor) {
        if (count_ == kMostListed) return MOX_ERR_LAYOUT;
        if (count_ == room_) TRY(grow());
        descriptors()[count_++] = descriptor;
        return MOX_OK;
    }

    uint16_t count() const { return count_; }

    [[nodiscard]] ProfileEnumerator* release() {
        *reinterpret_cast<ProfileEnumerator*>(block_.data()) = ProfileEnumerator{count_, 0};
        return reinterpret_cast<ProfileEnumerator*>(block_.release());
    }

private:
    static constexpr uint16_t kFirstRoom = 16;

    static uint64_t bytesFor(uint32_t room) {
        return sizeof(ProfileEnumerator) + uint64_t{room} * sizeof(ProfileDescriptor);
    }

    // Doubles the room, so that a folder of n profiles costs few moves of the list. The list moves through
    // the caller's alloc and free: a caller that gives only those two gets the C library's realloc, which
    // must never see their blocks.
    EngineError grow() {
        const auto room =
            static_cast<uint16_t>(std::min<uint32_t>(room_ == 0 ? kFirstRoom : 2U * room_, kMostListed));
        Block<uint8_t> larger = allocateForOverwrite<uint8_t>(context_, bytesFor(room));
        if (!larger) return MOX_ERR_NO_MEMORY;
        if (block_) std::copy_n(block_.data(), bytesFor(room_), larger.data());
        block_ = std::move(larger);
        room_ = room;
        return MOX_OK;
    }

    ProfileDescriptor* descriptors() const {
        return reinterpret_cast<ProfileDescriptor*>(block_.data() + sizeof(ProfileEnumerator));
    }

    EngineContext* context_;
    Block<uint8_t> block_;
    uint16_t count_ = 0;
    uint16_t room_ = 0;
};

std::span<const ProfileDescriptor> descriptorsOf(const ProfileEnumerator& enumerator) {
    return {reinterpret_cast<const ProfileDescriptor*>(&enumerator + 1), enumerator.count};
}

bool takesAnyProfile(const ProfileSearchSpec& wanted) {
    const auto isAny = [](uint8_t attribute) { return attribute == MOX_SEARCH_ANY_ATTRIBUTE; };
    return wanted.cmmType == MOX_SEARCH_ANY && wanted.profileClass == MOX_SEARCH_ANY &&
           wanted.manufacturer == MOX_SEARCH_ANY && wanted.model == MOX_SEARCH_ANY &&
           std::ranges::all_of(wanted.attributes, isAny);
}

bool fitsField(ICSignature wanted, ICSignature actual) {
    return wanted == MOX_SEARCH_ANY || wanted == actual;
}

bool fitsAttribute(uint8_t wanted, uint8_t actual) {
    return wanted == MOX_SEARCH_ANY_ATTRIBUTE || wanted == actual;
}

bool fitsHeader(const ProfileSearchSpec& wanted, const ProfileInfo& header) {
    return fitsField(wanted.cmmType, header.cmmType) && fitsField(wanted.profileClass, header.profileClass) &&
           fitsField(wanted.manufacturer, header.manufacturer) && fitsField(wanted.model, header.model) &&
           std::ranges::equal(wanted.attributes, header.attributes, fitsAttribute);
}

// Null for a profile that is passed over: one that does not open, unless it was only memory that lacked.
Result<OwnedProfile> unlessMemoryLacked(Result<OwnedProfile> profile) {
    if (profile.error() == MOX_ERR_NO_MEMORY) return MOX_ERR_NO_MEMORY;
    if (!profile) return OwnedProfile();
    return profile;
}

// A listed file may have become anything since it was listed, so it is opened as the listing opens files.
Result<OwnedProfile> openListedFile(EngineContext* context, const ProfileDescriptor& candidate) {
    TRY_ASSIGN(std::optional<File> file, File::openFound(context, candidate));
    if (!file) return OwnedProfile();
    return unlessMemoryLacked(openProfile(context, candidate, std::move(*file)));
}

// A caller may have made the list, so it may hold descriptors of any type.
Result<OwnedProfile> openCandidate(EngineContext* context, ProfileDescriptor candidate) {
    if (candidate.type == MOX_PROFILE_FILE) return openListedFile(context, candidate);
    return unlessMemoryLacked(openProfile(context, candidate, MOX_OPEN_READ));
}

Result<bool> matches(EngineContext* context, const ProfileDescriptor& candidate,
                     const ProfileSearchSpec& wanted) {
    TRY_ASSIGN(const OwnedProfile profile, openCandidate(context, candidate));
    if (!profile) return false;
    ProfileInfo header{};
    TRY(MOX_GetProfileInfo(context, profile.get(), &header));
    return fitsHeader(wanted, header);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError GetICProfileHeader(EngineContext* context, const ProfileDescriptor* descriptor, void* header) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!descriptor || !header) return MOX_ERR_PARAMETER;
    TRY_ASSIGN(const File file, File::open(context, *descriptor, "rb"));
    Probe start{};
    TRY(readProbe(file, start));
    std::ranges::copy(start, static_cast<uint8_t*>(header));
    return MOX_OK;
}

int32_t HasICMagic(EngineContext* context, const ProfileDescriptor* descriptor) {
    Probe start{};
    if (GetICProfileHeader(context, descriptor, start.data()) != MOX_OK) return 0;
    return hasFileSignature(start) ? -1 : 0;
}

EngineError CountProfiles(EngineContext* context, uint16_t* count, const char* directory) {
    const Result<uint16_t> found = countProfiles(context, directory);
    if (count) *count = found.valueOr(0);
    return found.error();
}

EngineError GetProfileDescriptors(EngineContext* context, ProfileDescriptor* descriptors, uint16_t count,
                                  const char* directory) {
    uint16_t written = 0;
    return scanDirectory(context, directory, [&](const ProfileDescriptor& descriptor) -> Result<Scan> {
        if (written == count) return Scan::Enough;
        if (descriptors) descriptors[written] = descriptor;
        return ++written == count ? Scan::Enough : Scan::More;
    });
}

EngineError MOX_GetProfileEnumerator(EngineContext* context, ProfileEnumerator** enumerator,
                                     const char* directory) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!enumerator) return MOX_ERR_PARAMETER;
    *enumerator = nullptr;
    GrowingList list(context);
    const auto keep = [&](const ProfileDescriptor& descriptor) -> Result<Scan> {
        TRY(list.add(descriptor));
        return Scan::More;
    };
    TRY(scanDirectory(context, directory, keep));
    if (list.count() == 0) return MOX_ERR_NONE_FOUND;
    *enumerator = list.release();
    return MOX_OK;
}

EngineError MOX_DisposeProfileEnumerator(EngineContext* context, ProfileEnumerator* enumerator) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    dispose(context, enumerator);
    return MOX_OK;
}

EngineError MOX_GetProfileDescriptor(EngineContext* context, const ProfileEnumerator* enumerator,
                                     uint32_t* index, ProfileDescriptor* descriptor) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!enumerator) return MOX_ERR_MISSING_ARGUMENT;
    if (!index || *index > enumerator->count) return MOX_ERR_PARAMETER;
    if (*index == 0) {
        *index = enumerator->count;
    } else if (descriptor) {
        *descriptor = descriptorsOf(*enumerator)[*index - 1];
    }
    return MOX_OK;
}

EngineError MOX_GetProfileSpecificDescriptor(EngineContext* context, const ProfileEnumerator* enumerator,
                                             uint32_t* n, const ProfileSearchSpec* wanted,
                                             ProfileDescriptor* descriptor) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!wanted) return MOX_ERR_PARAMETER;
    if (wanted->version > MOX_SEARCH_VERSION) return MOX_ERR_CONFIGURATION;
    if (takesAnyProfile(*wanted)) return MOX_GetProfileDescriptor(context, enumerator, n, descriptor);
    if (!enumerator) return MOX_ERR_MISSING_ARGUMENT;
    if (!n || *n > enumerator->count || (descriptor && *n == 0)) return MOX_ERR_PARAMETER;

    uint32_t found = 0;
    for (const ProfileDescriptor& candidate : descriptorsOf(*enumerator)) {
        TRY_ASSIGN(const bool isMatch, matches(context, candidate, *wanted));
        if (isMatch) ++found;
        if (descriptor && found == *n) {
            *descriptor = candidate;
            return MOX_OK;
        }
    }
    if (descriptor) return MOX_ERR_NONE_FOUND;
    *n = found;
    return MOX_OK;
}

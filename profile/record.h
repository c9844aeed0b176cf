// An open profile from the inside: its header and directory, and the owner that closes it.
//
// Opening has checked that every entry lies inside the profile, and editing keeps it so. What the tags hold
// is still hostile.
#pragma once

#include <zoepcm/lowlevel/profile_record.h>

#include <memory>
#include <span>

#include "engine/core/result.h"

namespace zoepcm {

class CloseProfile {
public:
    CloseProfile() = default;
    explicit CloseProfile(EngineContext* context) : context_(context) {}

    // Without a context the profile is only borrowed.
    void operator()(ProfileRecord* profile) const {
        if (context_) MOX_CloseProfile(context_, profile);
    }

private:
    EngineContext* context_ = nullptr;
};

using OwnedProfile = std::unique_ptr<ProfileRecord, CloseProfile>;

// MOX_OpenProfile with an owner. A MOX_PROFILE_HANDLE descriptor's profile is borrowed and stays open.
Result<OwnedProfile> openProfile(EngineContext* context, ProfileDescriptor& descriptor, uint32_t mode);

class File;

// The same, read-only, from the descriptor's file opened already, which the profile takes over.
Result<OwnedProfile> openProfile(EngineContext* context, const ProfileDescriptor& descriptor, File file);

inline EngineError checkPointers(const EngineContext* context, const ProfileRecord* profile) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    return profile ? MOX_OK : MOX_ERR_MISSING_ARGUMENT;
}

// What an exported call on a profile checks first, unless it has a code of its own for missing buffers.
inline EngineError checkHandles(const EngineContext* context, const ProfileRecord* profile) {
    TRY(checkPointers(context, profile));
    return profile->head ? MOX_OK : MOX_ERR_MISSING_ARGUMENT;
}

// Whether the tags are in the record's own buffers.
inline bool isLoaded(const ProfileRecord& profile) {
    return profile.head && profile.tagData;
}

inline bool isReadOnly(const ProfileRecord& profile) {
    return profile.descriptor.mode == MOX_OPEN_READ;
}

inline bool isWriteOnly(const ProfileRecord& profile) {
    return profile.descriptor.mode == MOX_OPEN_CREATE;
}

// The ICC version of the profiles that the engine makes.
inline constexpr uint32_t kVersion2_1 = 0x02100000;

// The first client version and private format whose descriptions count Unicode characters, not bytes.
inline constexpr uint32_t kFirstToCountCharacters = 0x01060000;

inline const ProfileHeader& headerOf(const ProfileRecord& profile) {
    return profile.head->header;
}

constexpr uint32_t majorVersion(const ProfileHeader& header) {
    return header.version >> 24;
}

constexpr bool hasKnownVersion(const ProfileHeader& header) {
    return majorVersion(header) == 2 || majorVersion(header) == 4;
}

inline std::span<TagEntry> directoryOf(ProfileHead& head) {
    return {reinterpret_cast<TagEntry*>(&head + 1), head.tagCount};
}

// The bytes that a header and a directory of so many entries take, in a file and in memory.
constexpr uint64_t headSize(uint64_t tagCount) {
    return sizeof(ProfileHead) + tagCount * sizeof(TagEntry);
}

inline bool hasTag(const ProfileRecord& profile, ICSignature tag) {
    return SearchTags(profile.head, tag) != nullptr;
}

}  // namespace zoepcm

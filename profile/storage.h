// Where an open profile's bytes are: in the file or block that it came from, or in its two growing buffers.
#pragma once

#include "base/bytes.h"
#include "profile/kept_descriptions.h"
#include "profile/record.h"

namespace zoepcm {

// A record without buffers, for that descriptor.
Result<OwnedProfile> createRecord(EngineContext* context, const ProfileDescriptor& descriptor);

KeptDescriptions& keptDescriptionsOf(ProfileRecord& profile);

// Zero-filled buffers, with room to spare so that adding a tag seldom moves them.
EngineError allocateHead(EngineContext* context, ProfileRecord& profile, uint64_t size);
EngineError allocateTagData(EngineContext* context, ProfileRecord& profile, uint64_t size);

// Make room for one more directory entry, or for `size` more bytes of tag data. Either buffer may move.
EngineError reserveEntry(EngineContext* context, ProfileRecord& profile);
EngineError reserveTagData(EngineContext* context, ProfileRecord& profile, uint64_t size);

inline MutableByteView headBytes(const ProfileRecord& profile, uint64_t size) {
    return MutableByteView(reinterpret_cast<uint8_t*>(profile.head), profile.headCapacity).from(0, size);
}

inline MutableByteView tagDataOf(const ProfileRecord& profile) {
    return {profile.tagData, profile.tagDataCapacity};
}

inline MutableByteView loadedBytes(const ProfileRecord& profile, const TagEntry& entry) {
    return tagDataOf(profile).from(entry.offset, entry.size);
}

// Copies from the profile's open file or its block, at an offset known to be inside.
EngineError readSource(EngineContext* context, const ProfileRecord& profile, uint32_t offset,
                       MutableByteView buffer);

// Whether that file or block is big-endian.
bool sourceIsInFileOrder(const ProfileRecord& profile);

// The block of a MOX_PROFILE_MEMORY or MOX_PROFILE_BLOCK descriptor.
Result<const uint8_t*> blockOf(const ProfileDescriptor& descriptor);

}  // namespace zoepcm

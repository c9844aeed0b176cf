// What the readers ask of the profile store, for handles that have not been checked yet.
#pragma once

#include <array>
#include <optional>

#include "profile/private/info.h"
#include "profile/readers/numbers.h"
#include "profile/tags.h"

namespace zoepcm::profile {

// A tag that is absent or damaged may select a fallback. These errors may not: the colours would then depend
// on whether memory or the disk happened to fail.
constexpr bool isSystemFailure(EngineError error) {
    return error == MOX_ERR_NO_MEMORY || error == MOX_ERR_FILE;
}

inline Result<ProfileHeader> readHeader(EngineContext* context, ProfileRecord* profile) {
    ProfileHeader header = {};
    TRY(MOX_GetProfileInfo(context, profile, &header));
    return header;
}

inline EngineError probeTag(const EngineContext* context, const ProfileRecord* profile, ICSignature tag) {
    TRY(checkHandles(context, profile));
    return findTag(*profile, tag).error();
}

inline Result<Block<uint8_t>> readTag(EngineContext* context, const ProfileRecord* profile, ICSignature tag) {
    TRY(checkHandles(context, profile));
    return loadTag(context, *profile, tag);
}

// Nothing for a profile without private information.
inline Result<std::optional<PrivateInfo>> readPrivateInfo(EngineContext* context,
                                                          const ProfileRecord* profile) {
    TRY(checkHandles(context, profile));
    const Result<StoredPrivateInfo> info = loadPrivateInfo(context, *profile);
    if (info.error() == MOX_ERR_TAG_NOT_FOUND) return std::optional<PrivateInfo>();
    if (!info) return info.error();
    return std::optional<PrivateInfo>(*info);
}

// The first numbers of a tag that is nothing but s15.16 numbers.
template <size_t kCount>
Result<std::array<int32_t, kCount>> readFixedTag(EngineContext* context, const ProfileRecord* profile,
                                                 ICSignature tag) {
    using Numbers = std::array<int32_t, kCount>;
    TRY(checkHandles(context, profile));
    std::array<uint8_t, kTagHeadSize + sizeof(Numbers)> buffer;
    TRY_ASSIGN(const ByteView bytes, readTagStart(context, *profile, tag, {buffer}));
    if (bytes.size() < buffer.size()) return MOX_ERR_TAG_TRUNCATED;
    return bytes.read<Numbers>(kTagHeadSize);
}

// For the calls that answer their size when given no buffer.
template <typename Get>
Result<Block<uint8_t>> readSized(const EngineContext* context, Get get) {
    uint32_t size = 0;
    TRY(get(nullptr, &size));
    Block<uint8_t> block = allocate<uint8_t>(context, size);
    if (!block) return MOX_ERR_NO_MEMORY;
    if (size != 0) TRY(get(block.data(), &size));
    return block;
}

inline Result<Block<uint8_t>> copyOf(const EngineContext* context, ByteView bytes) {
    Block<uint8_t> copy = allocateForOverwrite<uint8_t>(context, bytes.size());
    if (!copy) return MOX_ERR_NO_MEMORY;
    // Not ranges::copy, which GCC 12 turns into a loop over single bytes here.
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    return copy;
}

}  // namespace zoepcm::profile

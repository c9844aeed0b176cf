// Reading a profile's tags in host byte order, wherever they are kept. The errors are MOX_GetProfileTag's.
#pragma once

#include "base/bytes.h"
#include "engine/core/memory.h"
#include "profile/record.h"

namespace zoepcm {

// Every tag begins with its type and a reserved word.
inline constexpr uint32_t kTagHeadSize = 8;

inline ByteView viewOf(const Block<uint8_t>& bytes) {
    return {bytes.data(), bytes.size()};
}

// Answers what the caller of an exported getter asks for: as much as its buffer takes, or the size.
void copyOut(ByteView bytes, void* buffer, uint32_t& size);

Result<TagEntry> findTag(const ProfileRecord& profile, ICSignature tag);
Result<uint32_t> tagSize(const ProfileRecord& profile, ICSignature tag);

// A copy of the whole tag.
Result<Block<uint8_t>> loadTag(EngineContext* context, const ProfileRecord& profile, ICSignature tag);

// Fills `buffer` from the start of the tag and answers the part that was filled.
Result<ByteView> readTagStart(EngineContext* context, const ProfileRecord& profile, ICSignature tag,
                              MutableByteView buffer);

// Copies a range known to be inside the tag as it is kept: big-endian if `keepsFileOrder`, else in host
// order.
EngineError readUnconverted(EngineContext* context, const ProfileRecord& profile, const TagEntry& entry,
                            uint32_t offset, MutableByteView buffer);
bool keepsFileOrder(const ProfileRecord& profile);

}  // namespace zoepcm

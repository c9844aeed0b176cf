// The private information block.
#include "profile/private/info.h"

#include <array>

#include "profile/edit.h"
#include "profile/layout.h"
#include "profile/tags.h"

// Reads and writes one tag that holds a signature, a length and then the bytes of a PrivateInfo.
// Internal callers use loadPrivateInfo or its variants, which read at most the 300 bytes that the
// struct can take; the exported getter loads the whole tag and copies into the caller's buffer.
// Both rely on blockIn to check the stored length against the tag.
static_assert(sizeof(PrivateInfo) == 300);
// Stored bytes are copied straight over the struct, so a field that moved would be read from the
// wrong place.
static_assert(offsetof(PrivateInfo, options) == 4 * 15 && offsetof(PrivateInfo, texts) == 100 &&
              offsetof(PrivateInfo, adaptation) == 4 * 57 && offsetof(PrivateInfo, mediaWhite) == 4 * 61 &&
              offsetof(PrivateInfo, appearance) == 4 * 67);

namespace zoepcm {
namespace {

using namespace layout::info;

// The part of the block that lies in `start`, the first bytes of a tag of `size`.
Result<ByteView> blockIn(ByteView start, uint32_t size) {
    // The 64-bit length keeps the sum below from wrapping. The check uses the size of the whole
    // tag, as `start` may be cut short on purpose.
    const uint64_t length = start.u32(kLength);
    if (kBlock + length > size) return MOX_ERR_PRIVATE_LENGTH;
    return start.from(kBlock, length);
}

}  // namespace

Result<StoredPrivateInfo> loadPrivateInfo(EngineContext* context, const ProfileRecord& profile) {
    TRY_ASSIGN(const uint32_t size, tagSize(profile, MOX_TAG_PRIVATE_INFO));
    std::array<uint8_t, kBlock + sizeof(PrivateInfo)> buffer{};
    TRY_ASSIGN(const ByteView start, readTagStart(context, profile, MOX_TAG_PRIVATE_INFO, {buffer}));
    TRY_ASSIGN(const ByteView block, blockIn(start, size));

    // `length` goes in as the room, 300, and ends as the bytes held. A block of 100 bytes leaves
    // `texts`, at offset 100, and all after it zero.
    StoredPrivateInfo info{{}, sizeof(PrivateInfo)};
    copyOut(block, static_cast<PrivateInfo*>(&info), info.length);
    return info;
}

Result<StoredPrivateInfo> loadPrivateInfoOrZeros(EngineContext* context, const ProfileRecord& profile) {
    const Result<StoredPrivateInfo> info = loadPrivateInfo(context, profile);
    // Only a missing tag becomes zeros; a damaged one still reports its error.
    return info.error() == MOX_ERR_TAG_NOT_FOUND ? StoredPrivateInfo{} : info;
}

Result<uint32_t> loadFormatVersion(EngineContext* context, const ProfileRecord& profile) {
    TRY_ASSIGN(const StoredPrivateInfo info, loadPrivateInfoOrZeros(context, profile));
    return info.formatVersion;
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_GetPrivateInfo(EngineContext* context, ProfileRecord* profile, void* buffer, uint32_t* size) {
    TRY(checkHandles(context, profile));
    if (!size) return MOX_ERR_PARAMETER;
    TRY_ASSIGN(const uint32_t wholeSize, tagSize(*profile, MOX_TAG_PRIVATE_INFO));
    // A size query answers with the size of the struct, whatever length is stored.
    if (!buffer) {
        *size = sizeof(PrivateInfo);
        return MOX_OK;
    }
    // Clears all the caller's room first, so the part beyond a short block reads as zero. The
    // buffer is therefore wiped even if loading then fails.
    std::memset(buffer, 0, *size);
    TRY_ASSIGN(const Block<uint8_t> tag, loadTag(context, *profile, MOX_TAG_PRIVATE_INFO));
    TRY_ASSIGN(const ByteView block, blockIn(viewOf(tag), wholeSize));
    copyOut(block, buffer, *size);
    return MOX_OK;
}

EngineError MOX_SetPrivateInfo(EngineContext* context, ProfileRecord* profile, const void* info,
                               uint32_t size) {
    TRY(checkHandles(context, profile));
    if (!info && size != 0) return MOX_ERR_PARAMETER;
    // The sum is made in 64 bits, so a size near the 32-bit limit can't wrap into a small
    // allocation.
    const Block<uint8_t> block = allocate<uint8_t>(context, uint64_t{kBlock} + size);
    if (!block) return MOX_ERR_NO_MEMORY;

    const MutableByteView tag = block.span();
    tag.write(0, MOX_TAG_PRIVATE_INFO);
    tag.write(kLength, size);
    std::copy_n(static_cast<const uint8_t*>(info), size, tag.from(kBlock).begin());
    return storeTag(context, *profile, MOX_TAG_PRIVATE_INFO, tag);
}

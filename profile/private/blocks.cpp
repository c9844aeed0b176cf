// PI tables and opaque data: blocks of bytes, kept by id.
#include "profile/byte_order/convert.h"
#include "profile/private/directory.h"

// Reads and writes blocks of bytes by id in two tags, with the getters ending in getBlock and the
// setters in setBlock. A read looks up the directory entry first and then fetches no more of the
// block than the caller has room for; a write rebuilds the whole tag through storeItem. The two
// tags differ in one step: PI tables can need a change of byte order on reading, private data is
// handed over as stored.
static_assert(sizeof(PITable) == 16);

namespace zoepcm {
namespace {

using layout::items::BlockEntry;

Result<BlockEntry> findBlock(EngineContext* context, const ProfileRecord& profile, ICSignature tag,
                             uint32_t id) {
    return findItem<BlockEntry>(context, profile, tag, id, MOX_ERR_TAG_NOT_FOUND);
}

EngineError readBlock(EngineContext* context, const ProfileRecord& profile, ICSignature tag,
                      const BlockEntry& block, MutableByteView buffer) {
    TRY(readItem(context, profile, tag, block.offset, buffer));
    // The view has the length that was read, so the conversion can get just the start of a table.
    if (tag == MOX_TAG_PI_TABLES && keepsFileOrder(profile)) convertPITable({buffer, ByteOrder::File});
    return MOX_OK;
}

EngineError getBlock(EngineContext* context, const ProfileRecord* profile, ICSignature tag, uint32_t id,
                     void* buffer, uint32_t* size) {
    TRY(checkHandles(context, profile));
    if (!size) return MOX_ERR_PARAMETER;
    // `*size` changes only once the entry is found. For a block of 40 bytes, a null buffer gives
    // 40, room for 100 gives 40, and room for 16 gives the first 16 bytes without an error.
    TRY_ASSIGN(const BlockEntry block, findBlock(context, *profile, tag, id));
    *size = buffer ? std::min(*size, block.size) : block.size;
    return buffer ? readBlock(context, *profile, tag, block, {static_cast<uint8_t*>(buffer), *size}) : MOX_OK;
}

// The offset of 0 is never stored: withItem assigns the real one when it packs the items.
EngineError setBlock(EngineContext* context, ProfileRecord* profile, ICSignature tag, uint32_t id,
                     const void* data, uint32_t size) {
    TRY(checkHandles(context, profile));
    return storeItem(context, *profile, tag, BlockEntry{.id = id, .size = size, .offset = 0}, data);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_GetPITable(EngineContext* context, ProfileRecord* profile, uint32_t id, void* buffer,
                           uint32_t* size) {
    return getBlock(context, profile, MOX_TAG_PI_TABLES, id, buffer, size);
}

EngineError MOX_SetPITable(EngineContext* context, ProfileRecord* profile, uint32_t id, const void* data,
                           uint32_t size) {
    return setBlock(context, profile, MOX_TAG_PI_TABLES, id, data, size);
}

EngineError MOX_GetPrivateData(EngineContext* context, ProfileRecord* profile, uint32_t id, void* buffer,
                               uint32_t* size) {
    return getBlock(context, profile, MOX_TAG_PRIVATE_DATA, id, buffer, size);
}

EngineError MOX_SetPrivateData(EngineContext* context, ProfileRecord* profile, uint32_t id, const void* data,
                               uint32_t size) {
    return setBlock(context, profile, MOX_TAG_PRIVATE_DATA, id, data, size);
}

// The buffers and the source of an open profile, from their allocation to its closing.
#include "profile/storage.h"

#include "base/abi.h"
#include "engine/core/descriptor.h"
#include "engine/core/memory.h"
#include "profile/file.h"

// Creates the record behind a profile handle, gives it one buffer for the head and one for the tag
// data, and reads raw bytes from the file or block the profile came from. A new record has no
// buffers; allocating one sets its pointer and capacity together. Code that adds a tag has to
// reserve room first, and as that may move a buffer, pointers into it must be fetched again
// afterwards. Closing gives back the file, both buffers and the record.
static_assert(sizeof(ProfileHeader) == 128 && sizeof(ProfileHead) == 132 && sizeof(TagEntry) == 12);
static_assert(sizeof(ProfileRecord) == zoepcm::perTarget(384, 400));

namespace zoepcm {
namespace {

// Room for 21 more directory entries of 12 bytes, as 21 * 12 = 252.
constexpr uint32_t kSpareHeadBytes = 256;
constexpr uint32_t kSpareTagBytes = 4096;

// What every handle points to: the record, whose public layout is fixed, followed by private state.
struct WholeRecord : ProfileRecord {
    KeptDescriptions keptDescriptions;
};

template <typename T>
EngineError allocateBuffer(EngineContext* context, T*& buffer, uint32_t& capacity, uint64_t size) {
    Block<uint8_t> block = allocate<uint8_t>(context, size);
    if (!block) return MOX_ERR_NO_MEMORY;
    // Buffer and capacity change only once the block exists, so a failure leaves the record as it
    // was. A buffer already held would be overwritten here, not freed.
    capacity = static_cast<uint32_t>(size);
    buffer = reinterpret_cast<T*>(block.release());
    return MOX_OK;
}

template <typename T>
EngineError growBuffer(EngineContext* context, T*& buffer, uint32_t& capacity, uint64_t growth) {
    // The sum is taken in 64 bits because growth is 64-bit, so it cannot wrap before it is
    // compared.
    if (capacity + growth > kMaxAllocation) return MOX_ERR_PARAMETER;
    const auto size = static_cast<uint32_t>(capacity + growth);
    void* grown = context->callbacks.realloc(context->callbacks.memoryUser, buffer, size);
    // The old pointer is still in the record at this point, so a failed growth loses neither the
    // buffer nor its capacity, and closing can still free it.
    if (!grown) return MOX_ERR_REALLOC;
    capacity = size;
    buffer = static_cast<T*>(grown);
    return MOX_OK;
}

}  // namespace

Result<OwnedProfile> createRecord(EngineContext* context, const ProfileDescriptor& descriptor) {
    OwnedProfile profile(create<WholeRecord>(context).release(), CloseProfile(context));
    if (!profile) return MOX_ERR_NO_MEMORY;
    profile->descriptor = descriptor;
    return profile;
}

KeptDescriptions& keptDescriptionsOf(ProfileRecord& profile) {
    // The downcast holds only for records made by createRecord; a bare ProfileRecord has nothing
    // behind its public part.
    return static_cast<WholeRecord&>(profile).keptDescriptions;
}

EngineError allocateHead(EngineContext* context, ProfileRecord& profile, uint64_t size) {
    return allocateBuffer(context, profile.head, profile.headCapacity, size + kSpareHeadBytes);
}

EngineError allocateTagData(EngineContext* context, ProfileRecord& profile, uint64_t size) {
    return allocateBuffer(context, profile.tagData, profile.tagDataCapacity, size + kSpareTagBytes);
}

EngineError reserveEntry(EngineContext* context, ProfileRecord& profile) {
    if (headSize(profile.head->tagCount + 1) <= profile.headCapacity) return MOX_OK;
    return growBuffer(context, profile.head, profile.headCapacity, kSpareHeadBytes);
}

EngineError reserveTagData(EngineContext* context, ProfileRecord& profile, uint64_t size) {
    if (tagDataOf(profile).holds(profile.tagDataUsed, size)) return MOX_OK;
    // Growth is added to the whole capacity, not to the bytes in use, so it suffices even for a
    // full buffer: 1000 more bytes grow it by 5096.
    return growBuffer(context, profile.tagData, profile.tagDataCapacity, size + kSpareTagBytes);
}

Result<const uint8_t*> blockOf(const ProfileDescriptor& descriptor) {
    if (descriptor.type != MOX_PROFILE_MEMORY && descriptor.type != MOX_PROFILE_BLOCK) {
        return MOX_ERR_NO_PROFILE;
    }
    if (const auto* block = locationPointer<const uint8_t>(descriptor)) return block;
    return descriptor.type == MOX_PROFILE_MEMORY ? MOX_ERR_MISSING_ARGUMENT : MOX_ERR_INVALID_PROFILE;
}

EngineError readSource(EngineContext* context, const ProfileRecord& profile, uint32_t offset,
                       MutableByteView buffer) {
    // An empty read succeeds before the source is looked at, even if no file is open or the block
    // is null.
    if (buffer.empty()) return MOX_OK;
    if (namesFile(profile.descriptor)) {
        if (!profile.file) return MOX_ERR_FILE;
        const FileView file(context, profile.file);
        TRY(file.seek(offset));
        return file.read(buffer);
    }
    TRY_ASSIGN(const uint8_t* block, blockOf(profile.descriptor));
    std::memcpy(buffer.data(), block + offset, buffer.size());
    return MOX_OK;
}

bool sourceIsInFileOrder(const ProfileRecord& profile) {
    // A file always counts as big-endian; the native flag matters only for blocks.
    return namesFile(profile.descriptor) || !profile.descriptor.native;
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_CloseProfile(EngineContext* context, ProfileRecord* profile) {
    TRY(checkPointers(context, profile));
    // The owner frees the record when the function returns, after the lines below have read the
    // file and buffer pointers from it.
    const Owned<WholeRecord> record = own(context, static_cast<WholeRecord*>(profile));
    // The file was only read, so nothing is lost if it does not close.
    File(context, profile->file).close();
    dispose(context, profile->head);
    dispose(context, profile->tagData);
    return MOX_OK;
}

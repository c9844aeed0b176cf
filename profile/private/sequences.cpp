// Private sequences, and the operations inside them.
#include "profile/byte_order/convert.h"
#include "profile/private/directory.h"
#include "profile/private/referenced_curves.h"

// Finds private sequences by id and takes single operations out of them. Operations vary in length
// and have no index of their own, so loadOperation reads the whole sequence, puts it in host order
// and walks from the first operation to the wanted one. The parameters then come from the sequence
// itself or, if the operation names a tag, from loadReferencedCurves. Writing hands the bytes to
// storeItem, which repacks the tag.
static_assert(sizeof(PrivateSequenceInfo) == 24 && sizeof(OperationInfo) == 20);

namespace zoepcm {
namespace {

using layout::operation::kParameters;

// Owns the sequence as well as the view into it: `parameters` is valid only as long as `sequence`
// lives.
struct Operation {
    OperationInfo info;
    uint32_t offsetInTag;
    Block<uint8_t> sequence;
    ByteView parameters;  // inside `sequence`

    bool isInline() const { return info.referencedTag == 0; }
};

// An unknown id has an error of its own here, so it can be told from a profile without the tag.
Result<PrivateSequenceInfo> findSequence(EngineContext* context, const ProfileRecord& profile, uint32_t id) {
    return findItem<PrivateSequenceInfo>(context, profile, MOX_TAG_PRIVATE_SEQUENCES, id,
                                         MOX_ERR_SEQUENCE_ID);
}

EngineError readSequence(EngineContext* context, const ProfileRecord& profile,
                         const PrivateSequenceInfo& sequence, MutableByteView buffer) {
    TRY(readItem(context, profile, MOX_TAG_PRIVATE_SEQUENCES, sequence.offset, buffer));
    // The count is that of the whole sequence, even when `buffer` holds only its start.
    if (keepsFileOrder(profile)) convertOperations({buffer, ByteOrder::File}, sequence.operationCount);
    return MOX_OK;
}

// The bytes of operation `index`: its head and its parameters.
Result<ByteView> walkTo(ByteView rest, uint32_t index) {
    // Each operation has to be measured to find the next. If the first has 12 bytes of parameters
    // after its 16-byte head, operation 1 starts at byte 28. The size is checked before each step,
    // so `rest` never moves past the sequence.
    for (;; --index) {
        const uint64_t size = uint64_t{kParameters} + rest.u32(offsetof(OperationInfo, parameterSize));
        if (!rest.holds(0, size)) return MOX_ERR_PRIVATE_LENGTH;
        if (index == 0) return rest.from(0, size);
        rest = rest.from(size);
    }
}

Result<Operation> loadOperation(EngineContext* context, const ProfileRecord& profile, uint32_t id,
                                uint32_t index) {
    TRY_ASSIGN(const PrivateSequenceInfo sequence, findSequence(context, profile, id));
    // Without this check, bytes behind the last counted operation could be taken for another one.
    if (index >= sequence.operationCount) return MOX_ERR_OPERATION_INDEX;
    Block<uint8_t> data = allocateForOverwrite<uint8_t>(context, sequence.size);
    if (!data) return MOX_ERR_NO_MEMORY;
    // Must come before the walk, which needs the parameter sizes in host order.
    TRY(readSequence(context, profile, sequence, data.span()));
    TRY_ASSIGN(const ByteView bytes, walkTo(viewOf(data), index));

    // With fewer than four bytes of parameters, the rest of the first parameter word is zero.
    OperationInfo info{};
    std::memcpy(&info, bytes.data(), std::min(bytes.size(), sizeof info));
    // Worked out while `data` still owns the bytes, since the return below moves it away. It
    // counts from the start of the tag: a sequence at 200 with the operation at its byte 28 gives
    // 228. findItem has checked that the sequence ends inside the tag.
    const auto offsetInTag = static_cast<uint32_t>(sequence.offset + (bytes.data() - data.data()));
    return Operation{info, offsetInTag, std::move(data), bytes.from(kParameters)};
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_GetPrivateSequenceInfo(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                       PrivateSequenceInfo* info) {
    TRY(checkHandles(context, profile));
    if (!info) return MOX_ERR_PARAMETER;
    TRY_ASSIGN(*info, findSequence(context, *profile, id));
    return MOX_OK;
}

EngineError MOX_GetPrivateSequence(EngineContext* context, ProfileRecord* profile, uint32_t id, void* buffer,
                                   uint32_t* size, ICSignature* colorSpace) {
    TRY(checkHandles(context, profile));
    if (!size) return MOX_ERR_PARAMETER;
    TRY_ASSIGN(const PrivateSequenceInfo sequence, findSequence(context, *profile, id));
    *size = buffer ? std::min(*size, sequence.size) : sequence.size;
    // A size query ends here and leaves `colorSpace` untouched.
    if (!buffer) return MOX_OK;
    if (colorSpace) *colorSpace = sequence.colorSpace;
    return readSequence(context, *profile, sequence, {static_cast<uint8_t*>(buffer), *size});
}

// `operationCount` has to match the operations in `data`: it is stored as given, and loadOperation
// later takes it as the limit for an index.
EngineError MOX_SetPrivateSequence(EngineContext* context, ProfileRecord* profile, uint32_t id,
                                   uint32_t operationCount, ICSignature colorSpace, const void* data,
                                   uint32_t size) {
    TRY(checkHandles(context, profile));
    const PrivateSequenceInfo sequence{.id = id,
                                       .reserved = 0,
                                       .operationCount = operationCount,
                                       .colorSpace = colorSpace,
                                       .size = size,
                                       .offset = 0};
    return storeItem(context, *profile, MOX_TAG_PRIVATE_SEQUENCES, sequence, data);
}

EngineError MOX_GetOperationInfo(EngineContext* context, ProfileRecord* profile, uint32_t id, uint32_t index,
                                 OperationInfo* info, uint32_t* offset) {
    TRY(checkHandles(context, profile));
    if (!info) return MOX_ERR_PARAMETER;
    // Nothing is kept between calls, so going through a sequence by index loads and walks it again
    // each time.
    TRY_ASSIGN(const Operation operation, loadOperation(context, *profile, id, index));
    *info = operation.info;
    if (offset) *offset = operation.offsetInTag;
    return MOX_OK;
}

EngineError MOX_GetOperationParms(EngineContext* context, ProfileRecord* profile, uint32_t id, uint32_t index,
                                  void* buffer, uint32_t* size) {
    TRY(checkHandles(context, profile));
    if (!size) return MOX_ERR_PARAMETER;
    TRY_ASSIGN(const Operation operation, loadOperation(context, *profile, id, index));
    if (operation.isInline()) {
        copyOut(operation.parameters, buffer, *size);
        return MOX_OK;
    }
    TRY_ASSIGN(const Block<uint8_t> curves, loadReferencedCurves(context, *profile, operation.info));
    // Curves from a tag must fit as a whole: for 771 bytes, room for 770 is an error. A null
    // buffer skips the check.
    if (buffer && *size < curves.size()) return MOX_ERR_PARAMETER;
    copyOut(viewOf(curves), buffer, *size);
    return MOX_OK;
}

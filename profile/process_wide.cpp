// The profile calls on the process-wide context.
#include <zoepcm/named_colors.h>
#include <zoepcm/private_tags.h>
#include <zoepcm/profile_search.h>

// Gives callers without a context of their own the profile calls: each function puts
// mox_GlobalContext before its arguments, passes them on in the same order and returns the result
// as it is. Checks, error codes and ownership are thus those of the function called, and a change
// of behaviour belongs there. Profiles and enumerators obtained here are used on that same context
// by the other calls here. The context is looked up anew at each call, not remembered.
EngineError MOXOpenProfile(ProfileDescriptor* descriptor, ProfileRecord** profile, uint32_t mode) {
    return MOX_OpenProfile(mox_GlobalContext, descriptor, profile, mode);
}

EngineError MOXCreateTemplateProfile(ICSignature profileClass, ICSignature dataSpace,
                                     ProfileRecord** profile) {
    return MOX_CreateTemplateProfile(mox_GlobalContext, profileClass, dataSpace, profile);
}

// The pointer comes by value, so the caller's own variable isn't cleared and must not be used as a
// profile after a successful close.
EngineError MOXCloseProfile(ProfileRecord* profile) {
    return MOX_CloseProfile(mox_GlobalContext, profile);
}

EngineError MOXSaveProfile(ProfileRecord* profile) {
    return MOX_SaveProfile(mox_GlobalContext, profile);
}

EngineError MOXSaveProfileAs(ProfileRecord* profile, const ProfileDescriptor* target) {
    return MOX_SaveProfileAs(mox_GlobalContext, profile, target);
}

EngineError MOXDeleteProfile(const ProfileDescriptor* descriptor) {
    return MOX_DeleteProfile(mox_GlobalContext, descriptor);
}

EngineError MOXValidateProfile(ProfileRecord* profile) {
    return MOX_ValidateProfile(mox_GlobalContext, profile);
}

EngineError MOXGetProfileInfo(ProfileRecord* profile, ProfileInfo* info) {
    return MOX_GetProfileInfo(mox_GlobalContext, profile, info);
}

EngineError MOXSetProfileInfo(ProfileRecord* profile, const ProfileInfo* info) {
    return MOX_SetProfileInfo(mox_GlobalContext, profile, info);
}

// Here `buffer` comes before the tag, while the private getters further down take the id first and
// then the buffer.
EngineError MOXGetProfileTag(ProfileRecord* profile, void* buffer, ICSignature tag, uint32_t* size) {
    return MOX_GetProfileTag(mox_GlobalContext, profile, buffer, tag, size);
}

// `offset` is a plain value but `size` a pointer, so only the size can be changed for the caller.
EngineError MOXGetPartialProfileTag(ProfileRecord* profile, void* buffer, ICSignature tag, uint32_t offset,
                                    uint32_t* size) {
    return MOX_GetPartialProfileTag(mox_GlobalContext, profile, buffer, tag, offset, size);
}

EngineError MOXSetProfileTag(ProfileRecord* profile, const void* data, ICSignature tag, uint32_t size) {
    return MOX_SetProfileTag(mox_GlobalContext, profile, data, tag, size);
}

// Unlike in the getter, `size` is a plain value: nothing but the error code comes back.
EngineError MOXSetPartialProfileTag(ProfileRecord* profile, const void* data, ICSignature tag,
                                    uint32_t offset, uint32_t size) {
    return MOX_SetPartialProfileTag(mox_GlobalContext, profile, data, tag, offset, size);
}

// Both signatures have the same type, so the compiler won't notice if they are swapped: the
// existing tag goes first.
EngineError MOXSetProfileTagReference(ProfileRecord* profile, ICSignature existingTag, ICSignature newTag) {
    return MOX_SetProfileTagReference(mox_GlobalContext, profile, existingTag, newTag);
}

EngineError MOXRemoveProfileTag(ProfileRecord* profile, ICSignature tag) {
    return MOX_RemoveProfileTag(mox_GlobalContext, profile, tag);
}

// `tag` points to const, which leaves `index` as the only argument besides the profile through
// which a result can come back.
EngineError MOXGetIndexProfileTag(ProfileRecord* profile, uint32_t* index, const ICSignature* tag) {
    return MOX_GetIndexProfileTag(mox_GlobalContext, profile, index, tag);
}

EngineError MOXGetTagText(ProfileRecord* profile, ICSignature tag, uint32_t kind, uint32_t* size,
                          uint32_t* code, void* buffer) {
    return MOX_GetTagText(mox_GlobalContext, profile, tag, kind, size, code, buffer);
}

// `size` has 16 bits, so a larger length is cut on the way in: 65536 arrives as 0 and 70000 as
// 4464.
EngineError MOXGetSysProfilePath(char* buffer, uint16_t size) {
    return MOX_GetSysProfilePath(mox_GlobalContext, buffer, size);
}

EngineError MOXGetProfileEnumerator(ProfileEnumerator** enumerator, const char* directory) {
    return MOX_GetProfileEnumerator(mox_GlobalContext, enumerator, directory);
}

// As with MOXCloseProfile, the caller's variable keeps its old value.
EngineError MOXDisposeProfileEnumerator(ProfileEnumerator* enumerator) {
    return MOX_DisposeProfileEnumerator(mox_GlobalContext, enumerator);
}

// The enumerator is const here; the position is the caller's and goes in through `index`.
EngineError MOXGetProfileDescriptor(const ProfileEnumerator* enumerator, uint32_t* index,
                                    ProfileDescriptor* descriptor) {
    return MOX_GetProfileDescriptor(mox_GlobalContext, enumerator, index, descriptor);
}

EngineError MOXGetProfileSpecificDescriptor(const ProfileEnumerator* enumerator, uint32_t* n,
                                            const ProfileSearchSpec* wanted, ProfileDescriptor* descriptor) {
    return MOX_GetProfileSpecificDescriptor(mox_GlobalContext, enumerator, n, wanted, descriptor);
}

EngineError MOXGetGenericMonitorProfileDescriptor(ProfileDescriptor* descriptor) {
    return MOX_GetGenericMonitorProfileDescriptor(mox_GlobalContext, descriptor);
}

// With void* the compiler accepts a pointer to any object, unlike the typed parameter of
// MOXGetGenericMonitorProfileDescriptor, so a wrong argument goes unnoticed.
EngineError MOXGetSystemProfileDescriptor(void* descriptor) {
    return MOX_GetSystemProfileDescriptor(mox_GlobalContext, descriptor);
}

EngineError MOXSetSystemProfileDescriptor(void* descriptor) {
    return MOX_SetSystemProfileDescriptor(mox_GlobalContext, descriptor);
}

EngineError MOXDisposeSystemProfileDescriptor(void* descriptor) {
    return MOX_DisposeSystemProfileDescriptor(mox_GlobalContext, descriptor);
}

EngineError MOXGetNamedProfileInfo(ProfileRecord* profile, NamedProfileInfo* info) {
    return MOX_GetNamedProfileInfo(mox_GlobalContext, profile, info);
}

// Input precedes output, here as in the reverse call below, so the two arrays change places
// between them. One `count` serves both.
EngineError MOXConvertColorNameToIndex(ProfileRecord* profile, const ColorName* names, uint32_t* indexes,
                                       uint32_t count) {
    return MOX_ConvertColorNameToIndex(mox_GlobalContext, profile, names, indexes, count);
}

EngineError MOXConvertIndexToColorName(ProfileRecord* profile, const uint32_t* indexes, ColorName* names,
                                       uint32_t count) {
    return MOX_ConvertIndexToColorName(mox_GlobalContext, profile, indexes, names, count);
}

// `connection` and `device` point to rows of four values, however many channels are in use. For 3
// colors, three rows are 12 values or 24 bytes in each array.
EngineError MOXGetIndexNamedColorValue(ProfileRecord* profile, const uint32_t* indexes,
                                       uint16_t (*connection)[4], uint16_t (*device)[4], uint32_t count) {
    return MOX_GetIndexNamedColorValue(mox_GlobalContext, profile, indexes, connection, device, count);
}

EngineError MOXGetNamedColorValue(ProfileRecord* profile, const ColorName* names, uint16_t (*connection)[4],
                                  uint16_t (*device)[4], uint32_t count) {
    return MOX_GetNamedColorValue(mox_GlobalContext, profile, names, connection, device, count);
}

// Rows are MOX_MAX_CHANNELS values wide here, so row i starts at value i * MOX_MAX_CHANNELS.
// Arrays made for the calls with four values a row have another stride unless that constant is 4.
EngineError MOXGetIndexNamedColorValueExt(ProfileRecord* profile, const uint32_t* indexes,
                                          uint16_t (*connection)[MOX_MAX_CHANNELS],
                                          uint16_t (*device)[MOX_MAX_CHANNELS], uint32_t count) {
    return MOX_GetIndexNamedColorValueExt(mox_GlobalContext, profile, indexes, connection, device, count);
}

EngineError MOXGetNamedColorValueExt(ProfileRecord* profile, const ColorName* names,
                                     uint16_t (*connection)[MOX_MAX_CHANNELS],
                                     uint16_t (*device)[MOX_MAX_CHANNELS], uint32_t count) {
    return MOX_GetNamedColorValueExt(mox_GlobalContext, profile, names, connection, device, count);
}

// `*size` must be the true room in `buffer`, because that many bytes are cleared before the block
// is loaded.
EngineError MOXGetPrivateInfo(ProfileRecord* profile, void* buffer, uint32_t* size) {
    return MOX_GetPrivateInfo(mox_GlobalContext, profile, buffer, size);
}

// A null `info` with size 0 stores an empty block. The tag then exists, but its fields load as
// zeros.
EngineError MOXSetPrivateInfo(ProfileRecord* profile, const void* info, uint32_t size) {
    return MOX_SetPrivateInfo(mox_GlobalContext, profile, info, size);
}

// The result prepares the next calls: its `size` is the room MOXGetPrivateSequence needs, and its
// `operationCount` bounds the index for MOXGetOperationInfo.
EngineError MOXGetPrivateSequenceInfo(ProfileRecord* profile, uint32_t id, PrivateSequenceInfo* info) {
    return MOX_GetPrivateSequenceInfo(mox_GlobalContext, profile, id, info);
}

// A buffer that is too small gets the start of the sequence and no error, so compare `*size` with
// the full size if that matters.
EngineError MOXGetPrivateSequence(ProfileRecord* profile, uint32_t id, void* buffer, uint32_t* size,
                                  ICSignature* colorSpace) {
    return MOX_GetPrivateSequence(mox_GlobalContext, profile, id, buffer, size, colorSpace);
}

// A sequence with this id is replaced at its place in the directory; a new id goes last.
EngineError MOXSetPrivateSequence(ProfileRecord* profile, uint32_t id, uint32_t operationCount,
                                  ICSignature colorSpace, const void* data, uint32_t size) {
    return MOX_SetPrivateSequence(mox_GlobalContext, profile, id, operationCount, colorSpace, data, size);
}

// Indexes start at 0: with three operations, 2 is the last and 3 gives MOX_ERR_OPERATION_INDEX.
// `offset` may be null.
EngineError MOXGetOperationInfo(ProfileRecord* profile, uint32_t id, uint32_t index, OperationInfo* info,
                                uint32_t* offset) {
    return MOX_GetOperationInfo(mox_GlobalContext, profile, id, index, info, offset);
}

// For an operation with a `referencedTag`, the room needed depends on the curves in that tag, not
// on the operation's `parameterSize`.
EngineError MOXGetOperationParms(ProfileRecord* profile, uint32_t id, uint32_t index, void* buffer,
                                 uint32_t* size) {
    return MOX_GetOperationParms(mox_GlobalContext, profile, id, index, buffer, size);
}

EngineError MOXGetPITable(ProfileRecord* profile, uint32_t id, void* buffer, uint32_t* size) {
    return MOX_GetPITable(mox_GlobalContext, profile, id, buffer, size);
}

EngineError MOXSetPITable(ProfileRecord* profile, uint32_t id, const void* data, uint32_t size) {
    return MOX_SetPITable(mox_GlobalContext, profile, id, data, size);
}

// No byte order is applied to the contents, so whoever stores numbers in such a block has to
// settle their order.
EngineError MOXGetPrivateData(ProfileRecord* profile, uint32_t id, void* buffer, uint32_t* size) {
    return MOX_GetPrivateData(mox_GlobalContext, profile, id, buffer, size);
}

// Size 0 keeps the id with an empty block, which a later read finds with size 0 instead of failing
// with MOX_ERR_TAG_NOT_FOUND.
EngineError MOXSetPrivateData(ProfileRecord* profile, uint32_t id, const void* data, uint32_t size) {
    return MOX_SetPrivateData(mox_GlobalContext, profile, id, data, size);
}

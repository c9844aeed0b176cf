// From a descriptor to an open profile.
#include "engine/core/descriptor.h"
#include "profile/byte_order/converter.h"
#include "profile/file.h"
#include "profile/load.h"
#include "profile/private/info.h"
#include "profile/storage.h"
#include "profile/templates.h"

namespace zoepcm {
namespace {

// What the header of an empty profile gives as its size, until it is saved.
constexpr uint32_t kEmptyProfileSize = 148;

// Serves both an explicit create and a writable profile whose file does not exist yet. Nothing is
// read from the source.
EngineError startEmpty(EngineContext* context, ProfileRecord& profile) {
    TRY(allocateHead(context, profile, kEmptyProfileSize));
    profile.head->header.size = kEmptyProfileSize;
    profile.head->header.version = kVersion2_1;
    return allocateTagData(context, profile, 1);
}

// A read-only profile gets only its head here, and its tags stay in the source. Any other gets all
// its tags in memory, where they can be edited.
EngineError load(EngineContext* context, ProfileRecord& profile, uint32_t length) {
    TRY(loadHead(context, profile, length));
    return isReadOnly(profile) ? MOX_OK : loadTagData(context, profile, length);
}

EngineError loadFromOpenFile(EngineContext* context, ProfileRecord& profile, File file) {
    // Loading reads through the record, so the handle must be there first. After the release,
    // `file` has nothing left to close.
    profile.file = file.release();
    TRY_ASSIGN(const uint32_t length, FileView(context, profile.file).length());
    TRY(load(context, profile, length));
    // A read-only profile keeps its file open for later reads of its tags. For the others
    // everything is in memory by now, and the field is cleared so that the record keeps no closed
    // handle. Nothing was written, so the result of closing is not asked for.
    if (!isReadOnly(profile)) File(context, std::exchange(profile.file, nullptr)).close();
    return MOX_OK;
}

EngineError loadFromFile(EngineContext* context, ProfileRecord& profile) {
    const ProfileDescriptor& descriptor = profile.descriptor;
    if (descriptor.mode == MOX_OPEN_CREATE) return startEmpty(context, profile);
    // A missing file is an error only for a read-only profile, which goes on to the open below and
    // fails there.
    if (!isReadOnly(profile) && !fileExists(context, descriptor)) return startEmpty(context, profile);

    TRY_ASSIGN(File file, File::openProfile(context, descriptor));
    return loadFromOpenFile(context, profile, std::move(file));
}

EngineError loadFromBlock(EngineContext* context, ProfileRecord& profile) {
    // Comes before the test for creating, so a descriptor that `blockOf` refuses fails in that
    // mode too.
    TRY_ASSIGN(const uint8_t* block, blockOf(profile.descriptor));
    if (profile.descriptor.mode == MOX_OPEN_CREATE) return startEmpty(context, profile);

    // A block's length is known only from its own first word.
    const ByteOrder order = sourceIsInFileOrder(profile) ? ByteOrder::File : ByteOrder::Host;
    // The order matters: the bytes 00 00 02 00 mean 512 in file order, but 131072 to a
    // little-endian host.
    return load(context, profile, readInOrder<uint32_t>({block, sizeof(uint32_t)}, 0, order));
}

// The mode must be in the descriptor before the record is made from it, because the loading steps
// go by the record's own descriptor. The caller's descriptor keeps the new mode.
Result<OwnedProfile> openStored(EngineContext* context, ProfileDescriptor& descriptor, uint32_t mode) {
    descriptor.mode = mode;
    TRY_ASSIGN(OwnedProfile profile, createRecord(context, descriptor));
    TRY(namesFile(descriptor) ? loadFromFile(context, *profile) : loadFromBlock(context, *profile));
    return profile;
}

// An empty file name means that the profile is made from the monitor's values. Otherwise the name
// is opened like any profile file.
Result<OwnedProfile> openMonitor(EngineContext* context, ProfileDescriptor& descriptor, uint32_t mode) {
    const auto* monitor = locationPointer<const MonitorColorSpace>(descriptor);
    if (!monitor) return MOX_ERR_MISSING_ARGUMENT;
    const size_t nameLength = strnlen(monitor->fileName, sizeof monitor->fileName);
    if (nameLength == 0) return createMonitorProfile(context, *monitor);
    // `strnlen` returns the full size when it finds no terminator, so such a name is refused
    // before it is copied.
    if (nameLength == sizeof monitor->fileName) return MOX_ERR_NO_PROFILE;

    descriptor.mode = mode;
    // The type and location are changed in a copy, so the caller's descriptor still describes a
    // monitor.
    ProfileDescriptor file = descriptor;
    file.type = MOX_PROFILE_FILE;
    std::memcpy(file.location, monitor->fileName, nameLength + 1);
    return openStored(context, file, mode);
}

// Wraps the record that the descriptor points to instead of making a new one. The requested mode
// is not applied to it.
Result<OwnedProfile> borrow(const ProfileDescriptor& descriptor) {
    auto* profile = locationPointer<ProfileRecord>(descriptor);
    if (!profile) return MOX_ERR_MISSING_ARGUMENT;
    return OwnedProfile(profile);
}

Result<OwnedProfile> openByType(EngineContext* context, ProfileDescriptor& descriptor, uint32_t mode) {
    switch (descriptor.type) {
    case MOX_PROFILE_HANDLE: return borrow(descriptor);
    case MOX_PROFILE_MONITOR: return openMonitor(context, descriptor, mode);
    // `openStored` tells files from blocks, and takes a type that names no file for a block.
    default: return openStored(context, descriptor, mode);
    }
}

// The format version, if this engine can read the private information.
Result<uint32_t> readableFormatVersion(EngineContext* context, const ProfileRecord& profile) {
    TRY_ASSIGN(const StoredPrivateInfo info, loadPrivateInfoOrZeros(context, profile));
    // Either number alone can rule the profile out. One equal to the engine's version still
    // passes.
    if (std::max(info.blockVersion, info.formatVersion) > MOX_ENGINE_VERSION) return MOX_ERR_FORMAT_VERSION;
    return info.formatVersion;
}

// The last step of opening a profile that was read.
EngineError takeFormatVersion(EngineContext* context, ProfileRecord& profile) {
    // Kept in the record because MOX_GetProfileInfo uses this value for a read-only profile
    // without reading the tag again.
    TRY_ASSIGN(profile.formatVersion, readableFormatVersion(context, profile));
    profile.countsCharacters = kLoadingCountsCharacters;
    return MOX_OK;
}

}  // namespace

Result<OwnedProfile> openProfile(EngineContext* context, ProfileDescriptor& descriptor, uint32_t mode) {
    // The range test relies on the modes being consecutive numbers.
    if (mode < MOX_OPEN_READ || mode > MOX_OPEN_READ_WRITE) return MOX_ERR_OPEN_MODE;
    if (descriptor.version > MOX_DESCRIPTOR_VERSION) return MOX_ERR_DESCRIPTOR_VERSION;
    TRY_ASSIGN(OwnedProfile profile, openByType(context, descriptor, mode));
    // Also runs for a writable profile that started empty because its file was missing.
    if (mode != MOX_OPEN_CREATE) TRY(takeFormatVersion(context, *profile));
    return profile;
}

// Reads from a file that is already open, whatever location the descriptor gives. The mode is
// forced to reading in a copy, so the record keeps the file open and the caller's descriptor is
// unchanged.
Result<OwnedProfile> openProfile(EngineContext* context, const ProfileDescriptor& descriptor, File file) {
    if (descriptor.version > MOX_DESCRIPTOR_VERSION) return MOX_ERR_DESCRIPTOR_VERSION;
    ProfileDescriptor readOnly = descriptor;
    readOnly.mode = MOX_OPEN_READ;
    TRY_ASSIGN(OwnedProfile profile, createRecord(context, readOnly));
    TRY(loadFromOpenFile(context, *profile, std::move(file)));
    TRY(takeFormatVersion(context, *profile));
    return profile;
}

}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_OpenProfile(EngineContext* context, ProfileDescriptor* descriptor, ProfileRecord** profile,
                            uint32_t mode) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    // Tested before the descriptor so that the result can be cleared first. Any later failure then
    // leaves a null profile.
    if (!profile) return MOX_ERR_PARAMETER;
    *profile = nullptr;
    if (!descriptor) return MOX_ERR_MISSING_ARGUMENT;
    TRY_ASSIGN(OwnedProfile opened, openProfile(context, *descriptor, mode));
    *profile = opened.release();
    return MOX_OK;
}

// Reads the version afresh and passes on only the error, leaving the version stored in the record
// as it was.
EngineError CheckVersion(EngineContext* context, ProfileRecord* profile) {
    TRY(checkHandles(context, profile));
    return readableFormatVersion(context, *profile).error();
}

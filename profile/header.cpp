// The caller's copy of a profile header, in the lengths and layouts of every client version.
#include "profile/private/info.h"
#include "profile/tags.h"

namespace zoepcm {
namespace {

constexpr uint32_t kFirstDescriptorVersion = 0x01000000;
constexpr uint32_t kFirstClientWithCreator = 0x01060000;

// This one private format stores the last two attribute bytes in front of the others.
constexpr uint32_t kFormatWithRotatedAttributes = 0x01010000;
constexpr size_t kAttributeRotation = 2;

// A header from before the ICC layout. No file with it opens, but a caller can set it.
constexpr uint32_t kEarlyHeaderVersion = 0x100;

struct EarlyHeader {
    uint32_t size;
    ICSignature cmmType;
    uint32_t version;
    ICSignature dataSpace;
    ICSignature profileClass;
    ICSignature manufacturer;
    ICSignature model;
    uint8_t attributes[8];
    uint32_t unused[3];
    uint32_t renderingIntent;
};
static_assert(offsetof(EarlyHeader, attributes) == 28 && offsetof(EarlyHeader, renderingIntent) == 48);
static_assert(offsetof(ProfileInfo, creator) == 80 && offsetof(ProfileInfo, reserved) == 84);

size_t infoSizeFor(const ProfileDescriptor& descriptor) {
    if (descriptor.version <= kFirstDescriptorVersion || descriptor.clientVersion < kFirstClientWithCreator) {
        return offsetof(ProfileInfo, creator);
    }
    return descriptor.clientVersion < MOX_ENGINE_VERSION ? offsetof(ProfileInfo, reserved)
                                                         : sizeof(ProfileInfo);
}

void copyEarlyHeader(const EarlyHeader& header, ProfileInfo* info) {
    info->size = header.size;
    info->cmmType = header.cmmType;
    info->version = header.version;
    info->profileClass = header.profileClass;
    info->dataSpace = header.dataSpace;
    info->manufacturer = header.manufacturer;
    info->model = header.model;
    std::ranges::copy(header.attributes, info->attributes);
    info->renderingIntent = header.renderingIntent;
}

// A read-only profile's version was read when it was opened. Any other may have been edited since.
Result<uint32_t> currentFormatVersion(EngineContext* context, const ProfileRecord& profile) {
    if (isReadOnly(profile)) return profile.formatVersion;
    // The header stays readable when the tags are not.
    if (!findTag(profile, MOX_TAG_PRIVATE_INFO)) return 0U;
    return loadFormatVersion(context, profile);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_GetProfileInfo(EngineContext* context, ProfileRecord* profile, ProfileInfo* info) {
    TRY(checkHandles(context, profile));
    if (!info) return MOX_ERR_PARAMETER;
    TRY_ASSIGN(const uint32_t formatVersion, currentFormatVersion(context, *profile));

    const ProfileHeader& header = headerOf(*profile);
    if (header.version == kEarlyHeaderVersion) {
        copyEarlyHeader(loadUnaligned<EarlyHeader>(&header), info);
        return MOX_OK;
    }
    if (!hasKnownVersion(header)) return MOX_ERR_INVALID_PROFILE;
    std::memcpy(info, &header, infoSizeFor(profile->descriptor));
    if (formatVersion == kFormatWithRotatedAttributes) {
        std::rotate(info->attributes, info->attributes + kAttributeRotation, std::end(info->attributes));
    }
    return MOX_OK;
}

EngineError MOX_SetProfileInfo(EngineContext* context, ProfileRecord* profile, const ProfileInfo* info) {
    TRY(checkHandles(context, profile));
    if (isReadOnly(*profile)) return MOX_ERR_ACCESS_MODE;
    if (!info) return MOX_ERR_PARAMETER;
    std::memcpy(&profile->head->header, info, infoSizeFor(profile->descriptor));
    return MOX_OK;
}

// The system profile directory: its path, the monitor profiles in it, and free names for templates.
#include <zoepcm/lowlevel/profile_files.h>
#include <zoepcm/profile_search.h>

#include <cstdio>
#include <initializer_list>

#include "engine/core/memory.h"
#include "profile/file.h"
#include "profile/maker.h"
#include "profile/private/info.h"

namespace zoepcm {
namespace {

constexpr char kInstallDirectory[] = "/usr/local/zorvik/";
constexpr char kProfileDirectory[] = "/usr/local/zorvik/lib/profiles/";

constexpr unsigned kLastTemplateNumber = 999;

// The generic monitor profile has had two model signatures.
constexpr ICSignature kGenericModel = IC_SIGNATURE('Z', '0', '0', '0');
constexpr ICSignature kBareGenericModel = IC_SIGNATURE('Z', 0, 0, 0);

constexpr uint32_t kFirstFormatWithModel = 0x01060000;

// Finds the maker's monitor profile of the first of the models that has one.
EngineError findMonitorProfile(EngineContext* context, std::initializer_list<ICSignature> models,
                               ProfileDescriptor* found) {
    ProfileEnumerator* list = nullptr;
    TRY(MOX_GetProfileEnumerator(context, &list, kProfileDirectory));
    const Owned<ProfileEnumerator> owner = own(context, list);

    ProfileSearchSpec wanted{MOX_SEARCH_VERSION, kEngineSignature, IC_CLASS_DISPLAY, kMakerSignature, 0, {}};
    std::ranges::fill(wanted.attributes, MOX_SEARCH_ANY_ATTRIBUTE);
    EngineError result = MOX_ERR_NONE_FOUND;
    for (const ICSignature model : models) {
        uint32_t first = 1;
        wanted.model = model;
        result = MOX_GetProfileSpecificDescriptor(context, list, &first, &wanted, found);
        if (result == MOX_OK) break;
    }
    return result;
}

Result<ICSignature> monitorModelNamedBy(EngineContext* context, ProfileDescriptor& descriptor) {
    TRY_ASSIGN(const OwnedProfile profile, openProfile(context, descriptor, MOX_OPEN_READ));
    TRY_ASSIGN(const StoredPrivateInfo info, loadPrivateInfoOrZeros(context, *profile));
    // The model and the bypass gamma were written as a pair: a block that stops before the gamma's end is
    // taken for one that does not name a model.
    const bool namesModel = info.formatVersion >= kFirstFormatWithModel &&
                            info.length >= offsetof(PrivateInfo, bypassGamma) + sizeof info.bypassGamma;
    return namesModel ? info.bypassModel : kGenericModel;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

void GetProfileDirectory(char* path) {
    std::ranges::copy(kProfileDirectory, path);
}

void findSystemDirectory(char* path) {
    std::ranges::copy(kInstallDirectory, path);
}

EngineError MOX_GetSysProfilePath(EngineContext* context, char* buffer, uint16_t size) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (size < sizeof kProfileDirectory) return MOX_ERR_BUFFER_TOO_SHORT;
    if (!buffer) return MOX_ERR_PARAMETER;
    GetProfileDirectory(buffer);
    return MOX_OK;
}

EngineError GetExtension(EngineContext* context, char* path) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!path) return MOX_ERR_PARAMETER;
    // The counter stays on a free name, or templates that are saved elsewhere would use the names up.
    for (; context->templateCounter <= kLastTemplateNumber; ++context->templateCounter) {
        char name[sizeof "template.65535"];
        std::snprintf(name, sizeof name, "template.%03d", context->templateCounter);
        const std::optional<ProfileDescriptor> candidate = describeFile(path, name);
        if (!candidate) return MOX_ERR_BUFFER_TOO_SHORT;
        if (fileExists(context, *candidate)) continue;
        std::memcpy(path, candidate->location, std::strlen(candidate->location) + 1);
        return MOX_OK;
    }
    return MOX_ERR_FILE;
}

EngineError MOX_GetGenericMonitorProfileDescriptor(EngineContext* context, ProfileDescriptor* descriptor) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!descriptor) return MOX_ERR_PARAMETER;
    return findMonitorProfile(context, {kBareGenericModel, kGenericModel}, descriptor);
}

EngineError GetDefaultProfileDesc(EngineContext* context, ProfileDescriptor* profile,
                                  ProfileDescriptor* monitor) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!profile || !monitor) return MOX_ERR_PARAMETER;
    TRY_ASSIGN(const ICSignature model, monitorModelNamedBy(context, *profile));
    return findMonitorProfile(context, {model, kGenericModel, kBareGenericModel}, monitor);
}

EngineError MOX_GetSystemProfileDescriptor(EngineContext*, void*) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError MOX_SetSystemProfileDescriptor(EngineContext*, void*) {
    return MOX_ERR_NOT_SUPPORTED;
}

EngineError MOX_DisposeSystemProfileDescriptor(EngineContext*, void*) {
    return MOX_ERR_NOT_SUPPORTED;
}

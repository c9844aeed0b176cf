// The names that are kept for an external colour module, and having it make a class's transform.
#include "frontend/cms/color_module.h"

#include <zoepcm/lowlevel/cms_steps.h>

#include <cwchar>
#include <span>

#include "base/abi.h"
#include "frontend/common/object_class.h"
#include "wincompat/bounded_string.h"

// Fixes the memory layout that is shared with callers and with the module. The nine pointers are
// the nine slots called below, so a new slot changes this count.
static_assert(sizeof(RenameList) == zoepcm::perTarget(8, 16) && sizeof(RenameEntry) == sizeof(RenameList));
static_assert(sizeof(ColorModuleTable) == 9 * sizeof(void*));

namespace zoepcm::cms {
namespace {

// The order has a meaning: setMethodFiles gives the first to the source profile and the other five
// to the destination.
constexpr const char* kDefaultMethods[CM_METHOD_COUNT] = {
    "ZVRGBVirtualDevice", "ZVRGBPrinter", "ZVMonitorMatch", "ZVColorimetric", "ZVSaturation", ""};

// In cd/m2: a white sheet under 600 lux.
constexpr float kDefaultLuminance = 190.98593f;

// Leaves `name` alone unless the text fits. `trimmedLength` says how much of it to keep.
void setName(char (&name)[CM_PATH_SIZE], const wchar_t* text, size_t (*trimmedLength)(std::string_view)) {
    // The text is converted and trimmed in a separate buffer, so `name` is replaced as a whole or
    // not at all.
    BoundedString<char, CM_PATH_SIZE> converted;
    converted.appendConverted(text);
    converted.endAt(trimmedLength(converted.view()));
    if (converted) PrnStrCpy(name, converted.text());
}

// Takes off one slash at most: "/usr/lib/" becomes "/usr/lib", and "/" becomes empty.
size_t withoutTrailingSlash(std::string_view directory) {
    return directory.size() - (directory.ends_with('/') ? 1 : 0);
}

// Only a dot fourth from the end counts, so "Method.icc" becomes "Method", while "Method.c" stays
// as it is.
size_t withoutExtension(std::string_view name) {
    constexpr size_t kDotAndLetters = 4;
    const bool hasExtension = name.size() >= kDotAndLetters && name[name.size() - kDotAndLetters] == '.';
    return name.size() - (hasExtension ? kDotAndLetters : 0);
}

void applyRename(CmContext& context, const RenameEntry& entry) {
    // An entry without text keeps the name that is already set.
    if (!entry.text) return;
    if (entry.id == CM_RENAME_MODULE_FILE) {
        // Strictly less, to leave room for the terminating null. A longer name is ignored and the
        // old one stays.
        const bool fits = std::wcslen(entry.text) < std::size(context.moduleFile);
        if (fits) std::wcscpy(context.moduleFile, entry.text);
    } else if (entry.id == CM_RENAME_MODULE_DIRECTORY) {
        setName(context.moduleDirectory, entry.text, withoutTrailingSlash);
    } else if (entry.id < CM_RENAME_FIRST_METHOD + CM_METHOD_COUNT) {
        // The ids of the methods run on from the first, so the first plus 2 sets methods[2]. Ids
        // beyond the last method match no branch and are ignored.
        setName(context.methods[entry.id - CM_RENAME_FIRST_METHOD], entry.text, withoutExtension);
    }
}

// A slot that is not set cannot fail.
bool succeeds(auto* slot, auto... arguments) {
    // The module reports success as 0. Arguments are passed by value, so a slot that has to fill
    // something in must be given its address, as openProfile is.
    return !slot || slot(arguments...) == 0;
}

// The calls by which the module makes one class's transform. The first that fails ends the sequence.
class ModuleSequence {
public:
    // Binds to the entries of one class within the context, so the profiles and the transform made
    // here outlive this object. `objectClass` is used as an index unchecked and must be in range.
    ModuleSequence(CmContext& context, uint32_t objectClass)
        : context_(context),
          module_(context.colorModule),
          object_(context.objects[objectClass]),
          viewing_(context.devMode.viewing[objectClass]),
          source_(context.moduleSources[objectClass]),
          destination_(context.moduleDestinations[objectClass]) {}

    // Both kinds need the profiles open. An object not of the module's kind then goes straight to
    // createXform, with the engine's flags, and skips the method files, viewing and preparation.
    bool run() {
        if (!openProfiles()) return false;
        if (object_.kind != CM_KIND_MODULE) return createXform(COLOR_MODULE_FLAGS_ENGINE);
        return setMethodFiles() && setViewing() && prepareProfiles() &&
               createXform(COLOR_MODULE_FLAGS_MODULE);
    }

private:
    // If the destination fails to open, the source stays open in the context until
    // closeModuleProfiles.
    bool openProfiles() {
        return succeeds(module_.openProfile, &object_.as.match.source, &source_, MOX_OPEN_READ) &&
               succeeds(module_.openProfile, &object_.as.match.destination, &destination_, MOX_OPEN_READ);
    }

    bool setMethodFiles() const {
        // Twice the size is just enough: directory and name have at most CM_PATH_SIZE - 1
        // characters each, and the separator and the null take the remaining two.
        BoundedString<char, 2 * CM_PATH_SIZE> paths[CM_METHOD_COUNT];
        for (size_t i = 0; i < CM_METHOD_COUNT; ++i) {
            paths[i].append(context_.moduleDirectory, "\\", context_.methods[i]);
        }
        return succeeds(module_.setMethodFiles, source_, paths[0].text(), nullptr, nullptr, nullptr,
                        nullptr) &&
               succeeds(module_.setMethodFiles, destination_, paths[1].text(), paths[2].text(),
                        paths[3].text(), paths[4].text(), paths[5].text());
    }

    bool setViewing() const {
        // Only option 1 is passed as 0; every other value becomes -1.
        const int32_t option = viewing_.option == 1 ? 0 : -1;
        const auto setWhite = [&](uint32_t kelvin, float luminance) {
            return succeeds(module_.setViewingWhite, destination_, kelvin, luminance, viewing_.flag, option);
        };
        // The white is stored in ten-thousandths, so 9642 is passed as 0.9642.
        const auto white = [&](int axis) { return viewing_.white[axis] / 10000.0f; };
        switch (viewing_.kind) {
        case CM_VIEWING_NONE: return setWhite(0, kDefaultLuminance);
        case CM_VIEWING_6500K: return setWhite(6500, kDefaultLuminance);
        case CM_VIEWING_5000K: return setWhite(5000, kDefaultLuminance);
        // The luminance is stored in thousandths, so 190986 is passed as 190.986, together with
        // the 6500 K white.
        case CM_VIEWING_LUMINANCE: return setWhite(6500, static_cast<float>(viewing_.luminance / 1000.0));
        case CM_VIEWING_XYZ:
            return succeeds(module_.setViewingXyz, destination_, white(0), white(1), white(2), viewing_.flag,
                            option);
        // An unknown kind sets nothing and does not stop the sequence.
        default: return true;
        }
    }

    // The destination is prepared alone before the pair, and the extra step runs only if the
    // class's viewing settings ask for it.
    bool prepareProfiles() const {
        return succeeds(module_.prepareDestination, destination_) &&
               succeeds(module_.preparePair, source_, destination_) &&
               (!viewing_.extraStep || succeeds(module_.prepareExtra, source_, destination_, 0u, 0u, 0u));
    }

    // The new transform is stored in the object's match settings; the flags tell the module which
    // of the two routes in run led here.
    bool createXform(uint32_t flags) {
        CmMatchSettings& match = object_.as.match;
        return succeeds(module_.createXform, source_, destination_, 0u, &match.xform, nullptr, 0u, flags,
                        match.intent);
    }

    const CmContext& context_;
    const ColorModuleTable& module_;
    CmObject& object_;
    const CmViewing& viewing_;
    ColorModuleProfile& source_;
    ColorModuleProfile& destination_;
};

}  // namespace

// Overwrites every name that GetReNameString can change, so it has to run before the renames or it
// would undo them.
void setDefaultModuleNames(CmContext& context) {
    std::wcscpy(context.moduleFile, L"ZVORVL32.DLL");
    PrnStrCpy(context.moduleDirectory, "/usr/lib");
    for (size_t i = 0; i < CM_METHOD_COUNT; ++i) PrnStrCpy(context.methods[i], kDefaultMethods[i]);
}

// On false, profiles that were opened before the failure are still held in the context, and
// closeModuleProfiles is what closes them.
bool makeXformWithModule(CmContext& context, uint32_t objectClass) {
    return ModuleSequence(context, objectClass).run();
}

// Goes on after a failure, so one profile that will not close does not keep the others open. An
// empty handle counts as closed.
bool closeModuleProfiles(CmContext& context) {
    const auto close = [&](ColorModuleProfile profile) {
        return !profile || succeeds(context.colorModule.closeProfile, profile);
    };
    bool closedAll = true;
    for (uint32_t objectClass = 0; objectClass < kObjectClassCount; ++objectClass) {
        closedAll &= close(context.moduleSources[objectClass]);
        closedAll &= close(context.moduleDestinations[objectClass]);
    }
    return closedAll;
}

}  // namespace zoepcm::cms

using namespace zoepcm;
using namespace zoepcm::cms;

// Entries are applied in order, so of two that fit and have the same id the later one holds. A
// missing list changes nothing.
void GetReNameString(CmContext* context, const RenameList* renames) {
    if (!context || !renames || !renames->entries) return;
    for (const RenameEntry& entry : std::span(renames->entries, renames->count)) applyRename(*context, entry);
}

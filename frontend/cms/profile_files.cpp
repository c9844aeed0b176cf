// The paths of profiles, and the one place where a profile is mapped.
#include "frontend/cms/profile_files.h"

#include <zoepcm/lowlevel/cms_steps.h>

#include <cstring>
#include <cwchar>
#include <utility>

#include "base/bytes.h"

namespace zoepcm::cms {
namespace {

// A header and a tag count.
constexpr uint32_t kSmallestProfile = 132;

// The printer with a colour profile of its own.
constexpr uint32_t kListedPrinterId = 200;

ProfilePath startingWith(const wchar_t* directory) {
    ProfilePath path;
    directory ? path.append(directory) : path.lose();
    return path;
}

void appendMultibyte(ProfilePath& path, const char* text) {
    wchar_t wide[WCL_PATH_SIZE];
    if (std::strlen(text) >= std::size(wide)) return path.lose();
    toExUNICODE(wide, text);
    if (*text && !*wide) return path.lose();
    path.append(wide);
}

bool climbs(std::wstring_view name) {
    return name == L".." || name.starts_with(L"../") || name.ends_with(L"/..") ||
           name.find(L"/../") != name.npos;
}

const wchar_t* defaultDestinationName(const CmState& state) {
    if (state.outputType == CM_OUTPUT_MONOCHROME) return L"/ZVLK.PRF";
    return state.printerId == kListedPrinterId ? L"/ZVC121A.icc" : L"/ZVL110A.icc";
}

void unmap(const void*& view) {
    if (view) zowclUnmapViewOfFile(std::exchange(view, nullptr));
}

// The engine is given an address without a length, and believes the size in the header.
bool holdsWholeProfile(ByteView file) {
    const uint32_t claimed = byteSwapped(file.u32(0));
    return claimed >= kSmallestProfile && claimed <= file.size();
}

void mapProfile(const void*& view, ProfileDescriptor& descriptor, const ProfilePath& path) {
    unmap(view);
    const void* data = nullptr;
    uint32_t size = 0;
    if (MAPFILE(path.text(), &view, &data, &size) &&
        !holdsWholeProfile({static_cast<const uint8_t*>(data), size})) {
        unmap(view);
    }
    storeUnaligned(descriptor.location, view);
}

}  // namespace

ProfilePath sourcePath(const wchar_t* directory, std::span<const char> nameField,
                       const wchar_t* replacement) {
    const std::wstring_view fileName =
        replacement ? std::wstring_view(replacement, wcsnlen(replacement, CM_REPLACEMENT_NAME_SIZE)) : L"";
    const bool terminated = strnlen(nameField.data(), nameField.size()) < nameField.size() &&
                            fileName.size() < CM_REPLACEMENT_NAME_SIZE;
    if (!terminated) return startingWith(nullptr);

    ProfilePath name;
    appendMultibyte(name, nameField.data());
    if (!name || name.view().size() > CM_SOURCE_NAME_LENGTH || climbs(name.view()) || climbs(fileName)) {
        return startingWith(nullptr);
    }
    if (!fileName.empty()) {
        name.endAt(name.view().rfind(L'/') + 1);  // 0 without a slash
        name.append(fileName);
    }

    ProfilePath path = startingWith(directory);
    path.append(name.view().starts_with(L'/') ? L"" : L"/", name.view());
    return path;
}

ProfilePath defaultDestinationPath(const wchar_t* directory, const CmState& state) {
    ProfilePath path = startingWith(directory);
    path.append(defaultDestinationName(state));
    return path;
}

ProfilePath namedPath(const wchar_t* directory, const char* name) {
    ProfilePath path = startingWith(directory);
    path.append(L"/");
    appendMultibyte(path, name);
    return path;
}

ProfilePath systemPath(const MoxEntryTable& engine, const char* name) {
    ProfilePath path;
    char directory[CM_PATH_SIZE] = {};
    if (engine.systemProfilePath(directory, sizeof directory) != MOX_OK) path.lose();
    appendMultibyte(path, directory);
    appendMultibyte(path, name);
    return path;
}

void mapSource(CmObject& object, const ProfilePath& path) {
    mapProfile(object.sourceView, object.as.match.source, path);
}

void mapDestination(CmObject& object, const ProfilePath& path) {
    mapProfile(object.destinationView, object.as.match.destination, path);
}

void unmapProfiles(CmObject& object) {
    unmap(object.sourceView);
    unmap(object.destinationView);
}

}  // namespace zoepcm::cms

using namespace zoepcm::cms;

wchar_t* GetSrcPrfName(wchar_t* output, const char* name) {
    wchar_t* text = output;
    if (!name || *name != '/') *text++ = L'/';
    text[zoWclMultiByteToWideChar(0, 0, name, -1, text, CM_SOURCE_NAME_LENGTH)] = L'\0';
    return output;
}

wchar_t* GetDstPrfName(const CmState* state, wchar_t* output) {
    return std::wcscpy(output, defaultDestinationName(*state));
}

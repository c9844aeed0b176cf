// The paths of profiles, and the one place where a profile is mapped.
#include "frontend/cms/profile_files.h"

#include <zoepcm/lowlevel/cms_steps.h>

#include <cstring>
#include <cwchar>
#include <utility>

#include "base/bytes.h"
#include "frontend/common/printer_names.h"

namespace zoepcm::cms {
namespace {

// A header and a tag count.
constexpr uint32_t kSmallestProfile = 132;
constexpr uint64_t kDataSpaceOffset = 16;

ProfilePath lostPath() {
    ProfilePath path;
    path.lose();
    return path;
}

ProfilePath startingWith(const wchar_t* directory) {
    if (!directory) return lostPath();
    ProfilePath path;
    path.append(directory);
    return path;
}

bool hasParentSegment(std::wstring_view name) {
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

// A class takes RGB and gives RGB, but the engine goes by the spaces that the profiles name: a CMY or Lab
// printer profile makes a transform of three channels whose results would pass for RGB. The header's data
// colour space tells, for the source and the printer alike.
bool describesRgb(ByteView file) {
    return byteSwapped(file.u32(kDataSpaceOffset)) == IC_SPACE_RGB;
}

void mapProfile(const void*& view, ProfileDescriptor& descriptor, const ProfilePath& path) {
    unmap(view);
    const void* data = nullptr;
    uint32_t size = 0;
    if (MAPFILE(path.text(), &view, &data, &size)) {
        const ByteView file(static_cast<const uint8_t*>(data), size);
        if (!holdsWholeProfile(file) || !describesRgb(file)) unmap(view);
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
    if (!terminated) return lostPath();

    ProfilePath name;
    name.appendConverted(nameField.data());
    if (!name || name.view().size() > CM_SOURCE_NAME_LENGTH) return lostPath();
    if (hasParentSegment(name.view()) || hasParentSegment(fileName)) return lostPath();
    if (!fileName.empty()) {
        const size_t lastSlash = name.view().rfind(L'/');
        name.endAt(lastSlash == std::wstring_view::npos ? 0 : lastSlash + 1);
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
    path.appendConverted(name);
    return path;
}

ProfilePath systemPath(const MoxEntryTable& engine, const char* name) {
    char directory[CM_PATH_SIZE] = {};  // it ends with a slash
    if (engine.systemProfilePath(directory, sizeof directory) != MOX_OK) return lostPath();
    ProfilePath path;
    path.appendConverted(directory);
    path.appendConverted(name);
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

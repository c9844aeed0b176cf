// The paths of profiles, and the one place where a profile is read.
#include "frontend/cms/profile_files.h"

#include <zoepcm/lowlevel/cms_steps.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "base/bytes.h"
#include "frontend/common/heap.h"
#include "frontend/common/printer_names.h"
#include "wincompat/handle.h"

namespace zoepcm::cms {
namespace {

// A header and a tag count.
constexpr uint32_t kSmallestProfile = 132;
constexpr uint64_t kDataSpaceOffset = 16;

// The most that a header may claim. The RGB profiles in use take a few dozen kilobytes, and one with large
// tables a few megabytes: even a 16-bit grid of 65 points a side for each of three intents both ways and a
// gamut table comes to 10 MiB. A claim beyond this is not a profile that anyone made, and believing it
// would have each job read and hold that much.
constexpr uint32_t kLargestProfile = 64 << 20;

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

void release(const void*& copy) {
    heapDispose(copy);
}

// Fewer bytes than asked, the file was cut meanwhile.
bool readExactly(WclHandle* file, uint8_t* buffer, uint32_t size) {
    while (size > 0) {
        uint32_t done = 0;
        if (!zoWclReadFile(file, buffer, size, &done, nullptr) || done == 0 || done > size) return false;
        buffer += done;
        size -= done;
    }
    return true;
}

// The engine is given an address without a length, and believes the size in the header.
bool isWholeProfile(uint32_t claimed, uint32_t fileSize) {
    return claimed >= kSmallestProfile && claimed <= std::min(fileSize, kLargestProfile);
}

// A class takes RGB and gives RGB, but the engine goes by the spaces that the profiles name: a CMY or Lab
// printer profile makes a transform of three channels whose results would pass for RGB. The header's data
// colour space tells, for the source and the printer alike.
bool describesRgb(ByteView header) {
    return byteSwapped(header.u32(kDataSpaceOffset)) == IC_SPACE_RGB;
}

// A profile is read into a block of the job's own, never mapped: a shared mapping shows whatever later
// happens to the file, so what was checked here need not be what the engine reads at the class's first line,
// and a file cut meanwhile kills that line with SIGBUS. Reading ends at the size that the header claims,
// which is all that the engine reads.
//
// As many bytes as the header claims, or null if the file does not hold a whole RGB profile of a believable
// size or memory runs out. The header is read once and checked before anything else is read or taken, and
// what is checked is what is kept.
HeapOwned<uint8_t[]> readProfile(const ProfilePath& path) {
    const OpenHandle file(
        zoWclCreateFileW(path.text(), WCL_GENERIC_READ, 0, nullptr, WCL_OPEN_EXISTING, 0, nullptr));
    if (!file) return nullptr;
    uint32_t highWord = 0;
    const uint32_t fileSize = zowclGetFileSize(file.get(), &highWord);
    // Not even a header: a named pipe ends here too, before a read could wait on it.
    if (fileSize == WCL_FAILED || highWord != 0 || fileSize < kSmallestProfile) return nullptr;

    uint8_t header[kSmallestProfile];
    if (!readExactly(file.get(), header, sizeof header)) return nullptr;
    const uint32_t claimed = byteSwapped(loadUnaligned<uint32_t>(header));
    if (!isWholeProfile(claimed, fileSize) || !describesRgb(ByteView(header, sizeof header))) return nullptr;

    HeapOwned<uint8_t[]> copy = heapArray<uint8_t>(claimed);
    if (!copy) return nullptr;
    std::copy_n(header, sizeof header, copy.get());
    if (!readExactly(file.get(), copy.get() + sizeof header, claimed - sizeof header)) return nullptr;
    return copy;
}

void copyProfile(const void*& copy, ProfileDescriptor& descriptor, const ProfilePath& path) {
    release(copy);
    copy = readProfile(path).release();
    storeUnaligned(descriptor.location, copy);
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

void copySource(CmObject& object, const ProfilePath& path) {
    copyProfile(object.sourceView, object.as.match.source, path);
}

void copyDestination(CmObject& object, const ProfilePath& path) {
    copyProfile(object.destinationView, object.as.match.destination, path);
}

void releaseProfiles(CmObject& object) {
    release(object.sourceView);
    release(object.destinationView);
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

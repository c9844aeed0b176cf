// Files and directories.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "wincompat/bounded_string.h"
#include "wincompat/handle.h"

namespace zoepcm {
namespace {

// The process's file-creation mask narrows both.
constexpr mode_t kFilePermissions = 0666;
constexpr mode_t kDirectoryPermissions = 0777;

int accessFlags(uint32_t access) {
    switch (access) {
    case WCL_GENERIC_READ: return O_RDONLY;
    case WCL_GENERIC_WRITE: return O_WRONLY;
    default: return O_RDWR;
    }
}

int creationFlags(uint32_t disposition) {
    switch (disposition) {
    case WCL_CREATE_NEW: return O_CREAT | O_EXCL;
    case WCL_OPEN_ALWAYS: return O_CREAT;
    default: return 0;
    }
}

// Opening a named pipe waits until its other end is opened, which may be never; a Windows open does not
// wait. So the open does not, and afterwards the file's transfers wait as usual again.
int openWithoutWaiting(const char* path, int flags) {
    const int file = open(path, flags | O_NONBLOCK | kDescriptorFlags, kFilePermissions);
    if (file >= 0 && fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(file);
        return -1;
    }
    return file;
}

bool reportTransfer(ssize_t result, uint32_t& done) {
    done = result < 0 ? 0 : static_cast<uint32_t>(result);
    return result >= 0;
}

// The low word of a size or position, and its high word through `highWord`. Without that pointer a value
// that does not fit 32 bits is a failure, not the value cut to fit.
template <typename HighWord>
uint32_t lowWordOf(uint64_t value, HighWord* highWord) {
    if (highWord) {
        *highWord = static_cast<HighWord>(value >> 32);
    } else if (value > UINT32_MAX) {
        return WCL_FAILED;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

WclHandle* zoWclCreateFile(const char* path, uint32_t access, uint32_t /*shareMode*/, void* /*security*/,
                           uint32_t disposition, uint32_t /*attributes*/, WclHandle* /*templateFile*/) {
    if (!path) return nullptr;
    BareHandle file(HandleNew(WCL_HANDLE_FILE));
    if (!file) return nullptr;
    file->descriptor.file = openWithoutWaiting(path, accessFlags(access) | creationFlags(disposition));
    return file->descriptor.file < 0 ? nullptr : file.release();
}

WclHandle* zoWclCreateFileW(const wchar_t* path, uint32_t access, uint32_t shareMode, void* security,
                            uint32_t disposition, uint32_t attributes, WclHandle* templateFile) {
    BoundedString<char, WCL_PATH_SIZE> narrow;
    narrow.appendConverted(path);
    return zoWclCreateFile(narrow.text(), access, shareMode, security, disposition, attributes, templateFile);
}

WclBool zoWclCreateDirectory(const char* path) {
    return path && mkdir(path, kDirectoryPermissions) == 0;
}

uint32_t zoWclGetFileAttributes(const char* path) {
    struct stat status {};
    if (!path || stat(path, &status) != 0) return WCL_FAILED;
    return S_ISDIR(status.st_mode) ? WCL_ATTRIBUTE_DIRECTORY : 0;
}

WclBool zoWclReadFile(WclHandle* file, void* buffer, uint32_t size, uint32_t* done, void* /*overlapped*/) {
    return file && buffer && done && reportTransfer(read(file->descriptor.file, buffer, size), *done);
}

WclBool zoWclWriteFile(WclHandle* file, const void* buffer, uint32_t size, uint32_t* done,
                       void* /*overlapped*/) {
    return file && buffer && done && reportTransfer(write(file->descriptor.file, buffer, size), *done);
}

uint32_t zoWclSetFilePointer(WclHandle* file, int32_t distance, int32_t* highWord, uint32_t method) {
    static_assert(WCL_FILE_BEGIN == SEEK_SET && WCL_FILE_CURRENT == SEEK_CUR && WCL_FILE_END == SEEK_END);
    if (!file || method > WCL_FILE_END) return WCL_FAILED;
    const int descriptor = file->descriptor.file;
    const off_t before = lseek(descriptor, 0, SEEK_CUR);
    const off_t position = lseek(descriptor, distance, static_cast<int>(method));
    if (position < 0) {
        if (highWord) *highWord = 0;
        return WCL_FAILED;
    }
    // A move to where the answer cannot say is not made.
    if (!highWord && static_cast<uint64_t>(position) > UINT32_MAX) {
        lseek(descriptor, before, SEEK_SET);
        return WCL_FAILED;
    }
    return lowWordOf(static_cast<uint64_t>(position), highWord);
}

std::optional<uint64_t> zoepcm::fileSizeOf(const WclHandle* file) {
    struct stat status {};
    if (!hasType(file, WCL_HANDLE_FILE) || fstat(file->descriptor.file, &status) != 0) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

uint32_t zowclGetFileSize(WclHandle* file, uint32_t* highWord) {
    const std::optional<uint64_t> size = fileSizeOf(file);
    return size ? lowWordOf(*size, highWord) : WCL_FAILED;
}

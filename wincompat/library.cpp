// Dynamic libraries. The loader counts the loads of each, so a handle only has to close its own.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "wincompat/handle.h"

namespace zoepcm {
namespace {

constexpr size_t kConfigurationLineLength = 1024;

const char* baseNameOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// A stream's own open could not give the descriptor the layer's flags.
FILE* openLoaderConfiguration() {
    const int file = open("/etc/ld.so.conf", O_RDONLY | kDescriptorFlags);
    if (file < 0) return nullptr;
    FILE* stream = fdopen(file, "r");
    if (!stream) close(file);
    return stream;
}

uint32_t findInLoaderConfiguration(const char* name, char* path, uint32_t size) {
    const std::unique_ptr<FILE, Calling<std::fclose>> file(openLoaderConfiguration());
    char line[kConfigurationLineLength + 1];
    while (file && std::fgets(line, sizeof line, file.get())) {
        line[std::strcspn(line, "\n")] = '\0';
        if (const uint32_t length = FindPath(line, name, path, size)) return length;
    }
    return 0;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

WclHandle* zoWclLoadLibrary(const char* path) {
    if (!path) return nullptr;
    const char* name = baseNameOf(path);
    const size_t nameSize = std::strlen(name) + 1;
    Allocated<char> baseName(static_cast<char*>(std::malloc(nameSize)));
    BareHandle library(HandleNew(WCL_HANDLE_LIBRARY));
    if (!baseName || !library) return nullptr;

    // The loader opens the file with O_CLOEXEC itself and closes it once the library is mapped.
    library->payload = dlopen(path, RTLD_LAZY);
    if (!library->payload) return nullptr;
    std::memcpy(baseName.get(), name, nameSize);
    library->baseName = baseName.release();
    return library.release();
}

WclBool zoWclFreeLibrary(WclHandle* library) {
    if (!hasType(library, WCL_HANDLE_LIBRARY) || !library->payload) return false;
    if (dlclose(library->payload) != 0) return false;
    std::free(library->baseName);
    return HandleDelete(library);
}

void* zoWclGetProcAddress(WclHandle* library, const char* symbol) {
    if (!hasType(library, WCL_HANDLE_LIBRARY) || !library->payload || !symbol) return nullptr;
    return dlsym(library->payload, symbol);
}

uint32_t zowclGetModuleFileName(WclHandle* library, char* path, uint32_t size) {
    if (!hasType(library, WCL_HANDLE_LIBRARY)) return 0;
    const char* name = library->baseName;
    if (const uint32_t length = FindPath(std::getenv("LD_LIBRARY_PATH"), name, path, size)) return length;
    if (const uint32_t length = findInLoaderConfiguration(name, path, size)) return length;
    return FindPath("/usr/lib:/lib", name, path, size);
}

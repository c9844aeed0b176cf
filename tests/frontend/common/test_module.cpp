/*
 * Takes the place of the program's dlopen and redirects requests for files directly in /usr/lib to
 * the installed test module, or refuses them when none is installed. Other requests go on to the
 * next dlopen, found through dlsym. The constructors store the object in file-wide pointers that
 * the loader function and the relay functions read, so the latest object constructed is the one in
 * force.
 */
#include "tests/frontend/common/test_module.h"

#include <dlfcn.h>

#include <string_view>

namespace zoepcm::test {
namespace {

TestModule* installed = nullptr;
RelayModule* relay = nullptr;

void* realDlopen(const char* path, int flags) {
    return reinterpret_cast<decltype(&dlopen)>(dlsym(RTLD_NEXT, "dlopen"))(path, flags);
}

// The last slash must be the one that ends the directory, at index 8: "/usr/lib/a.so" matches, but
// "/usr/lib/x/a.so" goes to the real loader.
bool isModulePath(std::string_view path) {
    constexpr std::string_view kDirectory = "/usr/lib/";
    return path.starts_with(kDirectory) && path.rfind('/') == kDirectory.size() - 1;
}

}  // namespace

TestModule::TestModule(const std::string& name) : file_(ZOEPCM_TEST_MODULES "/lib" + name + ".so") {
    installed = this;
}

TestModule::~TestModule() {
    installed = nullptr;
}

bool TestModule::isLoaded() const {
    // RTLD_NOLOAD yields a handle only if the file is already loaded. That handle adds a
    // reference, so it must be closed or the query would itself keep the module open.
    void* module = realDlopen(file_.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (module) dlclose(module);
    return module != nullptr;
}

RelayModule::RelayModule(InfoKind offeredKind, int32_t offeredLevel, const InfoEntryTable* offeredTable)
    : TestModule("relay_module"), kind(offeredKind), level(offeredLevel), table(offeredTable) {
    relay = this;
}

RelayModule::~RelayModule() {
    relay = nullptr;
}

}  // namespace zoepcm::test

using namespace zoepcm::test;

extern "C" void* dlopen(const char* path, int flags) noexcept {
    if (!path || !isModulePath(path)) return realDlopen(path, flags);
    if (!installed) return nullptr;
    installed->requestedPath = path;
    return realDlopen(installed->file().c_str(), flags);
}

extern "C" int32_t relayLevel(const char* model, uint16_t pdl, InfoKind kind, const char* dataDirectory) {
    relay->askedModel = model ? model : "";
    relay->askedPdl = pdl;
    relay->askedDirectory = dataDirectory;
    return kind == relay->kind ? relay->level : 0;
}

extern "C" const InfoEntryTable* relayTable(InfoKind kind, int32_t level) {
    return kind == relay->kind && level == relay->level ? relay->table : nullptr;
}

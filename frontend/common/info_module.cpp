// Loading and asking a printer's info module.
#include "frontend/common/info_module.h"

#include <utility>

#include "wincompat/bounded_string.h"

namespace zoepcm {
namespace {

// Modules are code that the print filter runs, so nothing at run time may move this directory.
constexpr char kModuleDirectory[] = "/usr/lib/";

template <typename Function>
Function* findExport(WclHandle* module, const char* name) {
    return reinterpret_cast<Function*>(zoWclGetProcAddress(module, name));
}

}  // namespace

WclHandle* loadInfoModule(const char* model, uint16_t pdl) {
    char name[INFO_FILE_NAME_SIZE];
    if (!GetInfoFileName(model, pdl, name)) return nullptr;
    BoundedString<char, WCL_PATH_SIZE> path;
    path.append(kModuleDirectory, name);
    return zoWclLoadLibrary(path.text());
}

void unloadInfoModule(WclHandle*& module, InfoInstance& instance) {
    releaseInstance(instance);
    zoWclFreeLibrary(std::exchange(module, nullptr));
}

std::optional<int32_t> askLevel(WclHandle* module, const char* model, uint16_t pdl, InfoKind kind) {
    auto* getLevel = findExport<decltype(CMI_GetLevelInfo)>(module, "CMI_GetLevelInfo");
    if (!getLevel) return std::nullopt;
    return getLevel(model, pdl, kind, gszDllDir);
}

InfoOffer askOffer(WclHandle* module, const char* model, uint16_t pdl, InfoKind kind) {
    const int32_t level = askLevel(module, model, pdl, kind).value_or(0);
    if (level <= 0) return {};
    auto* getTable = findExport<decltype(CMI_GetEntryPoint)>(module, "CMI_GetEntryPoint");
    const InfoEntryTable* table = getTable ? getTable(kind, level) : nullptr;
    return table ? InfoOffer{level, table} : InfoOffer{};
}

void releaseInstance(InfoInstance& instance) {
    if (const InfoRelease release = std::exchange(instance.release, nullptr)) release(&instance.word);
}

bool InfoClient::start(InfoInit init, InfoRelease release) const {
    if (init) init(&instance_.word, model_, gszDllDir);
    if (instance_.word == 0) return false;
    instance_.release = release;
    return true;
}

void InfoClient::startUnchecked(InfoInit init, InfoRelease release) const {
    start(init, release);
    instance_.release = release;
}

}  // namespace zoepcm

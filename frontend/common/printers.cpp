// Looking a printer up: its identifier and the file name of its info module.
#include <zoepcm/lowlevel/frontend.h>

#include <span>

#include "base/abi.h"
#include "frontend/common/printer_names.h"
#include "wincompat/bounded_string.h"

static_assert(sizeof(PrnIDEntry) == zoepcm::perTarget(16, 32));

namespace zoepcm {
namespace {

struct PdlDefault {
    uint16_t anyOfBits;
    uint16_t printerId;
};

// For models that are not listed. The first row that fits holds.
constexpr PdlDefault kPdlDefaults[] = {
    {0x10, 23}, {0x100 | 0x200, 100}, {0x1000 | 0x2000 | 0x8000, 23}, {0xC0, 9}};
constexpr uint16_t kOtherPrinterId = 38;

const PrnIDEntry* findModel(const char* model) {
    if (!model) return nullptr;
    for (const PrnIDEntry& entry : std::span(PrnIDTable, GetPrnCount())) {
        if (PrnStrEqual(entry.model, model)) return &entry;
    }
    return nullptr;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

uint16_t GetPrnID(const char* model, uint16_t pdl) {
    if (const PrnIDEntry* entry = findModel(model)) return entry->printerId;
    for (const PdlDefault& rule : kPdlDefaults) {
        if (pdl & rule.anyOfBits) return rule.printerId;
    }
    return kOtherPrinterId;
}

uint16_t IsSupportPrn(const char* model, uint16_t /*pdl*/) {
    const PrnIDEntry* entry = findModel(model);
    return entry ? entry->printerId : 0;
}

uint16_t GetPrnCount() {
    uint16_t count = 0;
    while (PrnIDTable[count].printerId != 0) ++count;
    return count;
}

uint16_t GetPrnName(uint16_t index, char* model) {
    return index < GetPrnCount() ? PrnStrCpy(model, PrnIDTable[index].model) : 0;
}

uint16_t GetPrnPdlID(uint16_t index) {
    return index < GetPrnCount() ? PrnIDTable[index].pdl : 0;
}

char* GetInfoFileName(const char* model, uint16_t pdl, char* name) {
    BoundedString<char, INFO_FILE_NAME_SIZE> file;
    if (const PrnIDEntry* entry = findModel(model)) {
        if (!entry->moduleName) return nullptr;
        file.append(entry->moduleName, "32");
        if (entry->moduleExtension) file.append(".", entry->moduleExtension);
    } else {
        file.append("lib", driverFamilyOf(model, pdl), ".so");
    }
    return PrnStrCpy(name, file.text()) > 0 ? name : nullptr;
}

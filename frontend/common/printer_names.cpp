// For packagers: the names of the printer models and driver families. They are placeholders, and nothing
// else depends on their text.
#include "frontend/common/printer_names.h"

#include <zoepcm/lowlevel/frontend.h>

#include <cstring>

constinit PrnIDEntry PrnIDTable[] = {
    {.model = "ZV Color PCL",
     .pdl = 0x110,
     .printerId = zoepcm::kListedPrinterId,
     .moduleName = nullptr,
     .moduleExtension = nullptr},
    {},
};

namespace zoepcm {
namespace {

// A fax model is one whose name has this in it.
constexpr const char* kFaxMark = " (fax)";

struct DriverFamily {
    uint16_t pdl;
    const char* word;
};

// The module word of each PDL. Fax models of PDL 0 have a word of their own, and a PDL that no row names
// takes `kOtherFamily`.
constexpr const char* kFaxFamily = "zvfama";
constexpr DriverFamily kFamilies[] = {
    {0, "zvfamb"},     {0xC0, "zvfamc"},   {0x100, "zvfamd"},  {0x200, "zvfamd"},
    {0x110, "zvfame"}, {0x6000, "zvfamf"}, {0x7000, "zvfamg"}, {0xC000, "zvfamh"},
};
constexpr const char* kOtherFamily = "zvfami";

}  // namespace

const char* driverFamilyOf(const char* model, uint16_t pdl) {
    if (pdl == 0 && model && std::strstr(model, kFaxMark)) return kFaxFamily;
    for (const DriverFamily& family : kFamilies) {
        if (family.pdl == pdl) return family.word;
    }
    return kOtherFamily;
}

}  // namespace zoepcm

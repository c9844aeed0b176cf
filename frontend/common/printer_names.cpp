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

const char* driverFamilyOf(const char* model, uint16_t pdl) {
    switch (pdl) {
    case 0: return model && std::strstr(model, " (fax)") ? "zvfama" : "zvfamb";
    case 0xC0: return "zvfamc";
    case 0x100:
    case 0x200: return "zvfamd";
    case 0x110: return "zvfame";
    case 0x6000: return "zvfamf";
    case 0x7000: return "zvfamg";
    case 0xC000: return "zvfamh";
    default: return "zvfami";
    }
}

}  // namespace zoepcm

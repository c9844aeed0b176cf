/* An info module that offers whatever the test program tells it to; see RelayModule. */
#include <zoepcm/info_module.h>

extern int32_t relayLevel(const char* model, uint16_t pdl, InfoKind kind, const char* dataDirectory);
extern const InfoEntryTable* relayTable(InfoKind kind, int32_t level);

int32_t CMI_GetLevelInfo(const char* model, uint16_t pdl, InfoKind kind, const char* dataDirectory) {
    return relayLevel(model, pdl, kind, dataDirectory);
}

const InfoEntryTable* CMI_GetEntryPoint(InfoKind kind, int32_t level) {
    return relayTable(kind, level);
}

/* An info module that announces a level and lacks the export that would hand out its table. */
#include <zoepcm/info_module.h>

int32_t CMI_GetLevelInfo(const char* model, uint16_t pdl, InfoKind kind, const char* dataDirectory) {
    (void)model, (void)pdl, (void)kind, (void)dataDirectory;
    return 3;
}

// The driver's entry points to colour matching.
#include <zoepcm/driver.h>
#include <zoepcm/lowlevel/frontend.h>

#include "wincompat/bounded_string.h"

static_assert(sizeof(CmObjSelector) == 8);

const char* const srcProfileName[CM_SOURCE_PROFILE_COUNT] = {"QRVSRGBA.ICC", "ZVZ005.ICC", "ZVZ006.ICC",
                                                             "ZVZ007.ICC",   "ZVZ008.ICC", "ZVZSRGBA.ICC"};

namespace zoepcm {
namespace {

// Refuses a missing selector and an unknown source profile.
bool fillRecord(CmObjParam& record, const CmObjSelector* selector) {
    if (!selector) return false;
    record.second.kind = selector->kind;
    record.second.method = selector->method;
    record.second.gammaIndex = selector->gammaIndex;
    if (selector->kind != CM_KIND_ENGINE) return true;
    if (selector->sourceProfile >= CM_SOURCE_PROFILE_COUNT) return false;
    PrnStrCpy(record.second.sourceName, srcProfileName[selector->sourceProfile]);
    return true;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

CmContext* zocmsInitialize(const char* model, uint16_t outputType, uint16_t resolution,
                           const CmObjSelector* class2, const CmObjSelector* class1,
                           const CmObjSelector* class0, uint32_t* lutIds, uint16_t pdl,
                           const char* dataDirectory) {
    CmState state{};
    state.outputType = outputType;
    state.profileResolution = state.thresholdResolution = state.spareResolution = resolution;

    CmDevMode devMode{};
    devMode.layout = CM_RECORDS_SECOND;
    auto& [record0, record1, record2] = devMode.objects;
    if (!fillRecord(record0, class0) || !fillRecord(record1, class1) || !fillRecord(record2, class2)) {
        return nullptr;
    }

    // A directory that cannot be converted goes on as null. An empty one would stand for the root.
    BoundedString<wchar_t, DATA_DIRECTORY_SIZE> directory;
    directory.appendConverted(dataDirectory);
    return PrepareCMExt(&state, &devMode, directory.text(), directory.text(), lutIds, model, pdl,
                        dataDirectory);
}

uint32_t zocmsMatchLine(CmContext* context, const uint8_t* source, uint8_t* destination, uint32_t count,
                        uint32_t object, uint32_t format) {
    return ExecuteCMLine(context, source, destination, count, object, format);
}

uint32_t zocmsTerminate(CmContext* context) {
    return FinishCMExt(context);
}

// The driver's entry points to colour matching.
#include <zoepcm/cms.h>
#include <zoepcm/lowlevel/frontend.h>

#include <cstring>

static_assert(sizeof(CmObjSelector) == 8);

const char* const srcProfileName[CM_SOURCE_PROFILE_COUNT] = {"QRVSRGBA.ICC", "ZVZ005.ICC", "ZVZ006.ICC",
                                                             "ZVZ007.ICC",   "ZVZ008.ICC", "ZVZSRGBA.ICC"};

namespace zoepcm {
namespace {

bool describe(CmObjParam& record, const CmObjSelector* selector) {
    if (!selector) return false;
    record.second.kind = selector->kind;
    record.second.method = selector->method;
    record.second.gammaIndex = selector->gammaIndex;
    if (selector->kind != CM_KIND_ENGINE) return true;
    if (selector->sourceProfile >= CM_SOURCE_PROFILE_COUNT) return false;
    PrnStrCpy(record.second.sourceName, srcProfileName[selector->sourceProfile]);
    return true;
}

// Null if it does not fit or the locale cannot spell it. An empty string instead would stand for the root.
const wchar_t* widen(wchar_t (&wide)[DATA_DIRECTORY_SIZE], const char* directory) {
    if (!directory || std::strlen(directory) >= DATA_DIRECTORY_SIZE) return nullptr;
    toExUNICODE(wide, directory);
    return *wide || !*directory ? wide : nullptr;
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
    if (!describe(record0, class0) || !describe(record1, class1) || !describe(record2, class2))
        return nullptr;

    wchar_t buffer[DATA_DIRECTORY_SIZE];
    const wchar_t* directory = widen(buffer, dataDirectory);
    return PrepareCMExt(&state, &devMode, directory, directory, lutIds, model, pdl, dataDirectory);
}

uint32_t zocmsMatchLine(CmContext* context, const uint8_t* source, uint8_t* destination, uint32_t count,
                        uint32_t object, uint32_t format) {
    return ExecuteCMLine(context, source, destination, count, object, format);
}

uint32_t zocmsTerminate(CmContext* context) {
    return FinishCMExt(context);
}

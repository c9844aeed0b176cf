// The driver's entry points of ink conversion.
#include <zoepcm/driver.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kDefaultClassFlags = 0x80;
constexpr uint32_t kNoInkLimit = 100;  // percent

void setCalibration(CtParams& params, int16_t kind, const CalibRecord* record) {
    if (!record) {
        if (kind == 2) std::ranges::fill(params.calibration2.inkLimits, kNoInkLimit);
        return;
    }
    switch (kind) {
    case 0: copyCalib(&params.calibration0, record); break;
    case 1: copyCalib2(&params.calibration1, record); break;
    case 2: copyCalib3(&params.calibration2, record); break;
    }
}

}  // namespace

CtContext* zoctInitialize(const char* model, uint16_t color, uint16_t secondModuleWord, uint16_t moduleWord,
                          int16_t calibrationKind, const CalibRecord* calibration, uint32_t moduleValue,
                          uint16_t pdl, const char* dataDirectory) {
    return zoctInitialize2(model, color == 1 ? CT_FLAG_COLOR : 0, secondModuleWord, moduleWord,
                           kDefaultClassFlags, kDefaultClassFlags, kDefaultClassFlags, calibrationKind,
                           calibration, moduleValue, pdl, dataDirectory);
}

CtContext* zoctInitialize2(const char* model, uint16_t flags, uint16_t secondModuleWord, uint16_t moduleWord,
                           uint16_t class0Flags, uint16_t class1Flags, uint16_t class2Flags,
                           int16_t calibrationKind, const CalibRecord* calibration, uint32_t moduleValue,
                           uint16_t pdl, const char* dataDirectory) {
    CtParams params = {};
    params.flags = flags;
    params.moduleWord = static_cast<int16_t>(moduleWord);
    params.secondModuleWord = secondModuleWord;
    params.moduleValue = moduleValue;
    params.classFlags[0] = class0Flags;
    params.classFlags[1] = class1Flags;
    params.classFlags[2] = class2Flags;
    setCalibration(params, calibrationKind, calibration);
    return CT_startExExt(&params, model, pdl, dataDirectory);
}

uint32_t zoctConvertLine(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                         uint32_t set, uint32_t object, uint32_t format) {
    return CT_1RasterEx(context, source, destination, 0, count, 0, format, set, object) != -1;
}

uint32_t zoctGrayToKLine(CtContext* context, const uint8_t* source, void* destination, int32_t count,
                         uint32_t object) {
    return CT_GrayToK1RasterEx(context, source, destination, 0, count, 0, object) != 0;
}

uint32_t zoctTerminate(CtContext* context) {
    CT_endExExt(context);
    return 1;
}

void copyCalib(CalibRecord0* destination, const CalibRecord* source) {
    std::memmove(destination, source, sizeof *destination);
}

void copyCalib2(CalibRecord1* destination, const CalibRecord* source) {
    std::memmove(destination, source, sizeof *destination);
}

void copyCalib3(CalibRecord2* destination, const CalibRecord* source) {
    std::memmove(destination, source, sizeof *destination);
}

// An info module of any level whose answers come from the test, and a job that is started as a driver would.
#pragma once

#include <zoepcm/driver.h>
#include <zoepcm/info_module_ct.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/frontend/common/test_module.h"

namespace zoepcm::test {

// The arguments of getParams. Those that the level does not have stay zero.
struct Question {
    uint32_t value = 0;
    int32_t flags = 0;
    int32_t word = 0;
    const void* calibration = nullptr;
    uint16_t* classFlags = nullptr;
    uint32_t* tableTypes = nullptr;
    uint32_t* grayType = nullptr;
    CtMaskingCache* maskingCaches = nullptr;
    CtConversion* conversions = nullptr;
    CtSharedCurve* sharedCurves = nullptr;
    CtOutputCurves* curves = nullptr;
    uint32_t* pureColorType = nullptr;
    const uint8_t** grayCurves = nullptr;
    CtWideCurves* wideCurves = nullptr;
    uint32_t* blackTypes = nullptr;
    CtBlackTables* blackTables = nullptr;
    CtHqConversion* hqConversions = nullptr;
    uint32_t* outputBits = nullptr;
    CtBoosts* boosts = nullptr;
    const void** finalCurves = nullptr;
};

class CtModule : public RelayModule {
public:
    CtModule(int32_t offeredLevel, std::function<void(const Question&)> getParams);

    std::function<void(const Question&)> answer;
    std::vector<SubObjEntry> subObjects;  // one with id 0 is announced, but not described
    bool initFails = false;
    std::string calls;  // such as "init get release "
};

using Job = std::unique_ptr<CtContext, decltype(&zoctTerminate)>;

Job startJob(uint16_t flags, const CalibRecord2* calibration = nullptr, uint16_t classFlags = 0);

}  // namespace zoepcm::test

// What the colour-matching tests share: a data directory with profiles, a job to start in it, the engine's
// own answer to compare with, and an info module whose answers a test sets.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/driver.h>
#include <zoepcm/lowlevel/cms_conversions.h>
#include <zoepcm/lowlevel/cms_steps.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "tests/frontend/common/test_module.h"
#include "tests/support/files.h"

namespace zoepcm::test {

inline constexpr char kSource[] = "QRVSRGBA.ICC";
inline constexpr char kDestination[] = "ZVL110A.icc";
inline constexpr char kOther[] = "other.icc";

// A line in CM_FORMAT_RGB: black, white and then noise.
Bytes sampleLine(size_t count = 37);

// That line with its pixels in another format. Fourth bytes get `filler`.
Bytes inFormat(const Bytes& rgb, uint32_t format, uint8_t filler = 0);

Bytes eachByte(Bytes line, const std::function<int(int)>& curve);
Bytes eachPixelToGray(const Bytes& rgb, const std::function<int(int, int, int)>& gray);

// Nothing if the line fails. The destination starts full of `filler`.
Bytes matchLine(CmContext* context, const Bytes& line, uint32_t object, uint32_t format = CM_FORMAT_RGB,
                uint8_t filler = 0);

using Job =
    std::unique_ptr<CmContext, decltype([](CmContext* context) { EXPECT_EQ(FinishCMExt(context), 1u); })>;

// What a job makes of the line for an object: the line in every format, a bitmap of two such rows, and one
// colour in each arrangement. Nothing in place of what fails.
std::vector<Bytes> everyConversion(CmContext* context, const Bytes& line, uint32_t object = 0);

// Runs `work` in a child process and answers what it gave, so that a fault that kills a process fails one
// case of a table and not the whole test program. Nothing, and a failure, if the child did not end normally
// or failed an expectation of its own.
std::optional<std::vector<Bytes>> inChildProcess(const std::function<std::vector<Bytes>()>& work);

// Changes a file as another process might while a job runs: in place, so that it keeps its inode.
void changeInPlace(const Path& path, const std::function<void(const Path&)>& change);

// Classes 0 and 1 are matched from sRGB, and class 2 has the identity curve.
class JobTest : public testing::Test {
protected:
    JobTest();

    Job start() { return Job(startUnowned()); }
    CmContext* startUnowned();

    // The engine's folded transform between two files of the directory, in an engine context of its own.
    Bytes engineLine(const char* source, const char* destination,
                     uint16_t intent = MOX_INTENT_PERCEPTUAL) const;
    Bytes matched() const { return engineLine(kSource, kDestination); }

    // Whether the bytes there are those of that file of the directory.
    bool isCopyOf(const void* copy, const char* name) const;

    auto& record(int objectClass) { return devMode_.objects[objectClass].second; }

    const TemporaryFolder folder_;
    const Bytes line_ = sampleLine();
    std::wstring directory_ = folder_.path().wstring();
    CmState state_{};
    CmDevMode devMode_{};
    uint16_t pdl_ = 0;
    uint32_t lutIds_[3] = {9, 9, 9};
};

// A module of any level with every slot filled. Class c's curve adds c + 1 at the levels that are told the
// class, and the others' adds 1; the device table inverts.
class CmModule : public RelayModule {
public:
    explicit CmModule(int32_t offeredLevel);

    InfoCmLevel1 level1;
    InfoCmLevel2 level2;
    InfoCmLevel3 level3;

    bool initSucceeds = true;
    std::vector<std::string> profileNames;  // handed out in turn; none, or an empty one, answers null
    uint32_t rgbConversion = CM_RGB_NONE;
    uint32_t grayConversion = CM_GRAY_SRGB;
    uint32_t useSystemDirectory = 0;
    uint32_t subObjectCount = 0;
    std::map<uint32_t, SubObjEntry> subObjects;  // by number

    // The calls so far, with the arguments that differ between them.
    std::vector<std::string> calls;
};

}  // namespace zoepcm::test

// The test module's slots, sample lines and the job fixture.
#include "tests/frontend/cms/job.h"

#include <cstring>
#include <random>

#include "tests/support/profile_builder.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

CmModule* current = nullptr;

// Notes a call, and finds the module through the instance word as a real one would.
CmModule& called(const InfoInstanceWord* instance, std::string name, auto... arguments) {
    EXPECT_EQ(*instance, reinterpret_cast<InfoInstanceWord>(current));
    ((name += " " + std::to_string(arguments)), ...);
    current->calls.push_back(name);
    return *current;
}

const char* nextProfileName(CmModule& module, char* scratch) {
    if (module.profileNames.empty()) return nullptr;
    const std::string name = module.profileNames.front();
    module.profileNames.erase(module.profileNames.begin());
    name.copy(scratch, CM_NAME_SCRATCH_SIZE);
    return name.empty() ? nullptr : scratch;
}

const uint8_t* curveAdding(uint32_t offset) {
    static uint8_t curves[4][CM_CURVE_SIZE];
    for (int code = 0; code < CM_CURVE_SIZE; ++code)
        curves[offset][code] = static_cast<uint8_t>(code + offset);
    return curves[offset];
}

const uint8_t* invertingTable() {
    static uint8_t nodes[4096][4];
    for (int node = 0; node < 4096; ++node) {
        for (int channel = 0; channel < 3; ++channel)
            nodes[node][channel] = 255 - 17 * (node >> 4 * channel & 15);
    }
    return nodes[0];
}

template <uint32_t CmModule::*field>
uint32_t answer(InfoInstanceWord*, const char*, uint16_t) {
    return current->*field;
}

uint32_t getSubObject(InfoInstanceWord* instance, const char*, uint16_t, uint32_t number, uint32_t* id,
                      uint32_t* enabled, uint32_t* base, uint32_t* at300, uint32_t* at600, uint32_t* at1200,
                      uint32_t* atOther) {
    const CmModule& module = called(instance, "sub", number);
    if (!module.subObjects.contains(number)) return 0;
    const SubObjEntry& entry = module.subObjects.at(number);
    std::tie(*id, *enabled, *base) = std::tie(entry.id, entry.enabled, entry.baseClass);
    const auto& [first, second, third, fourth] = entry.thresholds;
    std::tie(*at300, *at600, *at1200, *atOther) = std::tie(first, second, third, fourth);
    return 1;
}

constexpr InfoCmLevel3 kLevel3 = {
    .release = [](InfoInstanceWord* instance) { called(instance, "release"); },
    .init =
        [](InfoInstanceWord* instance, const char*, const char*) {
            if (current->initSucceeds) *instance = reinterpret_cast<InfoInstanceWord>(current);
        },
    .close = [](InfoInstanceWord* instance) { called(instance, "close"); },
    .profileName =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint16_t resolution,
           uint16_t mode, uint8_t method, uint32_t system, char* scratch) {
            return nextProfileName(called(instance, "name", output, resolution, mode, method, system),
                                   scratch);
        },
    .lutId = [](InfoInstanceWord*, const char*, uint16_t, uint8_t kind) { return 100u + kind; },
    .curve =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint8_t gamma,
           uint32_t object) {
            called(instance, "curve", output, gamma, object);
            return curveAdding(object + 1);
        },
    .rgbConversion = answer<&CmModule::rgbConversion>,
    .grayConversion = answer<&CmModule::grayConversion>,
    .useSystemDirectory = answer<&CmModule::useSystemDirectory>,
    .deviceTable =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint8_t kind,
           uint32_t object) {
            called(instance, "table", output, kind, object);
            return invertingTable();
        },
    .subObjectCount = answer<&CmModule::subObjectCount>,
    .subObject = getSubObject};

constexpr InfoCmLevel1 kLevel1 = {
    .release = kLevel3.release,
    .init = kLevel3.init,
    .profileName =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint16_t resolution,
           uint16_t mode, uint8_t method, char* scratch) {
            return nextProfileName(called(instance, "name", output, resolution, mode, method), scratch);
        },
    .lutId = kLevel3.lutId,
    .curve =
        [](InfoInstanceWord* instance, const char*, uint16_t, uint16_t output, uint8_t gamma) {
            called(instance, "curve", output, gamma);
            return curveAdding(1);
        }};

constexpr InfoCmLevel2 kLevel2 = {
    kLevel3.release, kLevel3.init,          kLevel3.profileName,    kLevel3.lutId,
    kLevel1.curve,   kLevel3.rgbConversion, kLevel3.grayConversion, kLevel3.useSystemDirectory};

}  // namespace

CmModule::CmModule(int32_t offeredLevel)
    : RelayModule(INFO_KIND_CM, offeredLevel, &level3), level1(kLevel1), level2(kLevel2), level3(kLevel3) {
    if (level == 1) table = &level1;
    if (level == 2) table = &level2;
    current = this;
}

Bytes sampleLine(size_t count) {
    Bytes line = {0, 0, 0, 255, 255, 255};
    std::minstd_rand random;
    while (line.size() < 3 * count) line.push_back(static_cast<uint8_t>(random() >> 8));
    return line;
}

Bytes inFormat(const Bytes& rgb, uint32_t format, uint8_t filler) {
    if (format % 3 == CM_FORMAT_RGB) return rgb;
    Bytes line;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        line.insert(line.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
        if (format % 3 == CM_FORMAT_BGRX) line.push_back(filler);
    }
    return line;
}

Bytes eachByte(Bytes line, const std::function<int(int)>& curve) {
    for (uint8_t& byte : line) byte = static_cast<uint8_t>(curve(byte));
    return line;
}

Bytes eachPixelToGray(const Bytes& rgb, const std::function<int(int, int, int)>& gray) {
    Bytes line;
    for (size_t i = 0; i < rgb.size(); i += 3) line.push_back(gray(rgb[i], rgb[i + 1], rgb[i + 2]));
    return line;
}

Bytes matchLine(CmContext* context, const Bytes& line, uint32_t object, uint32_t format, uint8_t filler) {
    const size_t count = line.size() / (format % 3 == CM_FORMAT_BGRX ? 4 : 3);
    Bytes result(format > CM_FORMAT_BGRX ? count : line.size(), filler);
    return zocmsMatchLine(context, line.data(), result.data(), count, object, format) == 1 ? result : Bytes();
}

JobTest::JobTest() {
    const Values wideGamut = {0.6097, 0.2053, 0.1492, 0.3111, 0.6257, 0.0632, 0.0195, 0.0609, 0.7446};
    writeFile(folder_ / kSource, readFile(publicProfile("ghostscript/srgb.icc")));
    writeFile(folder_ / kDestination, matrixProfile(gammaTag(1.8), wideGamut).build());
    writeFile(folder_ / kOther, matrixProfile(gammaTag(1.3), wideGamut).build());

    state_.outputType = CM_OUTPUT_COLOR;
    // Words that differ, so that a test sees which of them a step reads.
    state_.profileResolution = 1200;
    state_.thresholdResolution = 600;
    devMode_.layout = CM_RECORDS_SECOND;
    for (int objectClass : {0, 1}) {
        record(objectClass).kind = CM_KIND_ENGINE;
        std::memcpy(record(objectClass).sourceName, kSource, sizeof kSource);
    }
}

CmContext* JobTest::startUnowned() {
    return PrepareCMExt(&state_, &devMode_, directory_.c_str(), directory_.c_str(), lutIds_, "Model", pdl_,
                        "/data");
}

bool JobTest::isViewOf(const void* view, const char* name) const {
    const Bytes file = readFile(folder_ / name);
    return view && std::equal(file.begin(), file.end(), static_cast<const uint8_t*>(view));
}

Bytes JobTest::engineLine(const char* source, const char* destination, uint16_t intent) const {
    TestContext engine;
    ProfileDescriptor from = fileDescriptor(folder_ / source);
    ProfileDescriptor to = fileDescriptor(folder_ / destination);
    Xform* xform = nullptr;
    EXPECT_EQ(
        MOX_CreateColorMatchingXform(engine, &from, &to, nullptr, &xform, nullptr, 0, XFORM_COMPOSE, intent),
        MOX_OK);

    Bytes line = line_;
    const auto count = static_cast<uint32_t>(line.size() / 3);
    const Pixmap pixels = {1, 3, {&line[0], &line[1], &line[2]}, count, {8, 8, 8}, 3, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(MOX_MatchPixmap(engine, xform, &pixels, &pixels, nullptr, 0), MOX_OK);
    MOX_DisposeXform(engine, xform);
    EXPECT_NE(line, line_);
    return line;
}

}  // namespace zoepcm::test

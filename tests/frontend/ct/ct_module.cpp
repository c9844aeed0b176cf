/*
 * Provides a CT info module for tests whose behavior at every level comes from one callback. The
 * constructor passes the table for the offered level to RelayModule and remembers the object,
 * which the slots then reach through a file-wide pointer. Each parameter slot packs its own
 * arguments into a Question and lets `answer` fill in what they point to. The slots also append to
 * `calls`, so that a test can check which were called and in what order.
 */
#include "tests/frontend/ct/ct_module.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zoepcm::test {
namespace {

CtModule* installed = nullptr;

// The instance word carries a pointer, as a real module's would.
CtModule& moduleOf(const InfoInstanceWord* instance) {
    // The library must hand back the word that init stored, or 0 if init failed and left it alone.
    // A wrong word is reported as a test failure, and the object is still taken from `installed`,
    // so the word is never dereferenced.
    EXPECT_EQ(*instance, installed->initFails ? 0 : reinterpret_cast<InfoInstanceWord>(installed));
    return *installed;
}

void init(InfoInstanceWord* instance, const char*, const char*) {
    installed->calls += "init ";
    if (!installed->initFails) *instance = reinterpret_cast<InfoInstanceWord>(installed);
}

void release(InfoInstanceWord* instance) {
    moduleOf(instance).calls += "release ";
}

void close(InfoInstanceWord* instance) {
    moduleOf(instance).calls += "close ";
}

// The common end of the parameter slots. It reports success whatever `answer` does, so a test
// changes the outcome only through the data that it writes.
int32_t ask(InfoInstanceWord* instance, const Question& question) {
    moduleOf(instance).calls += "get ";
    installed->answer(question);
    return 1;
}

int32_t getParams1(InfoInstanceWord* instance, const char*, uint16_t, uint32_t* tableTypes,
                   uint32_t* grayType, CtMaskingCache* maskingCaches) {
    // Only what this level passes is named. The other members of Question keep their defaults, so
    // a callback must not write through a member that the offered level does not supply.
    return ask(instance, {.tableTypes = tableTypes, .grayType = grayType, .maskingCaches = maskingCaches});
}

int32_t getParams2(InfoInstanceWord* instance, const char*, uint16_t, uint32_t value, int32_t flags,
                   int32_t word, CalibRecord0* calibration, uint32_t* tableTypes, uint32_t* grayType,
                   CtConversion* conversions, CtSharedCurve* sharedCurves) {
    return ask(instance, {.value = value,
                          .flags = flags,
                          .word = word,
                          .calibration = calibration,
                          .tableTypes = tableTypes,
                          .grayType = grayType,
                          .conversions = conversions,
                          .sharedCurves = sharedCurves});
}

int32_t getParams5(InfoInstanceWord* instance, const char*, uint16_t, uint32_t value, int32_t flags,
                   int32_t word, CalibRecord1* calibration, uint16_t* classFlags, uint32_t* tableTypes,
                   uint32_t* grayType, CtConversion* conversions, CtOutputCurves* curves,
                   uint32_t* pureColorType, const uint8_t** grayCurves) {
    return ask(instance, {.value = value,
                          .flags = flags,
                          .word = word,
                          .calibration = calibration,
                          .classFlags = classFlags,
                          .tableTypes = tableTypes,
                          .grayType = grayType,
                          .conversions = conversions,
                          .curves = curves,
                          .pureColorType = pureColorType,
                          .grayCurves = grayCurves});
}

// This level adds wide curves, black tables, high precision and boosts, but has no gray type, gray
// curves or shared curves. A test of those needs a lower level, as the one for gray weights does
// with 5.
int32_t getParams6(InfoInstanceWord* instance, const char*, uint16_t, uint32_t value, int32_t flags,
                   CalibRecord2* calibration, uint16_t* classFlags, uint32_t* tableTypes,
                   CtConversion* conversions, CtOutputCurves* curves, uint32_t* pureColorType,
                   CtWideCurves* wideCurves, uint32_t* blackTypes, CtBlackTables* blackTables,
                   CtHqConversion* hqConversions, uint32_t* outputBits, CtBoosts* boosts,
                   const void** finalCurves) {
    return ask(instance, {.value = value,
                          .flags = flags,
                          .calibration = calibration,
                          .classFlags = classFlags,
                          .tableTypes = tableTypes,
                          .conversions = conversions,
                          .curves = curves,
                          .pureColorType = pureColorType,
                          .wideCurves = wideCurves,
                          .blackTypes = blackTypes,
                          .blackTables = blackTables,
                          .hqConversions = hqConversions,
                          .outputBits = outputBits,
                          .boosts = boosts,
                          .finalCurves = finalCurves});
}

uint32_t subObjectCount(InfoInstanceWord* instance, const char*, uint16_t) {
    return moduleOf(instance).subObjects.size();
}

uint32_t subObject(InfoInstanceWord* instance, const char*, uint16_t, uint32_t number, uint32_t* id,
                   uint32_t* enabled, uint32_t* baseClass, uint32_t* at300, uint32_t* at600, uint32_t* at1200,
                   uint32_t* other) {
    // Numbers start at 1, so number 1 reads entry 0. `at` throws for a number past the end, and
    // also for 0, which wraps round to a huge index.
    const SubObjEntry& entry = moduleOf(instance).subObjects.at(number - 1);
    std::tie(*id, *enabled, *baseClass) = std::tie(entry.id, entry.enabled, entry.baseClass);
    // The pointers are listed in the order of the threshold columns, with `other` as column 3. The
    // two must be kept in step.
    for (int column = 0; uint32_t * threshold : {at300, at600, at1200, other})
        *threshold = entry.thresholds[column++];
    // An entry with identifier 0 still fills in the outputs but reports that nothing was found.
    return entry.id != 0;
}

// The tables are static because they must outlive the contexts that use them.
const InfoEntryTable* tableOf(int32_t level) {
    static const InfoCtLevel1 level1 = {release, init, getParams1};
    static const InfoCtLevel2 level2 = {release, init, getParams2};
    // Levels 3 and 4 share getParams5 but have fewer parameters. The lambdas supply null for the
    // missing ones: the pure color type and gray curves at level 3, and the gray curves alone at
    // level 4. As they capture nothing, they convert to the plain function pointers that the slots
    // need.
    static const InfoCtLevel3 level3 = {release, init,
                                        [](auto... all) { return getParams5(all..., nullptr, nullptr); }};
    static const InfoCtLevel4 level4 = {release, init,
                                        [](auto... all) { return getParams5(all..., nullptr); }};
    static const InfoCtLevel5 level5 = {release, init, getParams5};
    static const InfoCtLevel6 level6 = {release, init, close, getParams6, subObjectCount, subObject};
    const InfoEntryTable* const tables[] = {&level1, &level2, &level3, &level4, &level5, &level6};
    // Levels above 6 get the table of level 6, and those below 1 that of level 1. The module still
    // announces the level as given, so a test can offer 7 or 8.
    return tables[std::clamp(level, 1, 6) - 1];
}

}  // namespace

CtModule::CtModule(int32_t offeredLevel, std::function<void(const Question&)> getParams)
    : RelayModule(INFO_KIND_CT, offeredLevel, tableOf(offeredLevel)), answer(std::move(getParams)) {
    installed = this;
}

// Applies the same flags to all three object classes. The release and close slots still use the
// installed CtModule, so jobs should end before it does, as they do when the module is declared
// first.
Job startJob(uint16_t flags, const CalibRecord2* calibration, uint16_t classFlags) {
    return {zoctInitialize2("model", flags, 0, 0, classFlags, classFlags, classFlags, 2, calibration, 0, 0,
                            "/data"),
            zoctTerminate};
}

}  // namespace zoepcm::test

// Runs a job through one of the front end's four components.
#include <zoepcm/lowlevel/frontend.h>

#include <cstring>

#include "tests/fuzz/frontend.h"

namespace zoepcm::test {
namespace {

// The slots are plain functions without a pointer to their module, and reach it through this. The
// constructor sets it and nothing clears it, so the slots may run only while the latest module is
// alive.
FuzzedModule* currentModule = nullptr;

}  // namespace

Printer choosePrinter(Choices& choose) {
    // Static, because the Printer that is returned carries a bare pointer to these characters.
    static const std::string longName(2000, 'M');
    const char* model =
        choose.among<const char*>({"Model", PrnIDTable[0].model, "", nullptr, longName.c_str()});
    return {model, choose.oneIn(8) ? choose.halfWord() : choose.among<uint16_t>({0x1, 0x2, 0x100, 0x200})};
}

// Two draws in three give a plain class. The rest give an extreme word or a fixed id, among them
// the ids of the sub-objects that the module may offer.
uint32_t chooseObject(Choices& choose) {
    if (!choose.oneIn(3)) return choose.below(OBJECT_CLASS_COUNT);
    return choose.oneIn(4) ? choose.extremeWord()
                           : choose.among({SUB_OBJECT_FIRST_ID, SUB_OBJECT_SECOND_ID, 0x8302U, 0x8100U,
                                           0x0401U, 0x0102U, 3U});
}

int32_t chooseWidth(Choices& choose) {
    // The rotation keeps the range 0 to 149 but moves its start: a draw of 0 gives 40 pixels, and
    // a draw of 110 gives none.
    return choose.oneIn(8) ? choose.between(1000, 1100) : (choose.below(150) + 40) % 150;
}

FuzzedModule::FuzzedModule(Choices& choices, InfoKind offeredKind, int32_t offeredLevel)
    : RelayModule(offeredKind, offeredLevel, nullptr), choose(choices) {
    currentModule = this;
}

FuzzedModule& FuzzedModule::current() {
    return *currentModule;
}

void FuzzedModule::offer(void* slots, size_t size) {
    constexpr size_t kSlotSize = sizeof(InfoInit);
    // The struct is treated as a row of equal function pointers, so it must hold nothing else. A
    // table of three slots has indexes 0 to 2, and index 2 clears the third.
    if (choose.oneIn(4))
        std::memset(static_cast<char*>(slots) + choose.below(size / kSlotSize) * kSlotSize, 0, kSlotSize);
    table = slots;
}

void FuzzedModule::init(InfoInstanceWord* instance, const char*, const char*) {
    *instance = !current().choose.oneIn(16);
}

// init stores no more than a number, so there is nothing to release. It also serves the extra end
// slot of the newest tables.
void FuzzedModule::end(InfoInstanceWord*) {}

uint32_t FuzzedModule::smallNumber(InfoInstanceWord*, const char*, uint16_t) {
    // The rare answer lies within 255 of UINT32_MAX, the usual one between 0 and 6.
    return current().choose.oneIn(32) ? UINT32_MAX - current().choose.byte() : current().choose.below(7);
}

uint32_t FuzzedModule::subObject(InfoInstanceWord*, const char*, uint16_t, uint32_t, uint32_t* id,
                                 uint32_t* enabled, uint32_t* baseClass, uint32_t* threshold300,
                                 uint32_t* threshold600, uint32_t* threshold1200, uint32_t* thresholdOther) {
    Choices& choose = current().choose;
    *id = choose.oneIn(8) ? choose.extremeWord()
                          : choose.among({SUB_OBJECT_FIRST_ID, SUB_OBJECT_SECOND_ID, 0x8302U, 0x8100U});
    *enabled = choose.among({1, 1, 0, 2});
    *baseClass = choose.mostlyBelow(4);
    *threshold300 = *threshold600 = *threshold1200 = *thresholdOther = choose.mostlyBelow(128);
    // The refusal comes after the answers are written, so the caller may find them filled in
    // beside a zero result.
    return !choose.oneIn(8);
}

void fuzzOne(std::span<const uint8_t> input) {
    Choices choose(input);
    // Repeating a job raises its share: of seven entries, halftone has three, ink two, matching
    // and tone one each. The chosen job goes on drawing from the same input.
    choose.among({runHalftoneJob, runHalftoneJob, runHalftoneJob, runInkJob, runInkJob, runMatchingJob,
                  runToneJob})(choose);
}

}  // namespace zoepcm::test

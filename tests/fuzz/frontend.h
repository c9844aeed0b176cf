// The jobs of the front end's target, one for each component, and the info module that they meet.
//
// A driver and a module are trusted with their pointers, so every buffer and table has just the size that the
// headers promise. Every number is hostile.
#pragma once

#include <deque>

#include "tests/frontend/common/test_module.h"
#include "tests/fuzz/target.h"

namespace zoepcm::test {

void runMatchingJob(Choices& choose);
void runToneJob(Choices& choose);
void runInkJob(Choices& choose);
void runHalftoneJob(Choices& choose);

struct Printer {
    const char* model;
    uint16_t pdl;
};
Printer choosePrinter(Choices& choose);

// An object class, or a number that may name one of the module's sub-objects.
uint32_t chooseObject(Choices& choose);

// A number of pixels, on either side of the widths of the vector loops.
int32_t chooseWidth(Choices& choose);

// A module that answers from the input. There is one at a time.
class FuzzedModule : public RelayModule {
public:
    FuzzedModule(Choices& choices, InfoKind offeredKind, int32_t offeredLevel);
    static FuzzedModule& current();

    // Offers the table, which must outlast the job, after emptying some of its slots.
    template <typename Table>
    void offer(Table& slots) {
        offer(&slots, sizeof slots);
    }

    // Noise that lasts as long as the module.
    const uint8_t* noise(size_t size) { return kept_.emplace_back(choose.noise(size)).data(); }
    const uint8_t* noiseOrNull(size_t size) { return choose.oneIn(8) ? nullptr : noise(size); }

    // The slots that all components have.
    static void init(InfoInstanceWord* instance, const char* model, const char* dataDirectory);
    static void end(InfoInstanceWord* instance);
    static uint32_t smallNumber(InfoInstanceWord* instance, const char* model, uint16_t pdl);
    static uint32_t subObject(InfoInstanceWord* instance, const char* model, uint16_t pdl, uint32_t number,
                              uint32_t* id, uint32_t* enabled, uint32_t* baseClass, uint32_t* threshold300,
                              uint32_t* threshold600, uint32_t* threshold1200, uint32_t* thresholdOther);

    Choices& choose;

private:
    void offer(void* slots, size_t size);

    std::deque<Bytes> kept_;
};

}  // namespace zoepcm::test

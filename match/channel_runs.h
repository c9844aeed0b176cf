// Moving one channel of a run of pixels between the caller's samples and the buffer's slots.
#pragma once

#include "base/bytes.h"
#include "match/coding.h"

namespace zoepcm::match {

// The distance from one pixel to the next on both sides. The caller's may be odd, even for 16-bit samples.
struct Steps {
    size_t sampleBytes;
    size_t slots;
};

template <typename Code, typename Sample>
void readChannel(const uint8_t* samples, typename Code::Slot* slots, size_t count, Steps steps) {
    for (size_t i = 0; i < count; ++i) {
        slots[i * steps.slots] = Code::encode(loadUnaligned<Sample>(samples + i * steps.sampleBytes));
    }
}

template <typename Code, typename Sample>
void writeChannel(const typename Code::Slot* slots, uint8_t* samples, size_t count, Steps steps) {
    for (size_t i = 0; i < count; ++i) {
        storeUnaligned(samples + i * steps.sampleBytes,
                       Code::template decode<Sample>(slots[i * steps.slots]));
    }
}

}  // namespace zoepcm::match

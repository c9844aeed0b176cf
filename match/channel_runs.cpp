// The exported one-channel packers, one for each sample size, coding and pixel width.
#include "match/channel_runs.h"

namespace zoepcm::match {
namespace {

// Counts come signed and unsigned; a negative one moves nothing.
template <typename Code, typename Sample, unsigned Slots>
void readRun(const void* samples, void* slots, int64_t count, uint32_t stride) {
    // The count is widened to 64 signed bits, so a large unsigned count stays positive and a
    // negative one stays negative. The test must come before readChannel, whose size_t count would
    // turn -1 into an enormous loop.
    if (count <= 0) return;
    // The caller's stride counts samples, while Steps wants bytes: a stride of 4 gives 8 bytes for
    // 16-bit samples and 4 for 8-bit ones. The slot step is the pixel width and needs no scaling,
    // because slots is a typed pointer.
    readChannel<Code, Sample>(static_cast<const uint8_t*>(samples), static_cast<typename Code::Slot*>(slots),
                              count, {stride * sizeof(Sample), Slots});
}

// Mirrors readRun with source and destination exchanged. The stride still belongs to the samples,
// which are now the side written to.
template <typename Code, typename Sample, unsigned Slots>
void writeRun(const void* slots, void* samples, int64_t count, uint32_t stride) {
    if (count <= 0) return;
    // Only every stride-th sample is written, and those between keep their values, so interleaved
    // channels can be filled one call at a time.
    writeChannel<Code, Sample>(static_cast<const typename Code::Slot*>(slots), static_cast<uint8_t*>(samples),
                               count, {stride * sizeof(Sample), Slots});
}

}  // namespace
}  // namespace zoepcm::match

using namespace zoepcm;
using namespace zoepcm::match;

// Both pointers must already stand at the wanted channel, as no channel offset is added. With a
// stride of 3, samples 0, 3 and 6 go to the same slot of three successive pixels.
void cp1Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride) {
    readRun<PlainCode, uint8_t, kNarrowSlots>(samples, slots, count, stride);
}
// The slot type comes from the coding, not from the sample size, so the slots buffer must match
// CompactCode::Slot.
void cpComp1Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride) {
    readRun<CompactCode, uint8_t, kNarrowSlots>(samples, slots, count, stride);
}
void cp1Bbuf2internalHQ(const void* samples, void* slots, uint32_t count, uint32_t stride) {
    readRun<HighCode, uint8_t, kNarrowSlots>(samples, slots, count, stride);
}
// The stride is in 16-bit samples, not bytes: 3 here moves 6 bytes from one pixel to the next.
void cp2Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride) {
    readRun<PlainCode, uint16_t, kNarrowSlots>(samples, slots, count, stride);
}
void cpComp2Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride) {
    readRun<CompactCode, uint16_t, kNarrowSlots>(samples, slots, count, stride);
}
void cp2Bbuf2internalHQ(const void* samples, void* slots, uint32_t count, uint32_t stride) {
    readRun<HighCode, uint16_t, kNarrowSlots>(samples, slots, count, stride);
}
// VerbatimCode is offered for 16-bit samples only; there is no 8-bit counterpart in either
// direction or pixel width.
void cpDirect2Bbuf2internal(const void* samples, void* slots, uint32_t count, uint32_t stride) {
    readRun<VerbatimCode, uint16_t, kNarrowSlots>(samples, slots, count, stride);
}

// The slots come first and the samples second, the reverse of the reading functions. Since both
// are void pointers, the compiler can't catch every swapped pair.
void cp1Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride) {
    writeRun<PlainCode, uint8_t, kNarrowSlots>(slots, samples, count, stride);
}
void cpComp1Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride) {
    writeRun<CompactCode, uint8_t, kNarrowSlots>(slots, samples, count, stride);
}
void cp1Binternal2bufHQ(const void* slots, void* samples, uint32_t count, uint32_t stride) {
    writeRun<HighCode, uint8_t, kNarrowSlots>(slots, samples, count, stride);
}
void cp2Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride) {
    writeRun<PlainCode, uint16_t, kNarrowSlots>(slots, samples, count, stride);
}
void cpComp2Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride) {
    writeRun<CompactCode, uint16_t, kNarrowSlots>(slots, samples, count, stride);
}
void cp2Binternal2bufHQ(const void* slots, void* samples, uint32_t count, uint32_t stride) {
    writeRun<HighCode, uint16_t, kNarrowSlots>(slots, samples, count, stride);
}
void cpDirect2Binternal2buf(const void* slots, void* samples, uint32_t count, uint32_t stride) {
    writeRun<VerbatimCode, uint16_t, kNarrowSlots>(slots, samples, count, stride);
}

// From here on pixels are kWideSlots apart and the count is signed; zero or less leaves the slots
// as they were. The stride is still unsigned, so a run can't be walked backwards.
void cp1Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride) {
    readRun<PlainCode, uint8_t, kWideSlots>(samples, slots, count, stride);
}
void cpComp1Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride) {
    readRun<CompactCode, uint8_t, kWideSlots>(samples, slots, count, stride);
}
void cp1Bbuf2internalHQ_ex(const void* samples, void* slots, int32_t count, uint32_t stride) {
    readRun<HighCode, uint8_t, kWideSlots>(samples, slots, count, stride);
}
void cp2Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride) {
    readRun<PlainCode, uint16_t, kWideSlots>(samples, slots, count, stride);
}
void cpComp2Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride) {
    readRun<CompactCode, uint16_t, kWideSlots>(samples, slots, count, stride);
}
void cp2Bbuf2internalHQ_ex(const void* samples, void* slots, int32_t count, uint32_t stride) {
    readRun<HighCode, uint16_t, kWideSlots>(samples, slots, count, stride);
}
void cpDirect2Bbuf2internal_ex(const void* samples, void* slots, int32_t count, uint32_t stride) {
    readRun<VerbatimCode, uint16_t, kWideSlots>(samples, slots, count, stride);
}

// The coding and sample size must fit how the slots were filled, as the void pointer carries no
// type to check against.
void cp1Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride) {
    writeRun<PlainCode, uint8_t, kWideSlots>(slots, samples, count, stride);
}
void cpComp1Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride) {
    writeRun<CompactCode, uint8_t, kWideSlots>(slots, samples, count, stride);
}
void cp1Binternal2bufHQ_ex(const void* slots, void* samples, int32_t count, uint32_t stride) {
    writeRun<HighCode, uint8_t, kWideSlots>(slots, samples, count, stride);
}
void cp2Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride) {
    writeRun<PlainCode, uint16_t, kWideSlots>(slots, samples, count, stride);
}
void cpComp2Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride) {
    writeRun<CompactCode, uint16_t, kWideSlots>(slots, samples, count, stride);
}
void cp2Binternal2bufHQ_ex(const void* slots, void* samples, int32_t count, uint32_t stride) {
    writeRun<HighCode, uint16_t, kWideSlots>(slots, samples, count, stride);
}
// Narrow and wide variants differ in slot step and count type alone, so a buffer of one width
// passed to the other would pick up slots of the wrong channels.
void cpDirect2Binternal2buf_ex(const void* slots, void* samples, int32_t count, uint32_t stride) {
    writeRun<VerbatimCode, uint16_t, kWideSlots>(slots, samples, count, stride);
}

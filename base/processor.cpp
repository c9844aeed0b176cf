/*
 * Answers from a cached check that the processor has AVX2 and that the system saves its registers.
 */
#include "base/processor.h"

#include <cpuid.h>
#include <immintrin.h>

#include <atomic>

namespace zoepcm {
namespace {

enum class Answer { NotAsked, No, Yes };

constinit std::atomic<Answer> avx2Answer = Answer::NotAsked;

__attribute__((target("xsave"))) bool systemSavesVectorRegisters() {
    constexpr unsigned kSseAndAvxState = 0x6;
    return (_xgetbv(0) & kSseAndAvxState) == kSseAndAvxState;
}

bool askForAvx2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The order matters: without OSXSAVE, `_xgetbv` raises an invalid-opcode fault, so that bit is
    // tested first.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !systemSavesVectorRegisters()) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
}

}  // namespace

bool hasAvx2() {
    Answer answer = avx2Answer.load(std::memory_order_relaxed);
    if (answer == Answer::NotAsked) {
        answer = askForAvx2() ? Answer::Yes : Answer::No;
        // Threads that race here store the same answer, so relaxed order is enough.
        avx2Answer.store(answer, std::memory_order_relaxed);
    }
    return answer == Answer::Yes;
}

}  // namespace zoepcm

// Whether the vector paths may run. The processor is asked on first use, because nothing may run at load.
#pragma once

namespace zoepcm {

bool hasAvx2();

}  // namespace zoepcm

// Marks a function that may use AVX2. Compiling whole files with -mavx2 instead would let the linker pick
// their copies of shared inline functions for the scalar paths too.
#define ZOEPCM_AVX2 __attribute__((target("avx2")))

// The same for a step of a vector loop. It is always inlined, so that its vectors stay in registers.
#define ZOEPCM_AVX2_INLINE ZOEPCM_AVX2 __attribute__((always_inline)) inline

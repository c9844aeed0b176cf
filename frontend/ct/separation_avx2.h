// The vector twins of readBatch and separateBatch. Each does the whole groups of eight among the first
// `count` pixels, and answers how many pixels that was.
#pragma once

#include "frontend/ct/separation.h"

namespace zoepcm::ct {

size_t readBatchAvx2(RgbLine line, size_t count, Batch& batch);
size_t separateBatchAvx2(const Separation& separation, size_t count, Batch& batch);

}  // namespace zoepcm::ct

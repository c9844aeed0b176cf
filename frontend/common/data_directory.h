// The process-wide data directory, gszDllDir, which info modules are told.
#pragma once

#include <zoepcm/lowlevel/frontend.h>

namespace zoepcm {

// Keeps as much as fits; null counts as empty. `directory` may be gszDllDir itself.
void setDataDirectory(const char* directory);

}  // namespace zoepcm

// The process-wide data directory.
#include "frontend/common/data_directory.h"

#include <cstring>

char gszDllDir[DATA_DIRECTORY_SIZE] = "/usr/local/share/zvdrcm";

namespace zoepcm {

void setDataDirectory(const char* directory) {
    if (!directory) directory = "";
    const size_t length = strnlen(directory, sizeof gszDllDir - 1);
    std::memmove(gszDllDir, directory, length);
    gszDllDir[length] = '\0';
}

}  // namespace zoepcm

// What is measured: a named piece of work on one line, and the most that it may cost.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "bench/lines.h"

namespace zoepcm::bench {

// Converts kWidth pixels into at most four bytes each.
using LineWork = std::function<void(const uint8_t* source, uint8_t* destination)>;

struct Work {
    std::string name;
    double target;  // in yardsticks; 0 for none
    std::function<LineWork()> start;
    uint32_t channels = 3;
    bool readsInks = false;
    uint32_t unitsPerCall = kWidth;  // what the time is divided by
};

std::vector<Work> engineWork();
std::vector<Work> frontEndWork();

// The heap that a whole job holds after so many lines, for the halftoning method that needs the most.
size_t jobMemory(uint32_t lines);

inline const std::string kProfiles = "/usr/share/color/icc/";

inline void require(bool success, const char* what) {
    if (!success) throw std::runtime_error(std::string(what) + " failed");
}

}  // namespace zoepcm::bench

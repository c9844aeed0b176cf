// The order in which a pixel map's chunks are converted. Each pass reads its whole chunk before it writes
// any of it, so a map whose sides share memory is sound as long as no pass writes over source pixels that a
// later pass reads. The order is chosen so that none does; where neither order can, the source pixels still
// unread at the first pass that would are copied, and the passes after it read them from the copy.
#pragma once

#include <optional>

#include "match/pixmap_packer.h"

namespace zoepcm::match {

// The first pixel of the pass that follows `done` converted ones; a backward pass still runs forward.
constexpr uint32_t firstOfPass(bool backwards, uint32_t done, uint32_t count, uint32_t pixelCount) {
    return backwards ? pixelCount - done - count : done;
}

struct PassOrder {
    bool backwards = false;
    // The pass, named by the pixels converted before it, after whose reading the copy is made, and the pixels
    // that the copy holds: all those that the passes after it read.
    std::optional<uint32_t> copyAfter;
    PixelRun copied{};
};

// Every pass in one order, and no copy.
inline PassOrder plainly(bool backwards) {
    return {.backwards = backwards, .copyAfter = std::nullopt, .copied = {}};
}

// For maps whose extents meet. `reverse` is the order of maps apart, which shared maps try first.
PassOrder passOrderOf(const PixmapPacker& source, const PixmapPacker& destination, uint32_t chunk,
                      bool reverse);

}  // namespace zoepcm::match

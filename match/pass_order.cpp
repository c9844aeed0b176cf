// Choosing the order of a map's passes from the bytes that each of them touches.
#include "match/pass_order.h"

#include <algorithm>

namespace zoepcm::match {
namespace {

struct Walk {
    uint32_t pixelCount;
    uint32_t chunk;
    bool backwards;

    // The pixels of the pass that follows `done` converted ones.
    PixelRun passAfter(uint32_t done) const {
        const uint32_t count = std::min(chunk, pixelCount - done);
        return {firstOfPass(backwards, done, count, pixelCount), count};
    }

    // The source pixels that are still to be read once the pass has read its own.
    PixelRun unreadAfter(PixelRun pass) const {
        const uint32_t end = pass.first + pass.count;
        return backwards ? PixelRun{0, pass.first} : PixelRun{end, pixelCount - end};
    }
};

// The first pass, by the pixels done before it, whose writes reach source bytes still to be read.
std::optional<uint32_t> firstOvertaking(const Walk& walk, const SampleLayout& source,
                                        const SampleLayout& destination) {
    for (uint32_t done = 0; done < walk.pixelCount;) {
        const PixelRun pass = walk.passAfter(done);
        const PixelRun unread = walk.unreadAfter(pass);
        if (unread.count == 0) break;
        if (destination.writesOver(pass, source, unread)) return done;
        done += pass.count;
    }
    return std::nullopt;
}

}  // namespace

PassOrder passOrderOf(const PixmapPacker& source, const PixmapPacker& destination, uint32_t chunk,
                      bool reverse) {
    const SampleLayout from = source.sampleLayout();
    const SampleLayout to = destination.sampleLayout();
    const uint32_t pixelCount = source.pixelCount();
    // A map converted onto itself writes each pixel's samples where it read them, so no pass writes over
    // pixels that another reads unless two of the map's pixels share a byte, which is told at once.
    if (from == to && !from.pixelsMayShareAByte(pixelCount, source.extent())) return plainly(reverse);
    const Walk preferred{pixelCount, chunk, reverse};
    const std::optional<uint32_t> overtaken = firstOvertaking(preferred, from, to);
    if (!overtaken) return plainly(reverse);
    const Walk other{pixelCount, chunk, !reverse};
    const std::optional<uint32_t> otherOvertaken = firstOvertaking(other, from, to);
    if (!otherOvertaken) return plainly(!reverse);

    // The order that keeps going the longer leaves the fewer pixels to copy.
    const Walk& chosen = *otherOvertaken > *overtaken ? other : preferred;
    const uint32_t done = std::max(*overtaken, *otherOvertaken);
    return {.backwards = chosen.backwards,
            .copyAfter = done,
            .copied = chosen.unreadAfter(chosen.passAfter(done))};
}

}  // namespace zoepcm::match

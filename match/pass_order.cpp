// Choosing the order of a map's passes from the bytes that each of them touches.
#include "match/pass_order.h"

#include <algorithm>

namespace zoepcm::match {
namespace {

struct Walk {
    const PixmapPacker& source;
    const PixmapPacker& destination;
    uint32_t chunk;
    bool backwards;

    uint32_t pixelCount() const { return source.pixelCount(); }

    uint32_t countOfPass(uint32_t done) const { return std::min(chunk, pixelCount() - done); }

    // The source pixels that are still to be read once the pass after `done` pixels has read its own.
    PixelRun unreadAfterPass(uint32_t done) const {
        const uint32_t count = countOfPass(done);
        const uint32_t first = firstOfPass(backwards, done, count, pixelCount());
        return backwards ? PixelRun{0, first} : PixelRun{first + count, pixelCount() - first - count};
    }

    // The first pass, by the pixels done before it, whose writes reach source bytes still to be read.
    std::optional<uint32_t> firstOvertaking() const {
        for (uint32_t done = 0; done < pixelCount(); done += countOfPass(done)) {
            const PixelRun unread = unreadAfterPass(done);
            if (unread.count == 0) break;
            const uint32_t count = countOfPass(done);
            const uint32_t first = firstOfPass(backwards, done, count, pixelCount());
            if (destination.footprint(first, count).meets(source.footprint(unread.first, unread.count)))
                return done;
        }
        return std::nullopt;
    }
};

PassOrder plainly(bool backwards) {
    return {.backwards = backwards, .copyAfter = std::nullopt, .copied = {}};
}

}  // namespace

PassOrder passOrderOf(const PixmapPacker& source, const PixmapPacker& destination, uint32_t chunk,
                      bool reverse) {
    // The exported packers walk only a line from its end, and maps apart keep their order.
    if (!source.extent().meets(destination.extent())) {
        return plainly(reverse && !source.walksRows());
    }

    const Walk preferred{source, destination, chunk, reverse};
    const std::optional<uint32_t> overtaken = preferred.firstOvertaking();
    if (!overtaken) return plainly(reverse);
    const Walk other{source, destination, chunk, !reverse};
    const std::optional<uint32_t> otherOvertaken = other.firstOvertaking();
    if (!otherOvertaken) return plainly(!reverse);

    // The order that keeps going the longer leaves the fewer pixels to copy.
    const Walk& chosen = *otherOvertaken > *overtaken ? other : preferred;
    const uint32_t done = std::max(*overtaken, *otherOvertaken);
    return {.backwards = chosen.backwards, .copyAfter = done, .copied = chosen.unreadAfterPass(done)};
}

}  // namespace zoepcm::match

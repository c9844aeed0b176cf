// Converting and checking pixel maps, with progress reports.
#include <zoepcm/match.h>

#include "match/chunk_converter.h"
#include "match/pass_order.h"
#include "match/pixmap_packer.h"

namespace zoepcm::match {
namespace {

struct Listener {
    ProgressCallback callback;
    UserWord user;
};

// Tells the listener what remains. The first report follows pass 513, the others every 512 passes.
class Progress {
public:
    Progress(Listener listener, uint32_t pixelCount, uint32_t chunk) : listener_(listener) {
        const uint32_t pixelsPerReport = kPassesPerReport * chunk;
        if (pixelCount > pixelsPerReport) {
            step_ = static_cast<uint32_t>(static_cast<double>(pixelsPerReport) / pixelCount * kEverything);
        }
    }

    // False when the listener cancels.
    bool passDone() {
        if (!listener_.callback || --passesToReport_ > 0) return true;
        passesToReport_ = kPassesPerReport;
        remaining_ -= step_;
        reported_ = true;
        return listener_.callback(remaining_, listener_.user) == 0;
    }

    void allDone() const {
        if (reported_) listener_.callback(0, listener_.user);
    }

private:
    static constexpr uint32_t kPassesPerReport = 512;
    static constexpr uint32_t kEverything = 100;

    Listener listener_;
    uint32_t passesToReport_ = kPassesPerReport + 1;
    uint32_t remaining_ = kEverything;
    uint32_t step_ = kEverything;
    bool reported_ = false;
};

// Calls pass(start, count) for each chunk, until one fails or the listener cancels.
template <typename Pass>
EngineError forEachChunk(uint32_t pixelCount, uint32_t chunk, Listener listener, Pass pass) {
    Progress progress(listener, pixelCount, chunk);
    for (uint32_t start = 0; start < pixelCount;) {
        const uint32_t count = std::min(chunk, pixelCount - start);
        TRY(pass(start, count));
        start += count;
        if (!progress.passDone()) return MOX_OK;
    }
    progress.allDone();
    return MOX_OK;
}

// Whether a map's samples lie exactly where a compact buffer that starts at `pixels` would have them.
bool isCompactBuffer(const PixmapExt& map, const uint8_t* pixels) {
    if (map.isRectangle || map.isPacked || map.pixelStride != kNarrowSlots || map.bits[0] != kNormalBits)
        return false;
    for (unsigned c = 0; c < map.channelCount; ++c) {
        if (map.channel[c] != pixels + firstSlot(map.channelCount) + c) return false;
    }
    return true;
}

// A folded transform's one kernel can work on the caller's own pixels. Kernels write whole pixels, so all
// four bytes must be destination channels.
bool canRunInPlace(const Xform& xform, const PixmapExt& source, const PixmapExt& destination) {
    const uint8_t* pixels = destination.channel[0];
    return isCompact(packFlagsOf(xform)) && xform.operCount == 1 &&
           destination.channelCount == kNarrowSlots && source.channelCount <= kNarrowSlots &&
           reinterpret_cast<uintptr_t>(pixels) % kNarrowSlots == 0 && isCompactBuffer(source, pixels) &&
           isCompactBuffer(destination, pixels);
}

EngineError checkFit(const Xform& xform, const PixmapExt& source, const PixmapExt& destination,
                     Purpose purpose) {
    if (source.version > MOX_PIXMAP_VERSION || destination.version > MOX_PIXMAP_VERSION)
        return MOX_ERR_PIXMAP;
    TRY(checkPurpose(xform, purpose));
    const bool fits = source.channelCount == xform.inChannels &&
                      destination.channelCount == xform.outChannels &&
                      source.pixelCount == destination.pixelCount;
    return fits ? MOX_OK : MOX_ERR_PIXMAP;
}

// Which shortcuts a kind of call may take. The extended calls use neither the cache nor the in-place path.
struct Shortcuts {
    bool cache;
    bool inPlace;
};

// The order of the passes. Maps apart keep the order that they have always had, in which the exported packers
// walk only a line from its end. Maps whose extents meet go in the order in which no pass writes over source
// samples that a later pass reads, or else from a copy of the source's unread pixels, made before anything is
// written.
PassOrder passOrderFor(const PixmapPacker& from, const PixmapPacker& to, uint32_t chunk, bool reverse,
                       bool isRectangle) {
    if (from.extent().meets(to.extent())) return passOrderOf(from, to, chunk, reverse);
    return plainly(reverse && !isRectangle);
}

EngineError convertPixels(EngineContext* context, const Xform& xform, const PixmapExt& source,
                          const PixmapExt& destination, Shortcuts shortcuts, Listener listener) {
    const uint32_t chunk = std::min(chunkOf(xform), source.pixelCount);
    const Route route = routeOf(xform, XFORM_K_PIXMAP, shortcuts.cache);
    // The buffers come first, so that a lack of memory is reported before anything the packers refuse.
    ChunkConverter converter(context, xform, route);
    TRY(converter.prepare(chunk));

    // A map that grows is best converted from its end, before it can overtake itself. Maps apart have always
    // taken that order for lines only; maps that share memory try it first.
    const bool reverse =
        source.pixelStride < destination.pixelStride && source.isRectangle == destination.isRectangle;
    const PackFlags flags = packFlagsOf(xform);
    // The packers are used where open() made them: a copy of each would cost a short map dearly.
    Result<PixmapPacker> reader =
        PixmapPacker::open(source, Side::Source, slotsFor(xform.inChannels), flags, false);
    if (!reader) return reader.error();
    Result<PixmapPacker> writer =
        PixmapPacker::open(destination, Side::Destination, slotsFor(xform.outChannels), flags, false);
    if (!writer) return writer.error();
    PixmapPacker &from = *reader, &to = *writer;

    if (shortcuts.inPlace && route == Route::Straight && canRunInPlace(xform, source, destination)) {
        return forEachChunk(source.pixelCount, chunk, listener, [&](size_t start, uint32_t count) {
            return runOperators(context, xform, destination.channel[0] + start * kNarrowSlots, count);
        });
    }

    from.allowWholePixels();
    to.allowWholePixels();
    const PassOrder order = passOrderFor(from, to, chunk, reverse, source.isRectangle != 0);
    Block<uint8_t> copy;
    if (order.copyAfter) {
        copy = allocateForOverwrite<uint8_t>(context, from.bytesOfCopy(order.copied.count));
        if (!copy) return MOX_ERR_NO_MEMORY;
    }
    const uint32_t pixelCount = source.pixelCount;
    uint32_t copiedFrom = 0;  // once the source is read from the copy, the pixel that begins it
    return forEachChunk(pixelCount, chunk, listener, [&](uint32_t done, uint32_t count) {
        const uint32_t first = firstOfPass(order.backwards, done, count, pixelCount);
        from.read(first - copiedFrom, count, converter.pixels());
        if (done == order.copyAfter) {
            from = from.copy(order.copied.first, order.copied.count, copy.data());
            copiedFrom = order.copied.first;
        }
        TRY(converter.convert(count));
        to.write(converter.pixels(), first, count);
        return MOX_OK;
    });
}

template <typename Map>
EngineError processPixmap(EngineContext* context, const Xform* xform, const Map* source,
                          const Map* destination, Listener listener, Purpose purpose) {
    if (!xform) return MOX_ERR_NO_XFORM;
    if (!context) return MOX_ERR_NO_CONTEXT;
    if (!source || !destination) return MOX_ERR_MISSING_ARGUMENT;
    TRY(checkChannels(*xform, std::size(source->channel)));

    const PixmapExt from = extended(*source);
    const PixmapExt to = extended(*destination);
    TRY(checkFit(*xform, from, to, purpose));
    if (from.pixelCount == 0) return MOX_OK;
    constexpr bool kPlain = std::is_same_v<Map, Pixmap>;
    return convertPixels(context, *xform, from, to, {.cache = kPlain, .inPlace = kPlain}, listener);
}

template <typename Map>
EngineError checkPixmap(EngineContext* context, const Xform* xform, const Map* source,
                        const GamutBitmap* result, Listener listener) {
    if (!xform) return MOX_ERR_NO_XFORM;
    if (!source || !result) return MOX_ERR_MISSING_ARGUMENT;
    if (result->width != source->pixelCount) return MOX_ERR_GAMUT_WIDTH;
    const Map destination{.version = MOX_PIXMAP_VERSION,
                          .channelCount = 1,
                          .channel = {result->data},
                          .pixelCount = result->width,
                          .bits = {kNormalBits},
                          .pixelStride = 1,
                          .isRectangle = result->isRectangle,
                          .rowBytes = result->rowBytes,
                          .top = result->top,
                          .left = result->left,
                          .bottom = result->bottom,
                          .right = result->right,
                          .isPacked = 0};
    return processPixmap(context, xform, source, &destination, listener, Purpose::Check);
}

}  // namespace
}  // namespace zoepcm::match

using namespace zoepcm::match;

EngineError MOX_MatchPixmap(EngineContext* context, Xform* xform, const Pixmap* source,
                            const Pixmap* destination, ProgressCallback progress, UserWord user) {
    return processPixmap(context, xform, source, destination, {progress, user}, Purpose::Match);
}

EngineError MOX_MatchPixmapExt(EngineContext* context, Xform* xform, const PixmapExt* source,
                               const PixmapExt* destination, ProgressCallback progress, UserWord user) {
    return processPixmap(context, xform, source, destination, {progress, user}, Purpose::Match);
}

EngineError MOX_CheckPixmap(EngineContext* context, Xform* xform, const Pixmap* source,
                            const GamutBitmap* result, ProgressCallback progress, UserWord user) {
    return checkPixmap(context, xform, source, result, {progress, user});
}

EngineError MOX_CheckPixmapExt(EngineContext* context, Xform* xform, const PixmapExt* source,
                               const GamutBitmap* result, ProgressCallback progress, UserWord user) {
    return checkPixmap(context, xform, source, result, {progress, user});
}

EngineError MOXMatchPixmap(Xform* xform, const Pixmap* source, const Pixmap* destination,
                           ProgressCallback progress, UserWord user) {
    return MOX_MatchPixmap(mox_GlobalContext, xform, source, destination, progress, user);
}

EngineError MOXMatchPixmapExt(Xform* xform, const PixmapExt* source, const PixmapExt* destination,
                              ProgressCallback progress, UserWord user) {
    return MOX_MatchPixmapExt(mox_GlobalContext, xform, source, destination, progress, user);
}

EngineError MOXCheckPixmap(Xform* xform, const Pixmap* source, const GamutBitmap* result,
                           ProgressCallback progress, UserWord user) {
    return MOX_CheckPixmap(mox_GlobalContext, xform, source, result, progress, user);
}

EngineError MOXCheckPixmapExt(Xform* xform, const PixmapExt* source, const GamutBitmap* result,
                              ProgressCallback progress, UserWord user) {
    return MOX_CheckPixmapExt(mox_GlobalContext, xform, source, result, progress, user);
}

// Checking a pixel map's record, and walking its lines and rectangles.
#include "match/pixmap_packer.h"

#include <cstring>

#include "base/abi.h"
#include "match/channel_runs.h"

static_assert(sizeof(Pixmap) == zoepcm::perTarget(60, 80));
static_assert(sizeof(PixmapExt) == zoepcm::perTarget(96, 144));
static_assert(sizeof(GamutBitmap) == zoepcm::perTarget(36, 48));

namespace zoepcm::match {
namespace {

// The byte `offset` on from `address`, wrapping at the width of a pointer as the offset does. A channel's
// address may lie past either end of the address space where it makes up for a large `top`.
template <typename Byte>
Byte* wrappedAt(Byte* address, size_t offset) {
    return reinterpret_cast<Byte*>(reinterpret_cast<uintptr_t>(address) + offset);
}

// Samples of `Unit` bytes, `stride` bytes apart, into samples `toStride` bytes apart.
template <size_t Unit>
void copySamples(const uint8_t* from, size_t stride, uint8_t* to, size_t toStride, size_t count) {
    if (stride == Unit && toStride == Unit) return static_cast<void>(std::memcpy(to, from, count * Unit));
    for (size_t i = 0; i < count; ++i) std::memcpy(to + i * toStride, from + i * stride, Unit);
}

// The bytes from the first to the last that a map's samples take, given those of its first pixel. Each row
// lies the row bytes on from the one before, so the first and the last row bound the others; but the last may
// be short, and the whole row before it may then reach further. Where pointers have 32 bits, a map that
// reaches past either end of the address space wraps into the other, and may meet anything.
Span extentOf(const PixmapExt& map, Span firstPixel) {
    const int64_t stride = map.pixelStride;
    const uint32_t lastPixel = map.pixelCount - 1;
    int64_t below = 0, above = lastPixel * stride;
    if (map.isRectangle) {
        const uint32_t width = map.right - map.left;
        const uint32_t lastRow = lastPixel / width, lastColumn = lastPixel - lastRow * width;
        const int64_t rowBytes = static_cast<int32_t>(map.rowBytes);
        const int64_t last = lastRow * rowBytes;
        below = std::min<int64_t>(last, 0);
        above = last + lastColumn * stride;
        if (lastRow > 0)
            above = std::max(above, std::max<int64_t>(last - rowBytes, 0) + (width - 1) * stride);
    }
    Span span{};
    if (__builtin_add_overflow(firstPixel.first, below, &span.first) ||
        __builtin_add_overflow(firstPixel.last, above, &span.last))
        return Span::everywhere();
    constexpr bool kAddressesWrap = sizeof(uintptr_t) < sizeof(int64_t);
    if (kAddressesWrap && (span.first < 0 || span.last > static_cast<int64_t>(UINTPTR_MAX)))
        return Span::everywhere();
    return span;
}

}  // namespace

PixmapExt extended(const Pixmap& map) {
    PixmapExt wide{.version = map.version,
                   .channelCount = map.channelCount,
                   .channel = {},
                   .pixelCount = map.pixelCount,
                   .bits = {},
                   .pixelStride = map.pixelStride,
                   .isRectangle = map.isRectangle,
                   .rowBytes = map.rowBytes,
                   .top = map.top,
                   .left = map.left,
                   .bottom = map.bottom,
                   .right = map.right,
                   .isPacked = map.isPacked};
    std::ranges::copy(map.channel, wide.channel);
    std::ranges::copy(map.bits, wide.bits);
    return wide;
}

Result<PixmapPacker> PixmapPacker::open(const PixmapExt& map, Side side, unsigned slots, PackFlags flags,
                                        bool reverse) {
    // Made where it is returned, and returned from one place, so that the record is copied once.
    Result<PixmapPacker> packer(std::in_place, Opening{}, map, slots, reverse);
    EngineError failure =
        map.isPacked ? packer->choosePackedCoding(side, flags) : packer->chooseCoding(side, flags);
    if (failure == MOX_OK) failure = packer->checkAddressing();
    if (failure != MOX_OK) packer = failure;
    return packer;
}

EngineError PixmapPacker::chooseCoding(Side side, PackFlags flags) {
    if (map_.channelCount == 0 || map_.channelCount > format_.slots) return MOX_ERR_PIXMAP;
    const uint16_t bits = map_.bits[0];
    if (bits == 0 || bits > kBitsOf<uint16_t>) return MOX_ERR_PIXMAP;
    if (std::count(map_.bits, map_.bits + map_.channelCount, bits) != map_.channelCount) {
        return MOX_ERR_NOT_SUPPORTED;
    }

    wordSamples_ = bits > kBitsOf<uint8_t>;
    if (flags & PACK_DIRECT) {
        // The samples are the codes of a grid's nodes, which always lie in a line.
        const Coding byteCoding = isCompact(flags) ? Coding::Compact : Coding::Plain;
        format_.coding = wordSamples_ ? Coding::Verbatim : byteCoding;
        map_.isRectangle = 0;
    } else {
        format_.coding = codingOf(flags, side);
    }
    return MOX_OK;
}

EngineError PixmapPacker::choosePackedCoding(Side side, PackFlags flags) {
    packed_ = packedLayoutOf(map_);
    wordSamples_ = (flags & kHighCodesAnywhere) != 0;
    format_.coding = codingOf(flags, side);
    return packed_ ? MOX_OK : MOX_ERR_CONFIGURATION;
}

EngineError PixmapPacker::checkAddressing() {
    if (map_.isRectangle && map_.right <= map_.left) return MOX_ERR_PIXMAP;
    // The first pixel's samples lie the first row's offset on from the channels' addresses; that offset may
    // carry some of them past an end of the address space and not the others.
    const size_t firstRow = firstRowOffset();
    uintptr_t lowest = UINTPTR_MAX, highest = 0;
    for (unsigned c = 0; c < addresses(); ++c) {
        if (!map_.channel[c]) return MOX_ERR_MISSING_ARGUMENT;
        const uintptr_t first = reinterpret_cast<uintptr_t>(map_.channel[c]) + firstRow;
        lowest = std::min(lowest, first);
        highest = std::max(highest, first);
    }
    extent_ = extentOf(map_, {static_cast<int64_t>(lowest), static_cast<int64_t>(highest + unitBytes() - 1)});
    return MOX_OK;
}

void PixmapPacker::allowWholePixels() {
    if (!packed_ && !wordSamples_ && format_.slots == kNarrowSlots) {
        interleaved_ = interleavedLineOf(map_, format_.coding);
    }
}

size_t PixmapPacker::unitBytes() const {
    if (packed_) return map_.pixelStride;
    return wordSamples_ ? sizeof(uint16_t) : sizeof(uint8_t);
}

size_t PixmapPacker::offsetOf(size_t row, size_t column) const {
    const auto rowBytes = static_cast<size_t>(static_cast<int32_t>(map_.rowBytes));
    return row * rowBytes + (map_.left + column) * map_.pixelStride;
}

template <typename Visit>
void PixmapPacker::forEachRun(uint32_t first, uint32_t count, Visit visit) const {
    if (!map_.isRectangle) return visit(first * size_t{map_.pixelStride}, 0, count);

    const uint32_t width = map_.right - map_.left;
    size_t row = size_t{map_.top} + first / width;
    size_t column = first % width;
    for (size_t done = 0; done < count; ++row, column = 0) {
        const size_t length = std::min(width - column, count - done);
        visit(offsetOf(row, column), done, length);
        done += length;
    }
}

template <typename Action>
uint32_t PixmapPacker::forEachSegment(uint32_t start, uint32_t count, Action action) const {
    if (start >= map_.pixelCount) return 0;
    count = std::min(count, map_.pixelCount - start);
    // Only a line can be walked from its end by the exported packers.
    const uint32_t first = reverse_ && !map_.isRectangle ? map_.pixelCount - start - count : start;
    forEachRun(first, count, [&](size_t offset, size_t firstPixel, size_t length) {
        const Segment segment{offset, firstPixel, length};
        withCode(format_.coding, [&](auto code) {
            wordSamples_ ? action(segment, code, uint16_t{}) : action(segment, code, uint8_t{});
        });
    });
    return count;
}

size_t PixmapPacker::firstRowOffset() const {
    return map_.isRectangle ? offsetOf(map_.top, 0) : 0;
}

SampleLayout PixmapPacker::sampleLayout() const {
    const bool rectangle = map_.isRectangle != 0;
    const SampleLayout::Geometry geometry{.stride = map_.pixelStride,
                                          .rowBytes = rectangle ? static_cast<int32_t>(map_.rowBytes) : 0,
                                          .width = rectangle ? map_.right - map_.left : map_.pixelCount,
                                          .isRectangle = rectangle};
    const size_t firstRow = firstRowOffset();
    std::array<SampleLayout::Block, MOX_MAX_CHANNELS> samples{};
    for (unsigned c = 0; c < addresses(); ++c) {
        samples[c] = {reinterpret_cast<uintptr_t>(wrappedAt(map_.channel[c], firstRow)),
                      static_cast<uint32_t>(unitBytes())};
    }
    return SampleLayout(geometry, samples.data(), addresses());
}

uint64_t PixmapPacker::bytesOfCopy(uint32_t count) const {
    return uint64_t{count} * addresses() * unitBytes();
}

PixmapPacker PixmapPacker::copy(uint32_t first, uint32_t count, uint8_t* memory) const {
    const size_t unit = unitBytes();
    const size_t pixelBytes = addresses() * unit;
    // Channels that lie side by side in pixels that follow one another stay so in the copy, and move a row at
    // a time. Interleaved channels are put side by side in pixels of their own, and other channels get a
    // plane each, so that the copy is read as fast as the map.
    const auto addressOf = [&](unsigned c) { return reinterpret_cast<uintptr_t>(map_.channel[c]); };
    bool together = map_.pixelStride == pixelBytes;
    for (unsigned c = 1; c < addresses(); ++c) together = together && addressOf(c) == addressOf(0) + c * unit;
    const bool planes = !together && !interleaved_;
    const size_t sampleBytes = planes ? unit : pixelBytes;  // from one pixel's sample to the next one's
    const size_t channelBytes = planes ? count * unit : unit;
    forEachRun(first, count, [&](size_t offset, size_t firstPixel, size_t length) {
        if (together) {
            std::memcpy(memory + firstPixel * pixelBytes, wrappedAt(map_.channel[0], offset),
                        length * pixelBytes);
            return;
        }
        for (unsigned c = 0; c < addresses(); ++c) {
            const uint8_t* from = wrappedAt(map_.channel[c], offset);
            uint8_t* to = memory + c * channelBytes + firstPixel * sampleBytes;
            // A packed map's one unit is its whole pixel, so it moves a row at a time above.
            if (unit == 1) {
                copySamples<1>(from, map_.pixelStride, to, sampleBytes, length);
            } else {
                copySamples<2>(from, map_.pixelStride, to, sampleBytes, length);
            }
        }
    });

    PixmapPacker copied = *this;
    copied.reverse_ = false;
    copied.map_.isRectangle = 0;
    copied.map_.pixelCount = count;
    copied.map_.pixelStride = static_cast<uint16_t>(sampleBytes);
    for (unsigned c = 0; c < addresses(); ++c) copied.map_.channel[c] = memory + c * channelBytes;
    copied.interleaved_ = std::nullopt;
    if (interleaved_) copied.interleaved_ = interleavedLineOf(copied.map_, format_.coding);
    const auto copyStart = static_cast<int64_t>(reinterpret_cast<uintptr_t>(memory));
    copied.extent_ = {copyStart, copyStart + static_cast<int64_t>(bytesOfCopy(count)) - 1};
    return copied;
}

template <typename Code, typename Sample>
void PixmapPacker::readSegment(const Segment& segment, void* pixels) const {
    auto* slots = static_cast<typename Code::Slot*>(pixels) + segment.firstPixel * format_.slots;
    if (interleaved_) {
        return interleaved_->read(interleaved_->order, wrappedAt(interleaved_->start, segment.offset), slots,
                                  segment.count);
    }

    slots += firstSlot(map_.channelCount);
    if (packed_) {
        const uint8_t* words = wrappedAt(map_.channel[0], segment.offset);
        for (size_t i = 0; i < segment.count; ++i) {
            std::ranges::transform(unpack<Sample>(*packed_, words + i * map_.pixelStride),
                                   slots + i * format_.slots, Code::template encode<Sample>);
        }
        return;
    }
    for (unsigned c = 0; c < map_.channelCount; ++c) {
        readChannel<Code, Sample>(wrappedAt(map_.channel[c], segment.offset), slots + c, segment.count,
                                  {map_.pixelStride, format_.slots});
    }
}

template <typename Code, typename Sample>
void PixmapPacker::writeSegment(const Segment& segment, const void* pixels) const {
    const auto* slots = static_cast<const typename Code::Slot*>(pixels) + segment.firstPixel * format_.slots;
    if (interleaved_) {
        return interleaved_->write(interleaved_->order, slots, wrappedAt(interleaved_->start, segment.offset),
                                   segment.count);
    }

    slots += firstSlot(map_.channelCount);
    if (packed_) {
        uint8_t* words = wrappedAt(map_.channel[0], segment.offset);
        for (size_t i = 0; i < segment.count; ++i) {
            Rgb<Sample> samples;
            std::ranges::transform(std::span(slots + i * format_.slots, kPackedChannels), samples.begin(),
                                   Code::template decode<Sample>);
            pack(*packed_, samples, words + i * map_.pixelStride);
        }
        return;
    }
    for (unsigned c = 0; c < map_.channelCount; ++c) {
        writeChannel<Code, Sample>(slots + c, wrappedAt(map_.channel[c], segment.offset), segment.count,
                                   {map_.pixelStride, format_.slots});
    }
}

uint32_t PixmapPacker::read(uint32_t start, uint32_t count, void* pixels) const {
    return forEachSegment(start, count,
                          [&]<typename Code, typename Sample>(const Segment& segment, Code, Sample) {
                              readSegment<Code, Sample>(segment, pixels);
                          });
}

uint32_t PixmapPacker::write(const void* pixels, uint32_t start, uint32_t count) const {
    return forEachSegment(start, count,
                          [&]<typename Code, typename Sample>(const Segment& segment, Code, Sample) {
                              writeSegment<Code, Sample>(segment, pixels);
                          });
}

}  // namespace zoepcm::match

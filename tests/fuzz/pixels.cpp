/*
 * Converts noise through a given transform, as an array of colours or as pixel maps, and records
 * both the engine's answers and what the buffers hold afterwards. The transform is first asked for
 * its kind and channel counts, which decide between matching and checking and between the plain
 * and the extended records. For pixel maps, a Canvas builds the records of one call and owns the
 * memory behind them, so it must outlive the call and is observed after it. Draws come from one
 * stream, so their order is part of how an input is read.
 */
#include "tests/fuzz/pixels.h"

#include <array>
#include <deque>

#include "tests/fuzz/target.h"

namespace zoepcm::test {
namespace {

XformInfo infoOf(EngineContext* context, const Xform* xform) {
    XformInfo info{};
    // If the engine refuses, the expectation fails and the zeroed record is returned.
    EXPECT_EQ(MOX_GetXformInfo(context, xform, &info), MOX_OK);
    return info;
}

// A few pixels, or about as many as end one of the chunks in which they are converted.
uint32_t chooseCount(Choices& choose) {
    // The rotation keeps the range 0 to 79: a draw of 0 gives 30 pixels, and a draw of 50 gives
    // none.
    if (!choose.oneIn(4)) return (choose.below(80) + 30) % 80;
    const uint32_t chunks = choose.among({256, 408, 1024, 2048});
    // The sum wraps as unsigned, so an offset of -2 on 256 gives 254. The largest count is 2048 +
    // 9 = 2057.
    return chunks + choose.between(-2, 9);
}

template <typename AnyColor>
void convertColors(Choices& choose, EngineContext* context, Xform* xform, bool isMatch, auto match,
                   auto check) {
    const uint32_t count = chooseCount(choose);
    Bytes source = choose.noise(count * sizeof(AnyColor));
    // A match answers a colour for each colour, a check one byte for each.
    Bytes result(isMatch ? source.size() : count);
    const auto colors = [](Bytes& bytes) { return reinterpret_cast<AnyColor*>(bytes.data()); };
    observe(isMatch ? match(context, xform, colors(source), colors(result), count)
                    : check(context, xform, colors(source), result.data(), count));
    observe(result);
}

// Owns the buffers that the records of one call point into.
class Canvas {
public:
    Canvas(Choices& choose, uint32_t count) : choose_(choose), count_(count) {}

    template <typename Map>
    Map pixmap(uint16_t channels) {
        Map map{};
        // The three header fields are each off in about one map of 64. The pixel count is only
        // ever lowered, so the buffers, which are sized for count_ pixels, still cover it.
        map.version = choose_.oneIn(64) ? choose_.byte() : MOX_PIXMAP_VERSION;
        map.channelCount = choose_.oneIn(64) ? choose_.below(12) : channels;
        map.pixelCount = choose_.oneIn(64) ? choose_.below(count_ + 1) : count_;
        // The packed layout has three fields per pixel, so it is drawn often for three channels
        // and seldom for others. Either layout comes after the header, since layOutSamples reads
        // the channel count.
        if (choose_.oneIn(channels == 3 ? 6 : 64)) {
            layOutPacked(map);
        } else {
            layOutSamples(map);
        }
        return map;
    }

    GamutBitmap gamutBitmap() {
        GamutBitmap bitmap{};
        bitmap.width = choose_.oneIn(64) ? choose_.below(count_ + 1) : count_;
        // The stride is 1 because the bitmap has one byte per pixel; allocate must be given the
        // same stride.
        chooseRectangle(bitmap, 1);
        bitmap.data = allocate(bitmap, 1, 1);
        return bitmap;
    }

    void observeBuffers() const {
        for (const Bytes& buffer : buffers_) observe(buffer);
    }

private:
    void layOutPacked(auto& map) {
        using Bits = std::array<uint16_t, 3>;
        const Bits bits = choose_.among({Bits{5, 5, 5}, Bits{5, 6, 5}, Bits{10, 10, 10}, Bits{8, 8, 8}});
        // Three fields of 5 or 6 bits fit in two bytes, while those of 8 or 10 need four. The
        // first field alone tells the cases apart.
        const uint16_t wordSize = bits[0] > 5 ? 4 : 2;
        std::ranges::copy(bits, map.bits);
        map.isPacked = 1;
        map.pixelStride = choose_.oneIn(16) ? choose_.below(8) : wordSize;
        chooseRectangle(map, map.pixelStride);
        // The channels share one word, so allocate runs once and each pointer gets its address.
        std::ranges::fill(map.channel, allocate(map, map.pixelStride, wordSize));
    }

    void layOutSamples(auto& map) {
        // The drawn channel count may exceed the array in the record, so the loops below keep to
        // the smaller number.
        const size_t channels = std::min<size_t>(map.channelCount, std::size(map.channel));
        std::ranges::fill(map.bits, choose_.oneIn(8) ? choose_.below(18) : choose_.among({8, 8, 16}));
        const size_t sampleSize = map.bits[0] > 8 ? 2 : 1;
        // This comes after sampleSize is taken, so the buffers keep the size that the first
        // channel asks for.
        if (choose_.oneIn(64)) map.bits[1] = choose_.byte();

        const bool planar = choose_.oneIn(5);
        const size_t pixelSize = planar ? sampleSize : channels * sampleSize;
        // Three interleaved channels of 16 bits make a pixel of 6 bytes and a usual stride of 6 to
        // 8. The rare stride of 0 to 39 may make pixels overlap or lie apart.
        map.pixelStride = choose_.oneIn(16) ? choose_.below(40) : pixelSize + choose_.among({0, 0, 0, 1, 2});
        chooseRectangle(map, map.pixelStride);
        for (size_t i = 0; i < channels; ++i) {
            // Planes get a buffer each. Interleaved channels share the first one, which must exist
            // before the others are derived: the third 16-bit channel starts 4 bytes in.
            map.channel[i] = planar || i == 0 ? allocate(map, map.pixelStride, pixelSize)
                                              : map.channel[0] + i * sampleSize;
        }
        if (choose_.oneIn(3)) std::reverse(map.channel, map.channel + channels);
        if (choose_.oneIn(8) && channels > 1) std::swap(map.channel[0], map.channel[1]);
    }

    void chooseRectangle(auto& record, uint32_t stride) {
        record.isRectangle = choose_.oneIn(3);
        // The other fields are then left at the zeros the record was made with, which allocate
        // relies on.
        if (!record.isRectangle) return;
        record.top = choose_.below(3);
        record.left = choose_.below(3);
        const uint32_t width = choose_.below(70);
        record.right = choose_.oneIn(32) ? choose_.extremeWord() : record.left + width;
        record.bottom = choose_.mostlyBelow(8);
        // Rows are sized by the drawn width, even where right is an extreme word. With left 2,
        // width 10 and stride 3 a row has 36 to 39 bytes. A negative value makes the rows run
        // upwards in memory.
        record.rowBytes = (record.left + width) * stride + choose_.below(4);
        if (choose_.oneIn(4)) record.rowBytes = -record.rowBytes;
    }

    // Makes a buffer from the lowest byte of the pixels to the highest, and answers the address of row 0,
    // column 0, which may lie outside it.
    uint8_t* allocate(const auto& record, int64_t stride, int64_t pixelSize) {
        const bool hasRows = record.isRectangle && record.right > record.left;
        // Without a usable rectangle the pixels form one row: dividing by UINT32_MAX gives row 0
        // for each of them.
        const uint32_t width = hasRows ? record.right - record.left : UINT32_MAX;
        const auto offsetOf = [&](uint32_t pixel) {
            return int64_t{record.top + pixel / width} * static_cast<int32_t>(record.rowBytes) +
                   (record.left + pixel % width) * stride;
        };
        // With rows of -30 bytes, 10 pixels wide, stride and pixel size 3 and 20 pixels, the
        // offsets run from -30 to 27. The buffer then has 57 + 3 = 60 bytes, and row 0 starts at
        // byte 30. For a count of 0 the loop does not run, and one pixel's room remains.
        int64_t lowest = offsetOf(0), highest = lowest;
        for (uint32_t pixel = 1; pixel < count_; ++pixel) {
            lowest = std::min(lowest, offsetOf(pixel));
            highest = std::max(highest, offsetOf(pixel));
        }
        Bytes& buffer = buffers_.emplace_back(choose_.noise(highest - lowest + pixelSize));
        // Done on integers, since pointer arithmetic outside a buffer is undefined. The unsigned
        // wrap gives the right address for a negative lowest too.
        return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(buffer.data()) -
                                          static_cast<uintptr_t>(lowest));
    }

    Choices& choose_;
    uint32_t count_;
    // A deque leaves its elements in place as it grows, so earlier buffers and the pointers into
    // them stay valid.
    std::deque<Bytes> buffers_;
};

template <typename Map>
void convertPixmap(Choices& choose, EngineContext* context, Xform* xform, const XformInfo& info, auto match,
                   auto check) {
    Canvas canvas(choose, chooseCount(choose));
    const Map source = canvas.pixmap<Map>(info.inChannels);
    if (info.isMatch) {
        // In place means a copy of the source record, whose pointers lead to the same buffers.
        // That needs equal channel counts, as one layout must describe both sides.
        const bool inPlace = info.inChannels == info.outChannels && choose.oneIn(4);
        const Map destination = inPlace ? source : canvas.pixmap<Map>(info.outChannels);
        observe(match(context, xform, &source, &destination, nullptr, 0));
    } else {
        const GamutBitmap result = canvas.gamutBitmap();
        observe(check(context, xform, &source, &result, nullptr, 0));
    }
    // Source buffers are observed as well, so a write into them shows.
    canvas.observeBuffers();
}

bool chooseExtended(Choices& choose, const XformInfo& info) {
    // A transform with more channels than the plain record holds nearly always gets the extended
    // one; one time in 32 it meets the plain record regardless.
    const bool isWide = std::max(info.inChannels, info.outChannels) > MOX_PIXMAP_CHANNELS;
    return isWide ? !choose.oneIn(32) : choose.oneIn(4);
}

}  // namespace

XformFlags chooseFlags(Choices& choose) {
    XformFlags flags =
        choose.among({0U, 0U, XFORM_HQ, XFORM_HQ, XFORM_FLOAT, XFORM_FLOAT, XFORM_COMPOSE, XFORM_DRAFT});
    if (choose.oneIn(3)) flags |= XFORM_FORCE_CAT;
    if (choose.oneIn(4)) flags |= XFORM_K_COLORS | XFORM_K_PIXMAP;
    // One draw in eight replaces the flags altogether with arbitrary bits, after the draws above
    // have been used up.
    return choose.oneIn(8) ? choose.halfWord() : flags;
}

void runColors(Choices& choose, EngineContext* context, Xform* xform) {
    const XformInfo info = infoOf(context, xform);
    if (chooseExtended(choose, info)) {
        convertColors<ExColor>(choose, context, xform, info.isMatch, MOX_MatchColorsExt, MOX_CheckColorsExt);
    } else {
        convertColors<Color>(choose, context, xform, info.isMatch, MOX_MatchColors, MOX_CheckColors);
    }
}

void runPixmap(Choices& choose, EngineContext* context, Xform* xform) {
    const XformInfo info = infoOf(context, xform);
    if (chooseExtended(choose, info)) {
        convertPixmap<PixmapExt>(choose, context, xform, info, MOX_MatchPixmapExt, MOX_CheckPixmapExt);
    } else {
        convertPixmap<Pixmap>(choose, context, xform, info, MOX_MatchPixmap, MOX_CheckPixmap);
    }
}

}  // namespace zoepcm::test

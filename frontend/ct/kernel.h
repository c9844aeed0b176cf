// What the kernels of all table types share: the caches, and the loop over a line. A kernel is a separation
// method and a `Finish`, which holds the curves of an object class. A Finish is made from a Selection, and
// called with a colour word and its levels to give an ink word or, in high precision, Inks of 16 bits.
#pragma once

#include <zoepcm/lowlevel/ct_context.h>

#include "base/bytes.h"
#include "frontend/common/runs.h"
#include "frontend/ct/separation.h"

namespace zoepcm::ct {

// The part of a context that one kernel call is about.
struct Selection {
    CtContext& context;
    uint32_t objectClass;
    uint32_t set;

    size_t setIndex() const { return set == CT_SET_NORMAL ? CT_SET_NORMAL : CT_SET_KEEP_GRAY; }
};

// The tables, the cache and the output pixels of 8-bit conversion.
class NormalPrecision {
public:
    using Pixel = uint32_t;

    static const void* table(Selection at) {
        return at.context.conversions[at.objectClass].tables[at.setIndex()];
    }
    static Pixel pixelOf(uint32_t inkWord) { return byteSwapped(inkWord); }

    explicit NormalPrecision(Selection at)
        : entries_(at.context.conversions[at.objectClass].caches[at.setIndex()].entries) {}

    bool holds(uint32_t index, uint32_t color) const { return entries_[index].key == color; }
    uint32_t recall(uint32_t index) const { return loadUnaligned<uint32_t>(entries_[index].value); }

    void remember(uint32_t index, uint32_t color, uint32_t inkWord) const {
        // Key and value in one store.
        storeUnaligned(&entries_[index], color | uint64_t{inkWord} << 32);
    }

private:
    ColorCacheEntry* entries_;
};

// The same for high precision, where the cache may be missing.
class HighPrecision {
public:
    using Pixel = uint64_t;

    static const void* table(Selection at) {
        return at.context.hqConversions[at.objectClass].tables[at.setIndex()];
    }

    static Pixel pixelOf(Inks inks) {
        return Pixel{inks.k} | Pixel{inks.y} << 16 | Pixel{inks.m} << 32 | Pixel{inks.c} << 48;
    }

    explicit HighPrecision(Selection at)
        : entries_(at.context.hqConversions[at.objectClass].caches[at.setIndex()]) {}

    bool holds(uint32_t index, uint32_t color) const { return entries_ && entries_[index].key == color; }

    Inks recall(uint32_t index) const {
        const CtHqCacheEntry& entry = entries_[index];
        return {entry.y, entry.m, entry.c, entry.k};
    }

    void remember(uint32_t index, uint32_t color, Inks inks) const {
        if (entries_) entries_[index] = {color, inks.c, inks.m, inks.y, inks.k};
    }

private:
    CtHqCacheEntry* entries_;
};

// The base of every Finish, with the answers that most of them give.
template <typename PrecisionType>
struct FinishIn {
    using Precision = PrecisionType;
    static const void* table(Selection at) { return Precision::table(at); }
    static Levels limits() { return kFullInk; }
};

// The cache is more than a speed-up: it starts with an answer of its own for white, and modules can write to
// it. So every pixel goes through it, in order, even when its levels have been worked out already.
template <Method kMethod, typename Finish>
class Kernel {
    using Precision = typename Finish::Precision;
    using Pixel = typename Precision::Pixel;

public:
    Kernel(CtContext* context, uint32_t set, uint32_t objectClass)
        : Kernel(withTable({*context, objectClass, set})) {}

    // One colour, without a context.
    static auto core(const void* table, const Finish& finish, Rgb color) {
        return finish(colorWordOf(color), separate({kMethod, table, finish.limits()}, color));
    }

    auto convertColor(uint32_t color) const {
        const uint32_t index = cacheIndexOf(rgbOf(color));
        if (cache_.holds(index, color)) return cache_.recall(index);
        const auto inks = core(table_, finish_, rgbOf(color));
        cache_.remember(index, color, inks);
        return inks;
    }

    void convertLine(const uint8_t* source, void* destination, int32_t count, uint32_t format) const {
        for (size_t start = 0; start < pixelCount(count); start += kBatchSize) {
            const size_t size = std::min(kBatchSize, pixelCount(count) - start);
            const RgbLine pixels = RgbLine(source, format).from(start);
            uint8_t* output = static_cast<uint8_t*>(destination) + start * sizeof(Pixel);
            if (size == kBatchSize && isRun(pixels.data(), pixels.pixelSize(), size)) {
                convertRun(pixels[0], output);
            } else {
                convertBatch(pixels, size, output);
            }
        }
    }

private:
    explicit Kernel(Selection at) : table_(Finish::table(at)), finish_(at), cache_(at) {}

    // A set without a table converts as the normal one.
    static Selection withTable(Selection at) {
        if (kMethod != Method::SimpleRule && !Precision::table(at)) at.set = CT_SET_NORMAL;
        return at;
    }

    void convertRun(Rgb color, uint8_t* output) const {
        const Pixel pixel = Precision::pixelOf(convertColor(colorWordOf(color)));
        for (size_t i = 0; i < kBatchSize; ++i) storeUnaligned(output + i * sizeof pixel, pixel);
    }

    [[gnu::flatten]] void convertBatch(RgbLine pixels, size_t size, uint8_t* output) const {
        // Local copies, which the compiler knows that writing the output cannot change.
        const Finish finish = finish_;
        const Precision cache = cache_;
        Batch batch;
        readBatch(pixels, size, batch);

        // Text in a few colours needs no arithmetic at all.
        size_t i = 0;
        for (; i < size && cache.holds(batch.cacheIndices[i], batch.colors[i]); ++i) {
            storeUnaligned(output + i * sizeof(Pixel),
                           Precision::pixelOf(cache.recall(batch.cacheIndices[i])));
        }
        if (i == size) return;

        separateBatch({kMethod, table_, finish.limits()}, size, batch);
#pragma GCC unroll 4
        for (; i < size; ++i) {
            const uint32_t color = batch.colors[i], index = batch.cacheIndices[i];
            const auto inks =
                cache.holds(index, color) ? cache.recall(index) : finish(color, batch.levels[i]);
            cache.remember(index, color, inks);
            storeUnaligned(output + i * sizeof(Pixel), Precision::pixelOf(inks));
        }
    }

    const void* table_;
    Finish finish_;
    Precision cache_;
};

}  // namespace zoepcm::ct

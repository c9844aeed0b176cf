// A hand-made transform whose one operator is a plain function of a pixel's codes, and maps to run it on.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/lowlevel/xform.h>
#include <zoepcm/match.h>

#include <random>

#include "tests/support/files.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {

using Codes = std::vector<int>;

// Each output depends on every input and on its own position, so a misplaced channel shows.
inline Codes mix(const Codes& in, size_t outputs, int top, int seed = 0) {
    // The modulus keeps each code within 0 to top, given inputs that are not negative. For inputs
    // 1 and 2, output 0 is 1 * 1 + 2 * 3 = 7 and output 1 is 17 + 1 * 3 + 2 * 5 = 30.
    Codes out(outputs);
    for (size_t o = 0; o < outputs; ++o) {
        int sum = seed + 17 * static_cast<int>(o);
        for (size_t i = 0; i < in.size(); ++i) sum += in[i] * static_cast<int>(2 * (i + o) + 1);
        out[o] = sum % (top + 1);
    }
    return out;
}

// Fills in an Xform by hand and hands it to the engine calls through the conversion to Xform*. A
// test may change `xform` or `function` between construction and call, as both are looked at only
// when a run happens.
class Probe {
public:
    Probe(ICSignature in, ICSignature out, XformFlags flags = 0) {
        xform.operCount = 1;
        // An operator is a plain function pointer, so the lambda captures nothing and finds its
        // probe through the state.
        xform.run[0] = [](EngineContext*, void* pixels, void* state, uint16_t count) {
            return static_cast<Probe*>(state)->run(pixels, count);
        };
        xform.state[0] = this;
        xform.inSpace = in;
        xform.outSpace = out;
        xform.inChannels = computNumComps(in);
        xform.outChannels = computNumComps(out);
        xform.flags = flags;
        xform.isMatch = out != IC_SPACE_GAMUT;
    }
    // The state and the default function both hold this object's address, and a copy would still
    // run the first probe.
    Probe(const Probe&) = delete;

    operator Xform*() { return &xform; }

    int inBits() const { return bitsFor(xform.inSpace); }
    int outBits() const { return bitsFor(xform.outSpace); }

    Xform xform{};
    std::function<Codes(const Codes&)> function = [this](const Codes& in) {
        return mix(in, xform.outChannels, (1 << outBits()) - 1);
    };
    bool fillsWidePixels = true;  // as a chain does that passes through a six-ink profile
    // The index of the run that fails, with SIZE_MAX for none. A failing run is not added to
    // `counts`, so the runs after it fail as well.
    size_t failingRun = SIZE_MAX;
    std::vector<int> counts;  // of each run
    void* lastPixels = nullptr;

private:
    int bitsFor(ICSignature space) const {
        return (xform.flags & XFORM_HQ) || space == IC_SPACE_XYZ ? 11 : 8;
    }

    EngineError run(void* pixels, uint16_t count) {
        if (counts.size() == failingRun) return MOX_ERR_CONFIGURATION;
        counts.push_back(count);
        lastPixels = pixels;
        // A folded transform works on bytes only if both ends have 8-bit codes. XFORM_HQ or XYZ at
        // either end makes it use words, and XFORM_FLOAT goes before both.
        const bool folded = xform.flags & (XFORM_DRAFT | XFORM_COMPOSE);
        if (xform.flags & XFORM_FLOAT) {
            convert(static_cast<float*>(pixels), count);
        } else if (folded && inBits() == 8 && outBits() == 8) {
            convert(static_cast<uint8_t*>(pixels), count);
        } else {
            convert(static_cast<uint16_t*>(pixels), count);
        }
        return MOX_OK;
    }

    // Like a real kernel, it leaves rubbish in the slots that hold no channel.
    template <typename Slot>
    void convert(Slot* slots, size_t count) {
        // Pixels of up to four channels take four slots and wider ones ten, with the channels in
        // the last slots. RGB therefore sits in slots 1 to 3.
        const size_t inSlots = xform.inChannels > 4 ? 10 : 4;
        const size_t outSlots = xform.outChannels > 4 ? 10 : 4;
        // Input and output share the buffer and can differ in slots per pixel, so all pixels are
        // read before the first is written.
        std::vector<Codes> results;
        for (size_t i = 1; i <= count; ++i) {
            results.push_back(function(Codes(slots + i * inSlots - xform.inChannels, slots + i * inSlots)));
        }
        // With fillsWidePixels the buffer needs room for ten slots for each pixel, even where both
        // sides use four.
        std::fill_n(slots, count * (fillsWidePixels ? 10 : outSlots), Slot{0x5A});
        for (size_t i = 1; i <= count; ++i)
            std::ranges::copy(results[i - 1], slots + i * outSlots - xform.outChannels);
    }
};

// The same seed gives the same bytes each time, and a longer result begins with the shorter one.
// The image comparisons rely on this.
inline Bytes noise(size_t size, unsigned seed = 1) {
    std::minstd_rand random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() >> 8);
    return bytes;
}

// A line whose channels follow one another from `first` on.
template <typename Map = Pixmap>
Map lineOf(void* first, unsigned channels, size_t count, unsigned stride = 0, unsigned bits = 8) {
    // Rounds up, so 10 bits take two bytes. A stride of 0 means that pixels follow one another
    // without a gap.
    const unsigned sampleBytes = (bits + 7) / 8;
    Map map{};
    map.version = MOX_PIXMAP_VERSION;
    map.channelCount = channels;
    map.pixelCount = count;
    map.pixelStride = stride ? stride : channels * sampleBytes;
    for (unsigned c = 0; c < channels; ++c) {
        map.channel[c] = static_cast<uint8_t*>(first) + c * sampleBytes;
        map.bits[c] = bits;
    }
    return map;
}

inline EngineError match(EngineContext* context, Xform* xform, const Pixmap& from, const Pixmap& to) {
    return MOX_MatchPixmap(context, xform, &from, &to, nullptr, 0);
}

inline EngineError match(EngineContext* context, Xform* xform, const PixmapExt& from, const PixmapExt& to) {
    return MOX_MatchPixmapExt(context, xform, &from, &to, nullptr, 0);
}

// What an 8-bit probe makes of tightly interleaved bytes.
inline Bytes mixed(const Bytes& source, unsigned inputs, unsigned outputs) {
    Bytes result;
    // The size of the source must be a multiple of `inputs`, or the iterator steps past the end
    // without meeting it.
    for (auto pixel = source.begin(); pixel != source.end(); pixel += inputs) {
        for (int code : mix(Codes(pixel, pixel + inputs), outputs, 255)) result.push_back(code);
    }
    return result;
}

}  // namespace zoepcm::test

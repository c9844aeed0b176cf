// The engine's benchmarks: matching lines, and making a transform.
#include <zoepcm/match.h>

#include <memory>

#include "bench/work.h"

namespace zoepcm::bench {
namespace {

constexpr char kSrgb[] = "ghostscript/srgb.icc";
constexpr char kWideRgb[] = "ghostscript/a98.icc";
constexpr char kCmyk[] = "ghostscript/default_cmyk.icc";

EngineContext* engine() {
    // Made on the first call and kept until the process ends, because the deleters of the
    // transforms call engine() again.
    static EngineContext* const context = [] {
        const uint32_t version = MOX_ENGINE_VERSION;
        EngineContext* made = nullptr;
        require(MOX_Initialize(&version, nullptr, &made) == MOX_OK, "starting the engine");
        return made;
    }();
    return context;
}

ProfileDescriptor publicProfile(const char* name) {
    // The braces zero the block. `std::string::copy` adds no terminator, and its limit of one less
    // than the size leaves a zero at the end.
    ProfileDescriptor descriptor{};
    descriptor.version = MOX_DESCRIPTOR_VERSION;
    (kProfiles + name).copy(descriptor.location, sizeof descriptor.location - 1);
    return descriptor;
}

std::shared_ptr<Xform> makeXform(const char* sourceName, const char* destinationName, XformFlags flags) {
    ProfileDescriptor source = publicProfile(sourceName);
    ProfileDescriptor destination = publicProfile(destinationName);
    Xform* xform = nullptr;
    const EngineError error = MOX_CreateColorMatchingXform(engine(), &source, &destination, nullptr, &xform,
                                                           nullptr, 0, flags, MOX_INTENT_RELATIVE);
    require(error == MOX_OK, "making a transform");
    // Ownership starts only after the check above, so a failed call throws without disposing of
    // anything.
    return {xform, [](Xform* made) { MOX_DisposeXform(engine(), made); }};
}

Pixmap lineAt(const uint8_t* pixels, uint16_t channels) {
    Pixmap map{};
    // The channels are interleaved: channel c starts at byte c, and the next pixel lies `channels`
    // bytes further on.
    map.channelCount = map.pixelStride = channels;
    map.pixelCount = kWidth;
    for (int c = 0; c < channels; ++c) {
        map.channel[c] = const_cast<uint8_t*>(pixels) + c;
        map.bits[c] = 8;
    }
    return map;
}

Work matching(const char* name, double target, const char* from, const char* to, XformFlags flags) {
    // The transform is made when `start` is called, not on each line. Copies of the returned
    // function share it through the shared pointer.
    const auto start = [=]() -> LineWork {
        return [=, xform = makeXform(from, to, flags)](const uint8_t* source, uint8_t* destination) {
            // This compares addresses, not text, so callers must pass kCmyk itself for four
            // channels.
            const Pixmap in = lineAt(source, from == kCmyk ? 4 : 3);
            const Pixmap out = lineAt(destination, to == kCmyk ? 4 : 3);
            require(MOX_MatchPixmap(engine(), xform.get(), &in, &out, nullptr, 0) == MOX_OK, "matching");
        };
    };
    return {.name = name,
            .target = target,
            .start = start,
            .channels = from == kCmyk ? 4U : 3U,
            .readsInks = from == kCmyk};
}

LineWork creation() {
    // The result is dropped at once, so the measured time includes disposing of the transform.
    return [](const uint8_t*, uint8_t*) { makeXform(kSrgb, kCmyk, XFORM_COMPOSE); };
}

}  // namespace

std::vector<Work> engineWork() {
    // The last entry counts one unit a call instead of kWidth, so its figure is for a whole
    // transform: 2e6 yardsticks equal the plain lookup over about 403 lines of 4,960 pixels.
    return {matching("folded RGB to CMYK", 3.5, kSrgb, kCmyk, XFORM_COMPOSE),
            matching("folded CMYK to RGB", 5.5, kCmyk, kSrgb, XFORM_COMPOSE),
            matching("folded CMYK to CMYK", 5.5, kCmyk, kCmyk, XFORM_COMPOSE),
            matching("unfolded matrix RGB to RGB", 4, kSrgb, kWideRgb, 0),
            matching("unfolded sRGB to CMYK", 12, kSrgb, kCmyk, 0),
            matching("unfolded sRGB to CMYK, high precision", 16, kSrgb, kCmyk, XFORM_HQ),
            {.name = "making a folded sRGB to CMYK transform, in all",
             .target = 2e6,
             .start = creation,
             .unitsPerCall = 1}};
}

}  // namespace zoepcm::bench

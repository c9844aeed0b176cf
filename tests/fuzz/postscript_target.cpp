// Asks a profile for one of its three PostScript texts.
#include <zoepcm/postscript.h>

#include "tests/fuzz/profile_input.h"
#include "tests/fuzz/unreliable_engine.h"

namespace zoepcm::test {

// The leading bytes steer the choices and the engine, and only the first profile of the input is
// used, which parse provides even for empty input.
void fuzzOne(std::span<const uint8_t> bytes) {
    const ProfileInput input = ProfileInput::parse(bytes);
    Choices choose(input.choices);
    UnreliableEngine engine(choose);
    const ProfileDescriptor source = engine.store(input.profiles[0], choose.oneIn(4));
    const auto profile = engine.open(source, choose.among({MOX_OPEN_READ, MOX_OPEN_READ_WRITE}));
    if (!profile) return;

    enum Query { kColorSpace, kRendering, kIntent };
    const Query query = choose.oneIn(16) ? kIntent : choose.among({kColorSpace, kRendering});
    const uint32_t intent = choose.oneIn(4) ? choose.mostlyBelow(6) : MOX_INTENT_PERCEPTUAL;
    const uint32_t allowed = choose.among({MOX_PS_TEXT, MOX_PS_BINARY});
    const auto ask = [&](uint8_t* buffer, uint32_t* size) {
        // A fresh copy for each call, as the callee gets a pointer to it and the second query must
        // start from the same value as the first.
        uint32_t binary = allowed;
        if (query == kColorSpace) return MOX_GetPS2ColorSpace(engine, profile.get(), buffer, size, &binary);
        if (query == kIntent)
            return MOX_GetPS2ColorRenderingIntent(engine, profile.get(), buffer, size, &binary);
        return MOX_GetPS2ColorRendering(engine, profile.get(), intent, buffer, size, &binary);
    };

    uint32_t size = 0;
    if (engine.expectHonest([&] { return ask(nullptr, &size); }) != MOX_OK || size == 0) return;
    // One time in four the buffer may be smaller than the size reported, yet at least one byte.
    // The checks below still want MOX_OK and the whole buffer counted as filled.
    Bytes text(choose.oneIn(4) ? 1 + choose.below(size) : size);
    size = text.size();
    EXPECT_EQ(ask(text.data(), &size), MOX_OK);
    EXPECT_EQ(size, text.size());
    observe(text);
}

}  // namespace zoepcm::test

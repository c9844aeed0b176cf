// Runs pixel maps of every layout through sound transforms of every width and precision.
#include <map>

#include "tests/fuzz/pixels.h"
#include "tests/fuzz/random_profile.h"
#include "tests/fuzz/target.h"
#include "tests/support/profile_builder.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

// Builds a profile that can be the source, the destination or the gamut check of a transform: one
// table from its space to Lab, one back, and one with a single output for the gamut.
Bytes deviceProfile(std::string_view space) {
    const auto table = [](int inputs, int outputs) {
        const Conversion repeatInputs = [=](const Values& input) {
            Values output;
            // Inputs are repeated in turn until the outputs are filled: three inputs to four
            // outputs give 0, 1, 2, 0, and four to three drop the last. This works for any pair of
            // widths.
            for (int i = 0; i < outputs; ++i) output.push_back(input[i % inputs]);
            return output;
        };
        return lutTag({inputs, inputs > 4 ? 2 : 5, repeatInputs});
    };
    const int channels = channelsOf(space);
    ProfileBuilder profile(space == "XYZ " || space == "Lab " ? "spac" : "prtr", space, "Lab ");
    return profile.tag("A2B0", table(channels, 3))
        .tag("B2A0", table(3, channels))
        .tag("gamt", table(3, 1))
        .build();
}

// The key under which a transform is kept. The views do not own their text, so they must point to
// literals or other storage that outlasts the map.
struct Recipe {
    std::string_view source;
    std::string_view destination;
    bool checksGamut;
    XformFlags flags;

    // The map needs an order. The defaulted one compares the members in turn, and the spaces by
    // their characters.
    auto operator<=>(const Recipe&) const = default;
};

// Makes each transform once. Flags that the profiles cannot serve give null.
class Transforms {
public:
    ~Transforms() {
        // The body runs before the members are destroyed, so the context is still alive when the
        // transforms go back to it.
        for (const auto& [recipe, xform] : made_) MOX_DisposeXform(context, xform);
    }

    Xform* get(const Recipe& recipe) {
        // Tests for the key and not for the pointer, so a recipe that gave null is remembered and
        // not tried again.
        if (!made_.contains(recipe)) made_[recipe] = make(recipe);
        return made_[recipe];
    }

    TestContext context;

private:
    Xform* make(const Recipe& recipe) const {
        // The descriptors refer to these bytes, which must stay alive while the transform is
        // created and are gone when make returns.
        const Bytes first = deviceProfile(recipe.source), second = deviceProfile(recipe.destination);
        ProfileDescriptor from = memoryDescriptor(first), to = memoryDescriptor(second);
        // The result codes are not looked at: a transform that stays null is the sign of failure.
        Xform* xform = nullptr;
        if (recipe.checksGamut) {
            MOX_CreateGamutCheckingXform(context, &from, &to, &xform, nullptr, 0, recipe.flags,
                                         MOX_INTENT_PERCEPTUAL);
        } else {
            MOX_CreateColorMatchingXform(context, &from, &to, nullptr, &xform, nullptr, 0, recipe.flags,
                                         MOX_INTENT_PERCEPTUAL);
        }
        return xform;
    }

    std::map<Recipe, Xform*> made_;
};

}  // namespace

void fuzzOne(std::span<const uint8_t> input) {
    // Static, so that transforms last from one input to the next and each recipe is paid for once.
    // In return, an input must leave a transform as it found it.
    static Transforms transforms;
    // RGB and CMYK stand twice, so each is drawn twice as often as the other spaces.
    constexpr std::string_view kSpaces[] = {"RGB ", "RGB ", "CMYK", "CMYK", "GRAY",
                                            "XYZ ", "Lab ", "5CLR", "ACLR"};
    constexpr XformFlags kBlack = XFORM_K_COLORS | XFORM_K_PIXMAP;
    constexpr XformFlags kFlags[] = {0,
                                     XFORM_COMPOSE,
                                     XFORM_DRAFT,
                                     XFORM_FLOAT,
                                     XFORM_HQ,
                                     XFORM_HQ | XFORM_COMPOSE,
                                     kBlack,
                                     kBlack | XFORM_COMPOSE,
                                     kBlack | XFORM_HQ,
                                     kBlack | XFORM_FLOAT};

    Choices choose(input);
    Recipe recipe = {choose.among(kSpaces), choose.among(kSpaces), choose.oneIn(6), choose.among(kFlags)};
    // Folding ten inputs samples ten million nodes.
    if (recipe.source == "ACLR") recipe.flags &= ~XFORM_COMPOSE;
    Xform* xform = transforms.get(recipe);
    // The failure itself is recorded as a result, and no pixels are run.
    if (!observe(xform != nullptr)) return;
    if (choose.oneIn(3)) observe(MOX_EnableCache(transforms.context, xform, choose.below(4)));
    // Repeated calls on one transform let a later one meet what an earlier one left in the cache.
    for (int calls = choose.between(1, 3); calls > 0; --calls) {
        (choose.oneIn(4) ? runColors : runPixmap)(choose, transforms.context, xform);
    }
    // The transform is shared with later inputs, so the cache is turned off again; otherwise their
    // results could depend on this input.
    MOX_DisableCache(transforms.context, xform);
}

}  // namespace zoepcm::test

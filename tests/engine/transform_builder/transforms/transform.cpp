/*
 * Builds an engine transform from profile bytes, runs colours through it and measures how far the
 * results lie from others. Colours hold 0 to 255 per channel; they are scaled to 16-bit words just
 * before an engine call and, when converted, back after it. A failed creation is kept as an error
 * code and only fails the test once colours are sent through, so a test can also expect the
 * failure. The remaining helpers make input colours and read profile bytes.
 */
#include "tests/engine/transform_builder/transforms/transform.h"

#include <zoepcm/match.h>

#include <cmath>
#include <numeric>

namespace zoepcm::test {
namespace {

// 255 * 257 = 65535, so both ends of the byte range land on the ends of a word.
constexpr double kWordsPerCode = 257;

class Descriptor {
public:
    explicit Descriptor(const Bytes& profile)
        : given_(!profile.empty()), record_(memoryDescriptor(profile)) {}
    // The pointer leads into this object, so a temporary serves only for the call it is passed to.
    // An empty profile becomes null.
    operator ProfileDescriptor*() { return given_ ? &record_ : nullptr; }

private:
    bool given_;
    ProfileDescriptor record_;
};

std::vector<ExColor> toWords(const Colors& colors) {
    std::vector<ExColor> words(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) {
        std::ranges::transform(colors[i], words[i].value,
                               [](double v) { return std::lround(v * kWordsPerCode); });
    }
    return words;
}

}  // namespace

// xform_ is declared before error_, so it is already null when the creation call in error_'s
// initializer writes to it. With the two members swapped, the null would overwrite the new
// transform.
Transform::Transform(EngineContext* context, const Profiles& profiles, XformFlags flags, uint16_t intent)
    : context_(context),
      error_(MOX_CreateColorMatchingXform(context, Descriptor(profiles.source),
                                          Descriptor(profiles.destination), Descriptor(profiles.proof),
                                          &xform_, nullptr, 0, flags, intent)) {}

Transform Transform::gamutCheck(EngineContext* context, const Profiles& profiles, XformFlags flags) {
    Xform* xform = nullptr;
    const EngineError error =
        MOX_CreateGamutCheckingXform(context, Descriptor(profiles.source), Descriptor(profiles.destination),
                                     &xform, nullptr, 0, flags, MOX_INTENT_RELATIVE);
    return {context, xform, error};
}

std::vector<int> Transform::operatorIds() const {
    if (!xform_) return {};
    return {xform_->operId, xform_->operId + xform_->operCount};
}

Colors Transform::convert(const Colors& colors) const {
    EXPECT_EQ(error_, MOX_OK);
    if (!xform_) return {};
    std::vector<ExColor> words = toWords(colors);
    EXPECT_EQ(MOX_MatchColorsExt(context_, xform_, words.data(), words.data(), words.size()), MOX_OK);
    Colors results;
    for (const ExColor& color : words) {
        Values& result = results.emplace_back(color.value, color.value + xform_->outChannels);
        for (double& value : result) value /= kWordsPerCode;
    }
    return results;
}

std::vector<bool> Transform::outOfGamut(const Colors& colors) const {
    EXPECT_EQ(error_, MOX_OK);
    std::vector<uint8_t> flags(colors.size());
    EXPECT_EQ(MOX_CheckColorsExt(context_, xform_, toWords(colors).data(), flags.data(), flags.size()),
              MOX_OK);
    return {flags.begin(), flags.end()};
}

Distance distance(const Colors& a, const Colors& b) {
    if (a.empty() || a.size() != b.size() || a[0].size() != b[0].size())
        return {INFINITY, INFINITY, INFINITY};
    Values differences;
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t channel = 0; channel < a[i].size(); ++channel) {
            differences.push_back(std::abs(a[i][channel] - b[i][channel]));
        }
    }
    std::ranges::sort(differences);
    const size_t count = differences.size();
    // The 95% rank is rounded up: of 30 differences, (30 * 95 + 99) / 100 - 1 = 28 picks the 29th
    // smallest.
    return {std::reduce(differences.begin(), differences.end()) / count,
            differences[(count * 95 + 99) / 100 - 1], differences.back()};
}

// The last channel varies fastest: two channels of {0, 255} give (0, 0), (0, 255), (255, 0), (255,
// 255). The single empty colour for no channels seeds the recursion.
Colors lattice(int channels, const Values& levels) {
    if (channels == 0) return {{}};
    Colors colors;
    for (const Values& start : lattice(channels - 1, levels)) {
        for (const double level : levels) colors.emplace_back(start).push_back(level);
    }
    return colors;
}

Colors neutrals(int channels, int step) {
    Colors colors;
    // White is included only if the step divides 255; a step of 100 ends at 200.
    for (int level = 0; level <= 255; level += step) colors.emplace_back(channels, level);
    return colors;
}

Bytes installed(const Path& name) {
    return readFile(publicProfile(name));
}

Bytes storedTag(const Bytes& profile, std::string_view name) {
    // An ICC profile has its tag count at byte 128, then entries of 12 bytes: signature, offset
    // and size.
    for (size_t entry = 132; entry < 132 + 12 * readWord(profile, 128); entry += 12) {
        if (readWord(profile, entry) != signature(name)) continue;
        const auto start = profile.begin() + readWord(profile, entry + 4);
        return {start, start + readWord(profile, entry + 8)};
    }
    return {};
}

}  // namespace zoepcm::test

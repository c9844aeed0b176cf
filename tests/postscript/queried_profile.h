// An open profile that gives its PostScript as strings, and the built profiles that these tests share.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/postscript.h>
#include <zoepcm/private_tags.h>

#include <cmath>

#include "tests/support/opened_profile.h"
#include "tests/support/private_tags.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {

struct Answer {
    uint32_t error;
    std::string text;
    uint32_t binary;

    bool has(std::string_view part) const { return text.find(part) != std::string::npos; }
};

struct QueriedProfile {
    explicit QueriedProfile(Bytes file) : bytes(std::move(file)), profile(context, bytes) {}
    explicit QueriedProfile(const ProfileBuilder& builder) : QueriedProfile(builder.build()) {}

    Answer colorSpace(uint32_t binary = MOX_PS_TEXT) {
        return ask(binary, [&](auto... rest) { return MOX_GetPS2ColorSpace(context, profile, rest...); });
    }
    Answer rendering(uint32_t intent = MOX_INTENT_RELATIVE, uint32_t binary = MOX_PS_TEXT) {
        return ask(binary,
                   [&](auto... rest) { return MOX_GetPS2ColorRendering(context, profile, intent, rest...); });
    }
    Answer intentName() {
        return ask(MOX_PS_BINARY,
                   [&](auto... rest) { return MOX_GetPS2ColorRenderingIntent(context, profile, rest...); });
    }

    const Bytes bytes;
    TestContext context;
    OpenedProfile profile;

private:
    template <typename Query>
    static Answer ask(uint32_t binary, Query query) {
        constexpr uint32_t kRoom = 400'000;
        Answer answer{0, std::string(kRoom, '\0'), binary};
        uint32_t size = kRoom;
        answer.error = query(reinterpret_cast<uint8_t*>(answer.text.data()), &size, &answer.binary);
        answer.text.resize(answer.error ? 0 : size);
        return answer;
    }
};

// Private information that gives the tables of both directions the same options.
inline Bytes optionsTag(uint32_t options, uint32_t format = 0x01050000) {
    constexpr int kFirstOptionWord = 15;
    std::map<int, uint32_t> words;
    for (int table = 0; table < 6; ++table) words[kFirstOptionWord + table] = options;
    return privateInfoTag(format, words);
}

// An RGB printer without ICC tables: for every intent, one private operation leads to `space` and one back.
inline ProfileBuilder sequencedProfile(std::string_view space, const Bytes& toSpace, const Bytes& toDevice) {
    constexpr int kFirstSequenceWord = 5;
    constexpr uint32_t kToSpace = 20, kToDevice = 30;
    std::map<int, uint32_t> words;
    for (int table = 0; table < 6; ++table)
        words[kFirstSequenceWord + table] = table < 3 ? kToSpace : kToDevice;
    return ProfileBuilder("prtr", "RGB ", "Lab ")
        .tag("qxmI", privateInfoTag(0x02000000, words))
        .tag("qxmP", privateSequencesTag({{kToSpace, space, {toSpace}}, {kToDevice, space, {toDevice}}}));
}

inline Bytes matrixOperation(const Values& matrix) {
    return inlineOperation(1, 0, Writer().u32(3).u32(3).fixed(matrix));
}

// A gray printer with 16-bit tables of a point count that no kernel takes. L* is 100 * value^0.8.
inline ProfileBuilder grayTableProfile() {
    constexpr double kLabWhite = 0xFF00 / 65535.0, kLabNeutral = 0x8000 / 65535.0;
    const Lut toLab{1, 20, [](const Values& gray) {
                        return Values{std::pow(gray[0], 0.8) * kLabWhite, kLabNeutral, kLabNeutral};
                    }};
    const Lut toGray{3, 12, [](const Values& lab) { return Values{std::pow(lab[0], 1.25)}; }};
    return ProfileBuilder("prtr", "GRAY", "Lab ").tables("A2B", lutTag(toLab)).tables("B2A", lutTag(toGray));
}

}  // namespace zoepcm::test

// A profile that is open for the length of a test, with its PostScript as strings.
#pragma once

#include <gtest/gtest.h>
#include <zoepcm/postscript.h>
#include <zoepcm/private_tags.h>
#include <zoepcm/profile.h>

#include <cmath>

#include "tests/support/profile_builder.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {

// Keeps a profile open from memory for the length of a test and returns what the PostScript
// queries write as an Answer. The three query methods go through one helper, which supplies the
// buffer, the length and the binary flag and leaves the error code for the test to judge. Two free
// functions build a private tag and a gray profile as input.
struct Answer {
    uint32_t error;
    std::string text;
    uint32_t binary;

    bool has(std::string_view part) const { return text.find(part) != std::string::npos; }
};

class OpenedProfile {
public:
    explicit OpenedProfile(Bytes bytes) : bytes_(std::move(bytes)), descriptor(memoryDescriptor(bytes_)) {
        EXPECT_EQ(MOX_OpenProfile(context, &descriptor, &profile, MOX_OPEN_READ), MOX_OK);
    }
    explicit OpenedProfile(const ProfileBuilder& builder) : OpenedProfile(builder.build()) {}
    ~OpenedProfile() { MOX_CloseProfile(context, profile); }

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

    const Bytes& bytes() const { return bytes_; }

private:
    template <typename Query>
    static Answer ask(uint32_t binary, Query query) {
        constexpr uint32_t kRoom = 400'000;
        Answer answer{0, std::string(kRoom, '\0'), binary};
        // Holds the capacity on entry and the length of the text on return. The binary flag works
        // the same way: the request goes in, the kind of text comes out.
        uint32_t size = kRoom;
        answer.error = query(reinterpret_cast<uint8_t*>(answer.text.data()), &size, &answer.binary);
        answer.text.resize(answer.error ? 0 : size);
        return answer;
    }

    // Has to stay ahead of descriptor: members are built in declaration order, and the initializer
    // of descriptor reads bytes_.
    Bytes bytes_;

public:
    TestContext context;
    ProfileDescriptor descriptor;
    ProfileRecord* profile = nullptr;
};

// Private information that gives every table the same options.
inline Bytes privateInfoTag(uint32_t options, uint32_t format = 0x01050000) {
    Writer block;
    block.u32(0x01000000).u32(format).zeros(8).u32(MOX_TABLE_MODE_PLAIN).zeros(sizeof(PrivateTableWords));
    for (int table = 0; table < 10; ++table) block.u32(options);
    // The words written so far must not exceed sizeof(PrivateInfo), because this unsigned
    // difference would wrap.
    block.zeros(sizeof(PrivateInfo) - block.size());
    return Writer("qxmI").u32(sizeof(PrivateInfo)).append(block);
}

// A gray printer with 16-bit tables of a point count that no kernel takes. L* is 100 * value^0.8.
inline ProfileBuilder grayTableProfile() {
    constexpr double kLabWhite = 0xFF00 / 65535.0, kLabNeutral = 0x8000 / 65535.0;
    const Lut toLab{1, 20, [](const Values& gray) {
                        return Values{std::pow(gray[0], 0.8) * kLabWhite, kLabNeutral, kLabNeutral};
                    }};
    // 1.25 is 1 / 0.8, so apart from the kLabWhite scale this undoes the curve above: gray 0.5
    // gives 0.574, and 0.574^1.25 is 0.5 again.
    const Lut toGray{3, 12, [](const Values& lab) { return Values{std::pow(lab[0], 1.25)}; }};
    return ProfileBuilder("prtr", "GRAY", "Lab ").tables("A2B", lutTag(toLab)).tables("B2A", lutTag(toGray));
}

}  // namespace zoepcm::test

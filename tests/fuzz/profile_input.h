// The input of the targets that take profiles: the bytes of their choices, then up to three profiles, each
// after its length.
#pragma once

#include <span>

#include "tests/support/files.h"

namespace zoepcm::test {

struct ProfileInput {
    static constexpr size_t kChoicesSize = 48;
    static constexpr size_t kMostProfiles = 3;

    Bytes choices;
    std::vector<Bytes> profiles;

    // Any bytes give at least one profile.
    static ProfileInput parse(std::span<const uint8_t> bytes);
    Bytes bytes() const;
};

// The engine knows a memory block's length only from its first word, so that much must be true.
Bytes asMemoryBlock(Bytes profile);

struct Tag {
    std::string name;
    Bytes bytes;
};

// The tags of the directory, as far as they lie inside the profile.
std::vector<Tag> tagsOf(const Bytes& profile);

// A profile with the header of one and the given tags.
Bytes withTags(const Bytes& profile, const std::vector<Tag>& tags);

}  // namespace zoepcm::test

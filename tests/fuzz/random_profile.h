// Well-formed profiles of every class, colour space and model, for seeds and as spare parts for mutation.
#pragma once

#include <string_view>

#include "tests/fuzz/choices.h"

namespace zoepcm::test {

struct ProfileKind {
    std::string_view profileClass;
    std::string_view space;
    std::string_view connectionSpace;
};

// Points into the profile, which must hold a whole header.
ProfileKind kindOf(const Bytes& profile);

ProfileKind randomKind(Choices& choose);
Bytes randomProfile(Choices& choose, const ProfileKind& kind);

// Three for a space that is not known.
int channelsOf(std::string_view space);

}  // namespace zoepcm::test

// Builds the engine's private tags as file bytes, for ProfileBuilder::tag. Shares no code with the library.
#pragma once

#include <map>

#include "tests/support/profile_builder.h"

namespace zoepcm::test {

// A qxmI tag of `wordCount` words. Words 0 and 1 are the format version unless `words` says otherwise.
Bytes privateInfoTag(uint32_t formatVersion, const std::map<int, uint32_t>& words = {}, int wordCount = 75);

// One operation with its parameters, or one that takes its curves from another tag.
Bytes inlineOperation(uint32_t type, uint32_t variant, const Bytes& parameters);
Bytes referringOperation(uint32_t type, uint32_t variant, std::string_view tag);

struct Sequence {
    uint32_t id;
    std::string_view space;
    std::vector<Bytes> operations;
};
Bytes privateSequencesTag(const std::vector<Sequence>& sequences);  // qxmP

struct PiTable {
    uint32_t kind;
    std::string_view parentTag;  // may be empty
    int inputs;
    int outputs;
    int points;
    int bits = 8;
    Bytes entries = {};
};
Bytes piTableBlock(const PiTable& table);

using BlocksById = std::vector<std::pair<uint32_t, Bytes>>;
Bytes piTablesTag(const BlocksById& tables);     // qxmT
Bytes privateDataTag(const BlocksById& blocks);  // qxmD

}  // namespace zoepcm::test

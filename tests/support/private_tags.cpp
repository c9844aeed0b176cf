/*
 * Lays out the private tags as big-endian bytes: a head, a directory of fixed-size entries, then
 * the data the entries point to. Directory and data grow in two Writers side by side, so that each
 * offset can be worked out before the data is joined on. Offsets count from the start of the tag.
 */
#include "tests/support/private_tags.h"

namespace zoepcm::test {
namespace {

// The head takes 16 bytes and each entry 12. Two blocks of 5 and 8 bytes thus lie at 40 and 45,
// with no padding between them.
Bytes blocksTag(std::string_view type, const BlocksById& blocks) {
    Writer tag(type);
    Writer data;
    tag.u32(blocks.size()).u32(0);
    for (const auto& [id, bytes] : blocks) {
        tag.u32(id).u32(bytes.size()).u32(16 + 12 * blocks.size() + data.size());
        data.append(bytes);
    }
    return tag.append(data);
}

}  // namespace

Bytes privateInfoTag(uint32_t formatVersion, const std::map<int, uint32_t>& words, int wordCount) {
    Writer tag("qxmI");
    tag.u32(4 * wordCount);
    for (int i = 0; i < wordCount; ++i) tag.u32(words.contains(i) ? words.at(i) : i < 2 ? formatVersion : 0);
    return tag;
}

Bytes inlineOperation(uint32_t type, uint32_t variant, const Bytes& parameters) {
    return Writer().u32(type).u32(variant).u32(parameters.size()).u32(0).append(parameters);
}

// The tag name fills the head's fourth word, which is zero in an inline operation; the size of 4
// covers the zero word that follows.
Bytes referringOperation(uint32_t type, uint32_t variant, std::string_view tag) {
    return Writer().u32(type).u32(variant).u32(4).text(tag).u32(0);
}

Bytes privateSequencesTag(const std::vector<Sequence>& sequences) {
    Writer tag("qxmP");
    Writer data;
    tag.u32(sequences.size()).u32(0);
    for (const Sequence& sequence : sequences) {
        const size_t start = data.size();
        for (const Bytes& operation : sequence.operations) data.append(operation);
        tag.u32(sequence.id).u32(0).u32(sequence.operations.size()).text(sequence.space);
        // Size first, then offset: with two sequences the first starts at 16 + 48 = 64.
        tag.u32(data.size() - start).u32(16 + 24 * sequences.size() + start);
    }
    return tag.append(data);
}

Bytes piTableBlock(const PiTable& table) {
    Writer block;
    // signature() reads four characters, so an empty name must not reach it.
    block.u32(table.kind).u32(table.parentTag.empty() ? 0 : signature(table.parentTag));
    block.u8(table.inputs).u8(table.bits).u8(table.outputs).u8(table.bits);
    // Nine points are written as 9, 0 for three inputs and as 0, 9 for any other number.
    block.u8(table.inputs == 3 ? table.points : 0).u8(table.inputs == 3 ? 0 : table.points).u16(0);
    return block.append(table.entries);
}

Bytes piTablesTag(const BlocksById& tables) {
    return blocksTag("qxmT", tables);
}

Bytes privateDataTag(const BlocksById& blocks) {
    return blocksTag("qxmD", blocks);
}

}  // namespace zoepcm::test

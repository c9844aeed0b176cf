/*
 * Splits a flat byte string into choices and profiles, joins them again, and takes a profile apart
 * into tags and rebuilds it. Each length and offset read from the input is clamped to the bytes at
 * hand, so parsing has no failure result. parse and bytes are inverses for input that bytes wrote,
 * which lets a mutator parse, change and write back.
 */
#include "tests/fuzz/profile_input.h"

#include <zoepcm/icc.h>

#include "tests/support/profile_builder.h"

namespace zoepcm::test {
namespace {

constexpr size_t kWordSize = sizeof(uint32_t);

Bytes take(std::span<const uint8_t>& bytes, size_t size) {
    const auto taken = bytes.first(std::min(size, bytes.size()));
    bytes = bytes.subspan(taken.size());
    return {taken.begin(), taken.end()};
}

Bytes part(const Bytes& bytes, size_t offset, size_t size) {
    auto rest = std::span(bytes).subspan(std::min(offset, bytes.size()));
    return take(rest, size);
}

}  // namespace

ProfileInput ProfileInput::parse(std::span<const uint8_t> bytes) {
    ProfileInput input = {take(bytes, kChoicesSize), {}};
    // Pads short input with zeros, so that bytes writes the first length word at offset 48, where
    // parse looks for it.
    input.choices.resize(kChoicesSize);
    while (bytes.size() >= kWordSize && input.profiles.size() < kMostProfiles) {
        const uint32_t length = readWord(take(bytes, kWordSize), 0);
        input.profiles.push_back(take(bytes, length));
    }
    if (input.profiles.empty()) input.profiles.emplace_back();
    return input;
}

Bytes ProfileInput::bytes() const {
    Writer input;
    input.append(choices);
    for (const Bytes& profile : profiles) input.u32(profile.size()).append(profile);
    return input;
}

Bytes asMemoryBlock(Bytes profile) {
    if (profile.size() < kWordSize) profile.resize(kWordSize);
    // A first word of 1000 in a 200-byte profile becomes 200. A word of 2 stays 2, but the block
    // keeps 4 bytes so that the word itself fits.
    writeWord(profile, 0, std::min<size_t>(readWord(profile, 0), profile.size()));
    return part(profile, 0, std::max<size_t>(readWord(profile, 0), kWordSize));
}

std::vector<Tag> tagsOf(const Bytes& profile) {
    constexpr size_t kMostTags = 48;
    constexpr size_t kEntrySize = 3 * kWordSize;
    std::vector<Tag> tags;
    for (size_t at = sizeof(ProfileHeader) + kWordSize; at + kEntrySize <= profile.size(); at += kEntrySize) {
        // The count is read inside the loop because only the loop condition shows that the profile
        // reaches that far.
        if (tags.size() == std::min<size_t>(kMostTags, readWord(profile, sizeof(ProfileHeader)))) break;
        const Bytes name = part(profile, at, kWordSize);
        const uint32_t offset = readWord(profile, at + kWordSize);
        const uint32_t size = readWord(profile, at + 2 * kWordSize);
        tags.push_back({{name.begin(), name.end()}, part(profile, offset, size)});
    }
    return tags;
}

Bytes withTags(const Bytes& profile, const std::vector<Tag>& tags) {
    ProfileBuilder builder("    ", "    ", "    ");
    builder.without("desc").without("cprt").without("wtpt");
    for (size_t at = 0; at < sizeof(ProfileHeader) && at + kWordSize <= profile.size(); at += kWordSize) {
        builder.headerWord(at, readWord(profile, at));
    }
    for (const Tag& tag : tags) builder.tag(tag.name, tag.bytes);
    return builder.build();
}

}  // namespace zoepcm::test

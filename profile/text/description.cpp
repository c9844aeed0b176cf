// The guesswork that finds the layout of a text description.
#include "profile/text/description.h"

#include <array>

#include "profile/layout.h"

namespace zoepcm {
namespace {

using namespace layout::description;

constexpr uint16_t kByteOrderMark = 0xFEFF;

// One reading of a description, on the assumption that its Unicode part starts at a certain place.
class Reading {
public:
    Reading(ByteView tag, ByteOrder order, uint64_t unicodePart)
        : tag_(tag),
          unicodePart_(unicodePart),
          hasLanguage_(tag.u32(unicodePart) != 0),
          count_(readInOrder<uint32_t>(tag, unicodePart + kUnicodeCount, order)),
          text_(count_ > 1 ? tag.from(unicodePart + kUnicodeText) : ByteView()) {}

    // A Unicode text that repeats the ASCII text shows what its count means.
    bool countsCharacters(bool assumption) const {
        const bool canCompare = !text_.empty() && text_.holds(0, count_);
        if (hasLanguage_ || !canCompare) return assumption;
        return repeatsAsciiWide(text_) || (assumption && !repeatsAscii(text_));
    }

    std::optional<DescriptionLayout> layout(bool countsCharacters, bool isPadded) const {
        const uint64_t length = countsCharacters || hasLanguage_ ? 2 * count_ : count_;
        const uint64_t scriptPart =
            unicodePart_ + kUnicodeText + (isPadded ? layout::padded(length) : length);
        if (!tag_.holds(scriptPart + kScriptText, tag_.u8(scriptPart + kScriptCount))) return std::nullopt;
        return DescriptionLayout{unicodePart_, length, scriptPart};
    }

    // Padding read as fields looks like a part without a language, so only such a part needs more evidence.
    bool isPlausible(const DescriptionLayout& parts, uint64_t asciiLength) const {
        if (hasLanguage_) return true;
        const ByteView script = tag_.from(parts.scriptPart);
        const uint64_t scriptLength = script.u8(kScriptCount);
        if (parts.unicodeLength <= 1) {
            return script.u16(0) != 0 || scriptLength < 2 || repeatsAscii(script.from(kScriptText));
        }
        const bool countFits =
            countIsNear(asciiLength) || countIsNear(scriptLength) || count_ == 2 * asciiLength;
        if (!countFits) return false;
        const bool isMarked = readInOrder<uint16_t>(text_, 0, ByteOrder::File) == kByteOrderMark;
        const ByteView text = text_.from(isMarked ? sizeof kByteOrderMark : 0);
        return repeatsAscii(text) || repeatsAsciiWide(text);
    }

private:
    bool countIsNear(uint64_t length) const { return count_ + 1 >= length && count_ <= length + 1; }

    // Whether a text starts with the first two ASCII characters, as bytes or as UTF-16.
    bool repeatsAscii(ByteView text) const { return text.u16(0) == tag_.u16(kAsciiText); }
    bool repeatsAsciiWide(ByteView text) const {
        using Start = std::array<uint8_t, 4>;
        return text.read<Start>(0) == Start{0, tag_.u8(kAsciiText), 0, tag_.u8(kAsciiText + 1)};
    }

    ByteView tag_;
    uint64_t unicodePart_;
    bool hasLanguage_;
    uint64_t count_;
    ByteView text_;  // empty when it is too short to compare
};

}  // namespace

std::optional<uint32_t> asciiLengthOf(ByteView tag, ByteOrder order) {
    const auto length = readInOrder<uint32_t>(tag, kAsciiCount, order);
    return tag.holds(kAsciiText, length) ? std::optional(length) : std::nullopt;
}

std::optional<DescriptionLayout> locateDescriptionParts(ByteView tag, ByteOrder order,
                                                        bool countsCharacters) {
    const std::optional<uint32_t> asciiLength = asciiLengthOf(tag, order);
    if (!asciiLength) return std::nullopt;

    const Reading standard(tag, order, kAsciiText + *asciiLength);
    countsCharacters = standard.countsCharacters(countsCharacters);
    const std::optional<DescriptionLayout> parts = standard.layout(countsCharacters, /*isPadded=*/false);
    if (parts && standard.isPlausible(*parts, *asciiLength)) return parts;

    const Reading padded(tag, order, kAsciiText + layout::padded(*asciiLength));
    return padded.layout(padded.countsCharacters(countsCharacters), /*isPadded=*/true);
}

}  // namespace zoepcm

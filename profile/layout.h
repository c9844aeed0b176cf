// Where the fields lie in the tag types that the store both converts and interprets. Offsets are in bytes.
#pragma once

#include <zoepcm/named_colors.h>
#include <zoepcm/private_tags.h>

#include <array>

namespace zoepcm::layout {

// 1 as an s15.16 or u16.16 number.
inline constexpr int32_t kFixedOne = 0x10000;

// Tags, and the curves inside a lookup table, start at multiples of 4.
constexpr uint64_t padded(uint64_t size) {
    return (size + 3) & ~uint64_t{3};
}

namespace curve {
inline constexpr uint32_t kCount = 8;  // or a parametric curve's function
inline constexpr uint32_t kEntries = 12;

// The numbers that a parametric curve holds, its exponent included.
inline constexpr std::array<unsigned, 5> kNumbersByFunction = {1, 3, 4, 5, 7};
}  // namespace curve

namespace lut {
inline constexpr uint32_t kInputs = 8;
inline constexpr uint32_t kOutputs = 9;
inline constexpr uint32_t kGridPoints = 10;
inline constexpr uint32_t kMatrix = 12;
inline constexpr uint32_t kAfterMatrix = 48;  // lut8: the tables; lut16: two entry counts, then the tables
}  // namespace lut

// lutAtoB and lutBtoA begin like the others, and then have the offsets of their five elements.
namespace modular {
enum Element : uint32_t { kBCurves, kMatrix, kMCurves, kGrid, kACurves, kElementCount };

inline constexpr uint32_t kOffsets = 12;
inline constexpr uint32_t kHeadSize = kOffsets + kElementCount * sizeof(uint32_t);
inline constexpr uint32_t kMatrixWords = 12;

// From the grid's own start, where each axis has a byte for its points.
inline constexpr uint32_t kGridPrecision = 16;
inline constexpr uint32_t kGridHeadSize = 20;
}  // namespace modular

// The ASCII part of a text description, and the fields of the two parts after it from their own starts.
namespace description {
inline constexpr uint32_t kAsciiCount = 8;
inline constexpr uint32_t kAsciiText = 12;
inline constexpr uint32_t kUnicodeCount = 4;
inline constexpr uint32_t kUnicodeText = 8;
inline constexpr uint32_t kScriptCount = 2;
inline constexpr uint32_t kScriptText = 3;
inline constexpr uint32_t kScriptPartSize = kScriptText + MOX_SCRIPTCODE_SIZE;
}  // namespace description

namespace localized {
inline constexpr uint32_t kCount = 8;
inline constexpr uint32_t kRecords = 16;

struct Record {
    uint16_t language;
    uint16_t country;
    uint32_t length;
    uint32_t offset;
};
}  // namespace localized

// A NamedProfileInfo follows the tag's head, and the colours follow that.
namespace named {
inline constexpr uint32_t kInfo = 8;
inline constexpr uint32_t kColors = kInfo + sizeof(NamedProfileInfo);
inline constexpr uint32_t kConnectionChannels = 3;

constexpr uint64_t colorSize(uint64_t channels) {
    return sizeof(ColorName) + channels * sizeof(uint16_t);
}
}  // namespace named

namespace info {
inline constexpr uint32_t kLength = 8;
inline constexpr uint32_t kBlock = 12;
inline constexpr uint32_t kFormatVersion = kBlock + offsetof(PrivateInfo, formatVersion);
}  // namespace info

// The other three private tags are directories of items. Their entries are PrivateSequenceInfo or BlockEntry.
namespace items {
inline constexpr uint32_t kCount = 8;
inline constexpr uint32_t kEntries = 16;

struct BlockEntry {
    uint32_t id;
    uint32_t size;
    uint32_t offset;
};

template <typename Entry>
constexpr uint64_t entryAt(uint64_t index) {
    return kEntries + index * sizeof(Entry);
}
}  // namespace items

namespace operation {
inline constexpr uint32_t kParameters = offsetof(OperationInfo, firstParameter);
}

}  // namespace zoepcm::layout

// Byte order of the engine's private tags.
#include <zoepcm/lowlevel/byte_order.h>

#include "profile/byte_order/convert.h"
#include "profile/layout.h"

namespace zoepcm {
namespace {

using layout::items::BlockEntry;
using layout::items::entryAt;

constexpr uint32_t kAfterSignature = sizeof(ICSignature);

// The first format with numbers after the texts of the information block.
constexpr uint32_t kFormatWithAdaptation = 0x01010000;

// An item out of order costs a search of the entries before it. No writer makes this many.
constexpr uint64_t kMaxUnorderedItems = 2048;

struct Extent {
    uint64_t begin;
    uint64_t end;

    bool overlaps(const Extent& other) const {
        return std::max(begin, other.begin) < std::min(end, other.end);
    }
};

template <typename Entry>
Extent extentOfItem(Converter tag, uint64_t index) {
    const uint64_t begin = tag.recall32(entryAt<Entry>(index) + offsetof(Entry, offset));
    return {begin, begin + tag.recall32(entryAt<Entry>(index) + offsetof(Entry, size))};
}

template <typename Entry>
bool overlapsEarlierItem(Converter tag, uint64_t index) {
    const Extent item = extentOfItem<Entry>(tag, index);
    for (uint64_t i = 0; i < index; ++i) {
        if (item.overlaps(extentOfItem<Entry>(tag, i))) return true;
    }
    return false;
}

// Converts the head and the directory, and answers the number of entries.
template <typename Entry>
uint32_t convertDirectory(Converter tag) {
    const uint32_t count = tag.peek32(layout::items::kCount);
    tag.part(0, entryAt<Entry>(count)).convert32s(kAfterSignature);
    return count;
}

// Converts the directory, then calls convertItem(entry offset, extent) for each item whose bytes are its own.
template <typename Entry>
void convertItems(Converter tag, auto convertItem) {
    const uint32_t count = convertDirectory<Entry>(tag);
    const uint64_t directoryEnd = entryAt<Entry>(count);
    if (directoryEnd >= tag.size()) return;

    uint64_t reached = directoryEnd;
    for (uint32_t i = 0; i < count; ++i) {
        const Extent item = extentOfItem<Entry>(tag, i);
        // Items normally lie in directory order, each beyond all that came before it.
        const bool isInOrder = item.begin >= reached;
        const bool maySearch = item.begin >= directoryEnd && i < kMaxUnorderedItems;
        if (isInOrder || (maySearch && !overlapsEarlierItem<Entry>(tag, i))) {
            convertItem(entryAt<Entry>(i), item);
        }
        reached = std::max(reached, item.end);
    }
}

void convertParameters(Converter parameters, uint32_t operationType) {
    switch (operationType) {
    case MOX_OPERATION_COLOR_WARP: parameters.convert16s(0); break;
    case MOX_OPERATION_MATRIX:
    case MOX_OPERATION_PI_GRID:
    case MOX_OPERATION_BG_UCR: parameters.convert32s(0); break;
    default: break;  // bytes
    }
}

// The lesser of `size` and the bytes from `start` to `end`, if there is one.
size_t sizeBefore(const void* end, const void* start, uint32_t size) {
    if (!end) return size;
    const ptrdiff_t room = static_cast<const uint8_t*>(end) - static_cast<const uint8_t*>(start);
    return room > 0 ? std::min<size_t>(size, static_cast<size_t>(room)) : 0;
}

}  // namespace

void convertPrivateInfo(Converter tag) {
    using namespace layout::info;
    const uint32_t version = tag.peek32(kFormatVersion);
    tag.part(0, kBlock + offsetof(PrivateInfo, texts)).convert32s(kAfterSignature);
    // The version counts in either byte order, so that loading and saving decide alike.
    if (std::max(version, byteSwapped(version)) >= kFormatWithAdaptation) {
        tag.convert32s(kBlock + offsetof(PrivateInfo, adaptation));
    }
}

void convertOperations(Converter operations, uint32_t count) {
    using layout::operation::kParameters;
    for (; count > 0 && operations.size() >= kParameters; --count) {
        const uint32_t type = operations.peek32(offsetof(OperationInfo, type));
        const uint32_t parameterSize = operations.peek32(offsetof(OperationInfo, parameterSize));
        const bool isInline = operations.peek32(offsetof(OperationInfo, referencedTag)) == 0;
        operations.part(0, kParameters).convert32s(0);
        if (isInline) convertParameters(operations.part(kParameters, parameterSize), type);
        operations =
            operations.part(isInline ? uint64_t{kParameters} + parameterSize : sizeof(OperationInfo));
    }
}

void convertPITable(Converter table) {
    if (table.size() < offsetof(PITable, inputChannels)) return;
    table.convert32(offsetof(PITable, kind));
    table.convert32(offsetof(PITable, parentTag));
    const unsigned bits = table.bytes().u8(offsetof(PITable, outputBits));
    if (bits > 8 && bits <= 16) table.convert16s(sizeof(PITable));
}

void convertPrivateSequences(Converter tag) {
    if (tag.size() < layout::items::kEntries) return;
    convertItems<PrivateSequenceInfo>(tag, [&](uint64_t entry, Extent item) {
        const uint32_t count = tag.recall32(entry + offsetof(PrivateSequenceInfo, operationCount));
        convertOperations(tag.part(item.begin, item.end - item.begin), count);
    });
}

void convertPrivateData(Converter tag) {
    convertDirectory<BlockEntry>(tag);
}

void convertPITables(Converter tag) {
    convertItems<BlockEntry>(tag, [&](uint64_t, Extent item) {
        if (item.end <= tag.size()) convertPITable(tag.part(item.begin, item.end - item.begin));
    });
}

}  // namespace zoepcm

using namespace zoepcm;

void SwapPrivateTagTable(void* tag, uint32_t size) {
    const bool inward = ByteView(static_cast<uint8_t*>(tag), size).u32(0) == MOX_TAG_PRIVATE_SEQUENCES;
    convertPrivateSequences(Converter(tag, size, inward));
}

void SwapSequence(void* operations, uint32_t count, uint32_t size, int32_t inward, const void* end) {
    convertOperations(Converter(operations, sizeBefore(end, operations, size), inward != 0), count);
}

void SwapOperParms(void* parameters, uint32_t operationType, uint32_t size, const void* end) {
    convertParameters(Converter(parameters, sizeBefore(end, parameters, size), true), operationType);
}

void SwapPITable(void* table, uint32_t size) {
    convertPITable(Converter(table, size, true));
}

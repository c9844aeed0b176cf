// The id directory that the sequence, PI-table and data tags have in common. `Entry` is PrivateSequenceInfo
// or BlockEntry: both have an id, a size and an offset.
#pragma once

#include <array>

#include "profile/edit.h"
#include "profile/layout.h"
#include "profile/tags.h"

namespace zoepcm {

template <typename Entry>
class ItemDirectory {
public:
    // `start` holds at least the head and, if the tag does, all the entries.
    static Result<ItemDirectory> parse(ByteView start) {
        const ItemDirectory directory(start);
        if (!start.holds(0, sizeFor(directory.count()))) return MOX_ERR_PRIVATE_LENGTH;
        return directory;
    }

    ItemDirectory() = default;

    static uint64_t sizeFor(uint64_t count) { return layout::items::entryAt<Entry>(count); }

    uint32_t count() const { return bytes_.u32(layout::items::kCount); }
    Entry operator[](uint32_t index) const { return bytes_.read<Entry>(sizeFor(index)); }

    // count() for an id that is not there.
    uint32_t indexOf(uint32_t id) const {
        uint32_t index = 0;
        while (index < count() && (*this)[index].id != id) ++index;
        return index;
    }

private:
    explicit ItemDirectory(ByteView bytes) : bytes_(bytes) {}

    ByteView bytes_;
};

// The entry of an item that lies inside its tag. Only the directory is read, since the items can be large.
template <typename Entry>
Result<Entry> findItem(EngineContext* context, const ProfileRecord& profile, ICSignature tag, uint32_t id,
                       EngineError ifAbsent) {
    TRY_ASSIGN(const uint64_t size, tagSize(profile, tag));
    std::array<uint8_t, layout::items::kEntries> headBuffer{};
    TRY_ASSIGN(const ByteView head, readTagStart(context, profile, tag, {headBuffer}));
    const uint64_t directorySize = ItemDirectory<Entry>::sizeFor(head.u32(layout::items::kCount));
    if (directorySize > size) return MOX_ERR_PRIVATE_LENGTH;

    const Block<uint8_t> buffer = allocateForOverwrite<uint8_t>(context, directorySize);
    if (!buffer) return MOX_ERR_NO_MEMORY;
    TRY_ASSIGN(const ByteView start, readTagStart(context, profile, tag, buffer.span()));
    TRY_ASSIGN(const auto directory, ItemDirectory<Entry>::parse(start));

    const uint32_t index = directory.indexOf(id);
    if (index == directory.count()) return ifAbsent;
    const Entry entry = directory[index];
    if (uint64_t{entry.offset} + entry.size > size) return MOX_ERR_PRIVATE_LENGTH;
    return entry;
}

// The size of the tag `old` once `item` has been put at `place`. Spare bytes, such as padding, stay at its
// end.
template <typename Entry>
Result<uint64_t> sizeWithItem(ByteView old, const ItemDirectory<Entry>& directory, const Entry& item,
                              uint32_t place) {
    uint64_t size = directory.sizeFor(directory.count());
    for (uint32_t i = 0; i < directory.count(); ++i) {
        if (!old.holds(directory[i].offset, directory[i].size)) return MOX_ERR_PRIVATE_LENGTH;
        size += directory[i].size;
    }
    // Items that shared their bytes each get a copy, so they can need more than the old tag had.
    size = std::max<uint64_t>(size, old.size()) + item.size;
    return place < directory.count() ? size - directory[place].size : size + sizeof(Entry);
}

// A copy of the tag `old` in which `item` replaces the one with its id, or follows the last.
template <typename Entry>
Result<Block<uint8_t>> withItem(EngineContext* context, ByteView old, const ItemDirectory<Entry>& directory,
                                const Entry& item, const uint8_t* data) {
    const uint32_t place = directory.indexOf(item.id);
    const uint32_t count = std::max(directory.count(), place + 1);
    TRY_ASSIGN(const uint64_t size, sizeWithItem(old, directory, item, place));
    Block<uint8_t> block = allocate<uint8_t>(context, size);
    if (!block) return MOX_ERR_NO_MEMORY;

    const MutableByteView tag = block.span();
    tag.write(layout::items::kCount, count);
    auto next = static_cast<uint32_t>(directory.sizeFor(count));
    for (uint32_t i = 0; i < count; ++i) {
        Entry entry = i == place ? item : directory[i];
        std::copy_n(i == place ? data : old.data() + entry.offset, entry.size, tag.data() + next);
        entry.offset = std::exchange(next, next + entry.size);
        tag.write(directory.sizeFor(i), entry);
    }
    return block;
}

// Adds or replaces one item, of item.size bytes, and packs all of them behind the directory.
template <typename Entry>
EngineError storeItem(EngineContext* context, ProfileRecord& profile, ICSignature tag, const Entry& item,
                      const void* data) {
    if (!data && item.size != 0) return MOX_ERR_PARAMETER;
    Block<uint8_t> old;
    ItemDirectory<Entry> directory;
    if (findTag(profile, tag).error() != MOX_ERR_TAG_NOT_FOUND) {
        TRY_ASSIGN(old, loadTag(context, profile, tag));
        TRY_ASSIGN(directory, ItemDirectory<Entry>::parse(viewOf(old)));
    }
    TRY_ASSIGN(const Block<uint8_t> updated,
               withItem(context, viewOf(old), directory, item, static_cast<const uint8_t*>(data)));
    storeUnaligned(updated.data(), tag);
    return storeTag(context, profile, tag, viewOf(updated));
}

// Copies the start of an item that findItem found, as the profile keeps it.
inline EngineError readItem(EngineContext* context, const ProfileRecord& profile, ICSignature tag,
                            uint32_t offset, MutableByteView buffer) {
    TRY_ASSIGN(const TagEntry entry, findTag(profile, tag));
    return readUnconverted(context, profile, entry, offset, buffer);
}

}  // namespace zoepcm

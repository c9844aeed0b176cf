// The table of sub-objects that an info module describes, and the rule by which an object argument picks
// one. An `Entry` is a SubObjEntry, or a record derived from it that adds a component's own fields.
#pragma once

#include <concepts>
#include <span>

#include "frontend/common/heap.h"
#include "frontend/common/info_module.h"
#include "frontend/common/object_class.h"

namespace zoepcm {

// The entries follow in the same block.
template <std::derived_from<SubObjEntry> EntryType>
struct alignas(EntryType) SubObjectList {
    using Entry = EntryType;
    uint16_t count;
};

}  // namespace zoepcm

struct SubObjTable : zoepcm::SubObjectList<SubObjEntry> {};

namespace zoepcm {

// A null table has none.
template <typename Table>
auto entriesOf(Table* table) {
    using Entry =
        std::conditional_t<std::is_const_v<Table>, const typename Table::Entry, typename Table::Entry>;
    return table ? std::span(reinterpret_cast<Entry*>(table + 1), table->count) : std::span<Entry>();
}

// `count` zeroed entries; null for a count of 0 or above SUB_OBJECT_MAX_COUNT, and when memory runs out.
template <typename Table = SubObjTable>
HeapOwned<Table> createSubObjects(uint32_t count) {
    static_assert(std::is_trivially_copyable_v<typename Table::Entry>);
    if (count == 0 || count > SUB_OBJECT_MAX_COUNT) return nullptr;
    auto block = heapArray<uint8_t>(sizeof(Table) + count * sizeof(typename Table::Entry));
    HeapOwned<Table> table(reinterpret_cast<Table*>(block.release()));
    if (table) table->count = static_cast<uint16_t>(count);
    return table;
}

// `number` counts from 1.
std::optional<SubObjEntry> askSubObject(const InfoClient& client, InfoGetSubObject slot, uint32_t number);

// Asks for as many sub-objects as the table holds. The answers close up, so the last entries may stay zero.
template <typename Table>
void readSubObjects(const InfoClient& client, InfoGetSubObject slot, Table& table) {
    auto next = entriesOf(&table).begin();
    for (uint32_t number = 1; number <= table.count; ++number) {
        const std::optional<SubObjEntry> answer = askSubObject(client, slot, number);
        if (answer) static_cast<SubObjEntry&>(*next++) = *answer;
    }
}

constexpr bool isEnabled(const SubObjEntry& entry) {
    return entry.enabled == 1 && entry.baseClass < kObjectClassCount;
}

// The object class under which a sub-object context holds the entry's settings.
constexpr uint32_t slotOf(const SubObjEntry& entry) {
    return entry.id == SUB_OBJECT_FIRST_ID ? 0 : entry.id == SUB_OBJECT_SECOND_ID ? 1 : 2;
}

enum class ThresholdColumn { Dpi300, Dpi600, Dpi1200, Other };

constexpr ThresholdColumn columnFor(uint32_t resolution) {
    switch (resolution) {
    case 300: return ThresholdColumn::Dpi300;
    case 600: return ThresholdColumn::Dpi600;
    case 1200: return ThresholdColumn::Dpi1200;
    default: return ThresholdColumn::Other;
    }
}

constexpr uint32_t thresholdOf(const SubObjEntry& entry, ThresholdColumn column) {
    return entry.thresholds[static_cast<int>(column)];
}

template <typename Entry>
Entry* findSubObjectById(std::span<Entry> entries, uint32_t id) {
    const auto found = std::ranges::find(entries, id, &SubObjEntry::id);
    return found == entries.end() ? nullptr : &*found;
}

// The winner, or null. It may be disabled: such an entry still keeps the others from winning.
template <typename Entry>
Entry* findSubObject(std::span<Entry> entries, uint32_t object, ThresholdColumn column) {
    if (object & SUB_OBJECT_BY_ID) return findSubObjectById(entries, object);

    Entry* winner = nullptr;
    for (Entry& entry : entries) {
        const uint32_t threshold = thresholdOf(entry, column);
        const bool sameClass = (entry.id & kObjectClassBits) == (object & kObjectClassBits);
        if (!sameClass || threshold <= objectSizeOf(object)) continue;
        if (!winner || threshold < thresholdOf(*winner, column)) winner = &entry;
    }
    return winner;
}

// The work of each component's GetSubObjThreshold call. `threshold` may be null.
template <typename Entry>
bool reportThreshold(std::span<Entry> entries, uint16_t id, uint16_t resolution, uint16_t* threshold) {
    const Entry* entry = findSubObjectById(entries, id);
    if (threshold) *threshold = entry ? static_cast<uint16_t>(thresholdOf(*entry, columnFor(resolution))) : 0;
    return entry != nullptr;
}

}  // namespace zoepcm

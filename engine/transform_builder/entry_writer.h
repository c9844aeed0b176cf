// Appending entries to a list, all of a step's or none of them.
#pragma once

#include "engine/transform_builder/list.h"

namespace zoepcm {

// Entries that were appended but not kept lose their tables when the writer goes.
class EntryWriter {
public:
    // `context` may be null where no entry has tables.
    EntryWriter(const EngineContext* context, XformListEntry* entries, uint32_t count)
        : context_(context), entries_(entries), kept_(count), count_(count) {}
    EntryWriter(const EntryWriter&) = delete;

    ~EntryWriter() {
        for (uint32_t i = kept_; i < count_; ++i) discard(entries_[i]);
    }

    uint32_t count() const { return count_; }
    EngineError checkRoom() const { return count_ < MOX_MAX_ENTRIES ? MOX_OK : MOX_ERR_XFORM_FULL; }
    XformListEntry& operator[](uint32_t index) const { return entries_[index]; }

    // Takes over the entry's tables, even when there is no room.
    EngineError append(XformListEntry entry) {
        if (checkRoom() != MOX_OK) {
            discard(entry);
            return MOX_ERR_XFORM_FULL;
        }
        entries_[count_++] = entry;
        return MOX_OK;
    }

    // Leaves the entries written so far to the list, and answers its new count.
    uint32_t keep() { return kept_ = count_; }

private:
    void discard(XformListEntry& entry) const {
        if (context_) releaseTables(context_, entry);
    }

    const EngineContext* context_;
    XformListEntry* entries_;
    uint32_t kept_;
    uint32_t count_;
};

// The frame of an exported appender: the count moves only if all of `write` succeeds.
template <typename Write>
EngineError appendEntries(const EngineContext* context, XformListEntry* entries, uint32_t* count,
                          Write write) {
    if (!entries || !count) return MOX_ERR_MISSING_ARGUMENT;
    EntryWriter out(context, entries, *count);
    TRY(write(out));
    *count = out.keep();
    return MOX_OK;
}

}  // namespace zoepcm

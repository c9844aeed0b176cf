// Fills a new tag from its start, in host byte order.
#pragma once

#include "base/bytes.h"
#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm {

class TagWriter {
public:
    // Whatever is not written stays zero.
    static Result<TagWriter> ofSize(const EngineContext* context, uint64_t size) {
        TagWriter writer;
        writer.bytes_ = allocate<uint8_t>(context, size);
        if (!writer.bytes_) return MOX_ERR_NO_MEMORY;
        return writer;
    }

    void append(const void* data, size_t size) {
        const MutableByteView room = MutableByteView(bytes_.span()).from(written_, size);
        std::memcpy(room.data(), data, room.size());
        written_ += room.size();
    }

    template <typename... Values>
    void put(const Values&... values) {
        (append(&values, sizeof values), ...);
    }

    Block<uint8_t> finish() { return std::move(bytes_); }

private:
    Block<uint8_t> bytes_;
    size_t written_ = 0;
};

}  // namespace zoepcm

// What a caller wants of a text tag.
#pragma once

#include <zoepcm/profile.h>

#include "base/bytes.h"

namespace zoepcm {

// The arguments of MOX_GetTagText.
struct TextRequest {
    uint32_t kind;
    uint32_t& size;
    uint32_t& code;
    void* buffer;  // null when only the size is wanted

    MutableByteView clearedBuffer() const {
        const MutableByteView bytes(static_cast<uint8_t*>(buffer), size);
        std::ranges::fill(bytes, 0);
        return bytes;
    }

    // A caller who is told of no text may print the buffer: it holds an empty, terminated one.
    void answerNoText() const {
        if (buffer) clearedBuffer();
        size = 0;
    }
};

EngineError answerFromLocalizedText(ByteView tag, const TextRequest& request);

}  // namespace zoepcm

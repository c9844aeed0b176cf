// The caller's optional word that asks for binary strings, and hears whether the text may hold any.
#pragma once

#include <zoepcm/postscript.h>

namespace zoepcm::postscript {

struct BinaryFlag {
    uint32_t* word;

    bool asked() const { return word && *word == MOX_PS_BINARY; }

    void answer(uint32_t value) const {
        if (word) *word = value;
    }
};

}  // namespace zoepcm::postscript

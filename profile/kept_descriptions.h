// The text descriptions of a loaded profile, as its file had them.
//
// Converting any other type twice gives its bytes back. The layout of a description is a guess, which can
// come out differently at saving than it did at loading, so one that has not changed is saved from this copy.
#pragma once

#include "base/bytes.h"
#include "engine/core/memory.h"
#include "engine/core/result.h"

namespace zoepcm {

// In every ICC version that opens, a description's Unicode count means characters.
inline constexpr bool kLoadingCountsCharacters = true;

class KeptDescriptions {
public:
    // Copies the descriptions among these tags, which are still in file order.
    static Result<KeptDescriptions> keep(EngineContext* context, std::span<const MutableByteView> tags);

    // The file's bytes for a tag in host order, if it is one of those kept.
    std::optional<ByteView> storedFormOf(ByteView loaded) const;

private:
    struct Forms {
        ByteView loaded;
        ByteView stored;
    };

    Block<uint8_t> bytes_;
    Block<Forms> forms_;  // sorted by their loaded bytes
};

}  // namespace zoepcm

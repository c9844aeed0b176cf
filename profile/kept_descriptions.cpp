// Keeping both forms of each text description, and finding one by the other.
#include "profile/kept_descriptions.h"

#include <zoepcm/icc.h>

#include "profile/byte_order/convert.h"

namespace zoepcm {
namespace {

// `keep` asks this of tags that are not converted yet, so the type word may still be in file
// order.
bool isDescription(ByteView tag) {
    return isTypeInEitherOrder(tag.u32(0), IC_TYPE_TEXT_DESCRIPTION);
}

}  // namespace

// Runs before the caller converts the tags themselves. One of the two copies is converted here
// with the same flag, so it comes out equal to the tag that the profile will hold, and can serve
// as the key to the other.
Result<KeptDescriptions> KeptDescriptions::keep(EngineContext* context,
                                                std::span<const MutableByteView> tags) {
    uint64_t size = 0;
    for (const ByteView tag : tags) {
        if (isDescription(tag)) size += tag.size();
    }

    KeptDescriptions kept;
    // Room for both copies of each description. The views in `forms_` point into this block, so
    // the two must live together.
    kept.bytes_ = allocateForOverwrite<uint8_t>(context, 2 * size);
    kept.forms_ = allocateForOverwrite<Forms>(context, std::ranges::count_if(tags, isDescription));
    if (!kept.bytes_ || !kept.forms_) return MOX_ERR_NO_MEMORY;

    uint8_t* next = kept.bytes_.data();
    const auto copyOf = [&](ByteView tag) {
        const MutableByteView copy(next, tag.size());
        next = std::ranges::copy(tag, next).out;
        return copy;
    };
    Forms* forms = kept.forms_.data();
    for (const ByteView tag : tags) {
        if (!isDescription(tag)) continue;
        const MutableByteView loaded = copyOf(tag);
        convertTag(loaded, kLoadingCountsCharacters);
        *forms++ = {.loaded = loaded, .stored = copyOf(tag)};
    }
    // `storedFormOf` searches by halves, so it must use this same ordering.
    std::ranges::sort(kept.forms_, std::ranges::lexicographical_compare, &Forms::loaded);
    return kept;
}

std::optional<ByteView> KeptDescriptions::storedFormOf(ByteView loaded) const {
    const Forms* found =
        std::ranges::lower_bound(forms_, loaded, std::ranges::lexicographical_compare, &Forms::loaded);
    // The search gives the first form that is not less than `loaded`. For a description edited
    // since loading that is merely a neighbour, so the bytes must be compared too.
    if (found == forms_.end() || !std::ranges::equal(found->loaded, loaded)) return std::nullopt;
    return found->stored;
}

}  // namespace zoepcm

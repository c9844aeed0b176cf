// Finding the Unicode and ScriptCode parts of a text description.
//
// Writers disagree on whether the Unicode count means characters or bytes, and on whether the parts are
// padded to 4 bytes. The layout is guessed from how well each reading agrees with the ASCII text.
#pragma once

#include "profile/byte_order/converter.h"

namespace zoepcm {

struct DescriptionLayout {
    uint64_t unicodePart;    // language code, count, text
    uint64_t unicodeLength;  // of the text, in bytes
    uint64_t scriptPart;     // code, count, text
};

// The length of the ASCII text with its terminator, if the tag holds that much.
std::optional<uint32_t> asciiLengthOf(ByteView tag, ByteOrder order);

// A layout whose texts are all inside the tag. `countsCharacters` settles what the texts leave open.
std::optional<DescriptionLayout> locateDescriptionParts(ByteView tag, ByteOrder order, bool countsCharacters);

}  // namespace zoepcm

// Byte-order conversion of a profile's parts. Even where elements overlap, no byte is converted twice in one
// pass and none that steers the pass is converted by accident. So a second pass gives the bytes back, except
// for some text descriptions (see kept_descriptions.h).
#pragma once

#include "profile/byte_order/converter.h"

namespace zoepcm {

// The header, the tag count and as much of the directory as there is.
void convertHead(MutableByteView head);

// A tag or the start of one, in the direction that its type signature tells.
void convertTag(MutableByteView tag, bool countsCharacters);

// The bodies of the types that need more than a line. The signature has been converted already.
void convertLutAToB(Converter tag);
void convertLutBToA(Converter tag);
void convertDescription(Converter tag, bool countsCharacters);
void convertLocalizedText(Converter tag);
void convertProfileSequence(Converter tag);
void convertPrivateInfo(Converter tag);
void convertPrivateSequences(Converter tag);
void convertPrivateData(Converter tag);
void convertPITables(Converter tag);

// Single items of the private tags.
void convertOperations(Converter operations, uint32_t count);
void convertPITable(Converter table);

}  // namespace zoepcm

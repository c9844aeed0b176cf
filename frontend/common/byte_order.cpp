// Readers for words that tables store in a fixed byte order. The host is little-endian.
#include <zoepcm/lowlevel/frontend.h>

#include "base/bytes.h"

using namespace zoepcm;

WclBool is_bigendian() {
    return std::endian::native == std::endian::big;
}

uint32_t CMDF_DWORDDATA(uint32_t stored) {
    return byteSwapped(stored);
}

uint16_t CMDF_WORDDATA(uint16_t stored) {
    return byteSwapped(stored);
}

uint16_t CMDF_REVWORDDATA(uint16_t stored) {
    return stored;
}

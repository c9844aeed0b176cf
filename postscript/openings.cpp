// The texts of the two openings.
#include "postscript/openings.h"

#include <zoepcm/lowlevel/postscript_generators.h>

#include "profile/readers/source.h"

namespace zoepcm::postscript {
namespace {

// Covers /WhitePoint, the one key that openColorSpace writes itself. The dictionary's size is
// declared before its contents, so a key added to the opening must raise this count.
constexpr uint32_t kColorSpaceOwnKeys = 1;
// Covers /ColorRenderingType, /CreationDate, /WhitePoint, /MatrixPQR, /TransformPQR and /RangePQR,
// which openRendering writes before the caller's own keys.
constexpr uint32_t kRenderingOwnKeys = 6;

// Without a table, anything but one component counts as ABC. With one, only 3 and 4 components
// have families of their own, and the rest fall back to /CIEBasedA.
std::string_view familyOf(bool sampled, unsigned components) {
    if (!sampled) return components == 1 ? "/CIEBasedA" : "/CIEBasedABC";
    if (components == 4) return "/CIEBasedDEFG";
    return components == 3 ? "/CIEBasedDEF" : "/CIEBasedA";
}

// Leaves the dictionary open, so the entries appended after an opening are defined inside it.
void beginDictionary(Text& text, uint8_t size) {
    text.integer(size) << " dict dup begin \r";
}

void writeWhitePoint(Text& text) {
    text << "/WhitePoint [ 0.9642 1.0 0.8249 ] def \r";
}

// Always fourteen digits, whatever the header holds. A year of two digits is one from 1990 to 2089.
void writeDate(Text& text, std::span<const uint16_t, 6> date) {
    // Year 95 becomes 1995, 5 becomes 2005, and 12024 is cut to 2024. The remainders here and
    // below keep each field at its fixed width.
    const unsigned year = date[0];
    const unsigned century = year > 99 ? 0 : year > 89 ? 1900 : 2000;
    text.integer((century + year) % 10000, 4);
    for (uint16_t field : date.subspan<1>()) text.integer(field % 100, 2);
}

// Von Kries: each cone response is scaled by the ratio of the two whites'.
void writeAdaptation(Text& text) {
    // Each procedure finds source white, source black, target white, target black and the value on
    // the stack, the value on top. `4 index` fetches the source white to divide by. `2 index`
    // fetches the target white to multiply by. The repeat then drops the four arrays from under
    // the result. Elements 3, 4 and 5 of a white are its P, Q and R. The matrix is listed by
    // columns, so its first three numbers are the weights of X.
    text << "/MatrixPQR [ 0.40024 -0.22630 0.0 0.70760 1.16532 0.0 -0.08081 0.04570 0.91822 ] def \r"
            "/TransformPQR [ { 4 index 3 get div 2 index 3 get mul 4 {exch pop} repeat } bind \r"
            " { 4 index 4 get div 2 index 4 get mul 4 {exch pop} repeat } bind \r"
            " { 4 index 5 get div 2 index 5 get mul 4 {exch pop} repeat } bind ] def \r"
            "/RangePQR [ 0.0 2.0 0.0 2.0 0.0 2.0 ] def \r";
}

}  // namespace

void openColorSpace(Text& text, uint32_t keys, bool sampled, unsigned components) {
    beginDictionary(text << "[ " << familyOf(sampled, components) << " ", keys + kColorSpaceOwnKeys);
    writeWhitePoint(text);
}

// The header supplies nothing but the creation date; the rest of the opening is constant apart
// from the declared size.
void openRendering(Text& text, uint32_t keys, const ProfileHeader& header) {
    beginDictionary(text, keys + kRenderingOwnKeys);
    text << "/ColorRenderingType 1 def \r";
    writeDate(text << "/CreationDate (", header.date);
    writeWhitePoint(text << ") def\r");
    writeAdaptation(text);
}

}  // namespace zoepcm::postscript

using namespace zoepcm::postscript;

EngineError genPS2ColorSpaceHeader(EngineContext* context, ProfileRecord*, uint8_t** text, uint32_t* length,
                                   uint32_t keys, uint32_t sampled, uint32_t components, uint32_t) {
    return deliver(context, {text, length},
                   [&](Text& out) { openColorSpace(out, keys, sampled != 0, components); });
}

EngineError genPS2CRDHeader(EngineContext* context, ProfileRecord* profile, uint8_t** text, uint32_t* length,
                            uint32_t keys, uint32_t) {
    TRY_ASSIGN(const ProfileHeader header, zoepcm::profile::readHeader(context, profile));
    return deliver(context, {text, length}, [&](Text& out) { openRendering(out, keys, header); });
}

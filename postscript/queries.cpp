// The three calls that hand PostScript to the caller: the profile's stored text, or a generated one.
#include <zoepcm/postscript.h>

#include <algorithm>
#include <array>

#include "postscript/generators.h"
#include "profile/readers/source.h"

namespace zoepcm::postscript {
namespace {

// Indexed by the header's rendering intent, so callers must first check that it is below 4. The
// trailing space belongs to the text: "/Perceptual " is handed out as 12 bytes, without a
// terminating zero.
constexpr std::array<std::string_view, 4> kIntentNames = {"/Perceptual ", "/RelativeColorimetric ",
                                                          "/Saturation ", "/AbsoluteColorimetric "};

// A stored text follows the tag's head and a word that says whether it is binary.
constexpr uint32_t kStoredTextOffset = kTagHeadSize + sizeof(uint32_t);

// Colour spaces and rendering dictionaries are served for device profiles only; the name of the
// intent is served for every class that checkClass knows.
enum class Classes { Devices, All };

// A known class that the call does not serve gives a configuration error, which keeps it apart
// from a signature that is no known class at all.
EngineError checkClass(ICSignature profileClass, Classes served) {
    switch (profileClass) {
    case IC_CLASS_INPUT:
    case IC_CLASS_DISPLAY:
    case IC_CLASS_OUTPUT: return MOX_OK;
    case IC_CLASS_LINK:
    case IC_CLASS_ABSTRACT:
    case IC_CLASS_COLOR_SPACE:
    case IC_CLASS_NAMED_COLOR: return served == Classes::All ? MOX_OK : MOX_ERR_CONFIGURATION;
    default: return MOX_ERR_UNKNOWN_CLASS;
    }
}

// The arguments that the three calls share.
struct Query {
    EngineContext* context;
    ProfileRecord* profile;
    uint8_t* buffer;
    // On entry the capacity of `buffer`, on return the number of bytes handed out, or the full
    // length when `buffer` is null.
    uint32_t* size;
    BinaryFlag binary;

    // The handles are checked before the profile's mode is read through them. `size` is not looked
    // at here but in answer(), so an unusable profile is reported ahead of a null `size`.
    Result<ProfileHeader> open(Classes served) const {
        TRY(checkHandles(context, profile));
        if (profile->descriptor.mode == MOX_OPEN_CREATE) return MOX_ERR_ACCESS_MODE;
        TRY_ASSIGN(const ProfileHeader header, profile::readHeader(context, profile));
        TRY(checkClass(header.profileClass, served));
        return header;
    }

    // The text of `tag` if the profile has it; else whatever `generate` hands out.
    template <typename Generate>
    EngineError answer(ICSignature tag, Generate generate) const {
        // Must come before handOut, which writes through `size` unconditionally.
        if (!size) return MOX_ERR_PARAMETER;
        const Result<uint32_t> stored = tagSize(*profile, tag);
        // Only an absent tag leads to generated text. Any other failure is returned, so that a
        // damaged stored text is not silently replaced by a generated one.
        if (stored.error() == MOX_ERR_TAG_NOT_FOUND) return generate();
        if (!stored) return stored.error();
        // Guards the two reads below, which take the flag word and everything after it. A tag of
        // exactly this size passes and gives an empty text.
        if (*stored < kStoredTextOffset) return MOX_ERR_INVALID_PROFILE;

        TRY_ASSIGN(const Block<uint8_t> bytes, loadTag(context, *profile, tag));
        binary.answer(viewOf(bytes).u32(kTagHeadSize));
        return handOut(viewOf(bytes).from(kStoredTextOffset));
    }

    // Without a buffer the caller hears the length; a short buffer gets what fits.
    template <typename Characters>
    EngineError handOut(const Characters& text) const {
        *size = static_cast<uint32_t>(buffer ? std::min<size_t>(*size, text.size()) : text.size());
        // `*size` has already been cut to what fits. For a text of 500 bytes and a capacity of
        // 200, 200 bytes are copied, `*size` stays 200 and the result is still MOX_OK. A caller
        // that needs the whole text asks for the length first, with a null buffer.
        if (buffer) std::copy_n(text.data(), *size, buffer);
        return MOX_OK;
    }

    // Preferred over the template for a generator's result. On failure it passes the error on and
    // leaves `*size` and the buffer untouched.
    EngineError handOut(const Result<Fragment>& text) const {
        return text ? handOut(text->bytes) : text.error();
    }
};

}  // namespace
}  // namespace zoepcm::postscript

using namespace zoepcm::postscript;

EngineError MOX_GetPS2ColorSpace(EngineContext* context, ProfileRecord* profile, uint8_t* buffer,
                                 uint32_t* size, uint32_t* binary) {
    const Query query{context, profile, buffer, size, {binary}};
    TRY_ASSIGN(const ProfileHeader header, query.open(Classes::Devices));
    // The intent is not used any further here, yet a value outside 0 to 3 refuses the profile even
    // when it has a stored colour space.
    if (header.renderingIntent >= kIntentNames.size()) return MOX_ERR_INVALID_PROFILE;
    // Generation sits in a lambda so that its work is done only when the profile has no stored
    // text.
    return query.answer(IC_TAG_PS2_COLOR_SPACE,
                        [&] { return query.handOut(generateColorSpace(context, profile, query.binary)); });
}

EngineError MOX_GetPS2ColorRendering(EngineContext* context, ProfileRecord* profile, uint32_t intent,
                                     uint8_t* buffer, uint32_t* size, uint32_t* binary) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    // The tag below is computed from the intent, so a value out of range would look up an
    // unrelated signature.
    if (intent < MOX_INTENT_PERCEPTUAL || intent > MOX_INTENT_ABSOLUTE) return MOX_ERR_PARAMETER;
    const Query query{context, profile, buffer, size, {binary}};
    // Only the outcome of the checks matters. The intent comes from the caller, not from the
    // header.
    TRY(query.open(Classes::Devices).error());
    // The four rendering tags have consecutive signatures, in the order of the intents. The
    // perceptual intent gives the first tag itself, and the next intent the one after it.
    return query.answer(IC_TAG_PS2_RENDERING0 + intent - MOX_INTENT_PERCEPTUAL, [&] {
        return query.handOut(generateRendering(context, profile, intent, query.binary));
    });
}

EngineError MOX_GetPS2ColorRenderingIntent(EngineContext* context, ProfileRecord* profile, uint8_t* buffer,
                                           uint32_t* size, uint32_t* binary) {
    const Query query{context, profile, buffer, size, {binary}};
    TRY_ASSIGN(const ProfileHeader header, query.open(Classes::All));
    if (header.renderingIntent >= kIntentNames.size()) return MOX_ERR_INVALID_PROFILE;
    return query.answer(IC_TAG_PS2_INTENT, [&] {
        // A stored text brings its own flag word, but the built-in names have none, so the answer
        // is set here.
        query.binary.answer(MOX_PS_TEXT);
        return query.handOut(kIntentNames[header.renderingIntent]);
    });
}

// This form and the two below run on the global context and otherwise behave like the calls they
// forward to.
EngineError MOXGetPS2ColorSpace(ProfileRecord* profile, uint8_t* buffer, uint32_t* size, uint32_t* binary) {
    return MOX_GetPS2ColorSpace(mox_GlobalContext, profile, buffer, size, binary);
}

EngineError MOXGetPS2ColorRendering(ProfileRecord* profile, uint32_t intent, uint8_t* buffer, uint32_t* size,
                                    uint32_t* binary) {
    return MOX_GetPS2ColorRendering(mox_GlobalContext, profile, intent, buffer, size, binary);
}

EngineError MOXGetPS2ColorRenderingIntent(ProfileRecord* profile, uint8_t* buffer, uint32_t* size,
                                          uint32_t* binary) {
    return MOX_GetPS2ColorRenderingIntent(mox_GlobalContext, profile, buffer, size, binary);
}

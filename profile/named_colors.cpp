// Looking colours up in a named-colour profile.
#include <zoepcm/lowlevel/tag_contents.h>
#include <zoepcm/lowlevel/xform.h>

#include "engine/core/checked_size.h"
#include "engine/core/pixel.h"
#include "profile/layout.h"
#include "profile/tags.h"

// Answers lookups in a named-colour tag: from name to index, from index to name, and from either
// to connection and device values. Palette does the work on a view of the tag's bytes, and its
// parse step must succeed before a colour is read. The functions that take a profile first load
// the tag through loadNamedProfile and then handle a whole array of keys. Those that take a bare
// tag parse the caller's memory directly and handle one colour.
static_assert(sizeof(NamedProfileInfo) == 76);

namespace zoepcm {
namespace {

using namespace layout::named;

// The device values that a colour has in a space, or 0 for a space that named colours are not given in.
unsigned deviceChannelsOf(ICSignature space) {
    // A space with no more than kNarrowSlots channels counts only if it is one of the three
    // listed. Above that the number of channels alone decides, up to kWideSlots.
    const unsigned channels = computNumComps(space);
    if (space == IC_SPACE_RGB || space == IC_SPACE_CMY || space == IC_SPACE_CMYK) return channels;
    const bool hasManyInks = channels > kNarrowSlots && channels <= kWideSlots;
    return hasManyInks ? channels : 0;
}

// A named-colour tag that holds all the colours it announces.
class Palette {
public:
    static Result<Palette> parse(ByteView tag) {
        if (tag.u32(0) != IC_TYPE_NAMED_COLOR2) return MOX_ERR_INVALID_PROFILE;
        const Palette palette(tag);
        // Both factors come from the tag itself, so their product is checked for overflow before
        // it is compared with the tag's size. `color` relies on this test and checks only the
        // index.
        if (!tag.holds(kColors, checkedProduct(palette.info_.colorCount, palette.colorSize_))) {
            return MOX_ERR_TAG_TRUNCATED;
        }
        return palette;
    }

    static Result<Palette> parse(const void* tag, uint32_t size) {
        return parse({static_cast<const uint8_t*>(tag), size});
    }

    const NamedProfileInfo& info() const { return info_; }

    // Compares the full width of a ColorName, so `name` must have that many readable bytes, and
    // those after a terminator must match too. If a name occurs twice, the lower index is found.
    Result<uint32_t> indexOf(const char* name) const {
        for (uint32_t index = 1; index <= info_.colorCount; ++index) {
            if (std::memcmp(color(index)->data(), name, sizeof(ColorName)) == 0) return index;
        }
        return MOX_ERR_COLOR_NAME;
    }

    // Copies the full width of a ColorName and adds no terminator.
    EngineError copyName(uint32_t index, char* name) const {
        TRY_ASSIGN(const ByteView bytes, color(index));
        std::memcpy(name, bytes.data(), sizeof(ColorName));
        return MOX_OK;
    }

    // A colour is its name, then three connection values, then its device values, each value 16
    // bits wide. `colorSize(0)` is therefore where the connection values start, and
    // `colorSize(3)`, 6 bytes further on, is where the device values start.
    EngineError copyValues(uint32_t index, const ProfileInfo& header, uint16_t* connection,
                           std::span<uint16_t> device) const {
        TRY_ASSIGN(const ByteView bytes, color(index));
        if (header.connectionSpace != IC_SPACE_LAB && header.connectionSpace != IC_SPACE_XYZ) {
            return MOX_ERR_CONFIGURATION;
        }
        // This is written before the device space is checked, so `connection` can be filled even
        // though the call fails.
        std::memcpy(connection, bytes.data() + colorSize(0), kConnectionChannels * sizeof(uint16_t));

        const unsigned channels = deviceChannelsOf(header.dataSpace);
        // The header's space decides how many values are copied, and the tag may hold more. With a
        // CMYK header and six device channels in the tag, the first four are copied. Slots beyond
        // the copied channels keep what they had.
        if (channels == 0 || channels > device.size() || channels > info_.deviceChannels) {
            return MOX_ERR_CONFIGURATION;
        }
        std::memcpy(device.data(), bytes.data() + colorSize(kConnectionChannels),
                    channels * sizeof(uint16_t));
        return MOX_OK;
    }

    EngineError copyValues(const char* name, const ProfileInfo& header, uint16_t* connection,
                           std::span<uint16_t> device) const {
        TRY_ASSIGN(const uint32_t index, indexOf(name));
        return copyValues(index, header, connection, device);
    }

private:
    // `info_` must stay declared before `colorSize_`, because members are initialised in that
    // order and the size is computed from it. With four device channels a colour takes the name
    // and 7 * 2 = 14 bytes. The 64-bit sum cannot wrap, whatever channel count the tag gives.
    explicit Palette(ByteView tag)
        : info_(tag.read<NamedProfileInfo>(kInfo)),
          colorSize_(colorSize(uint64_t{kConnectionChannels} + info_.deviceChannels)),
          colors_(tag.from(kColors)) {}

    Result<ByteView> color(uint32_t index) const {
        // Indexes start at 1, so index 1 lies at offset 0 and index 2 at `colorSize_`. Refusing 0
        // also keeps the subtraction below from wrapping.
        if (index < 1 || index > info_.colorCount) return MOX_ERR_COLOR_INDEX;
        return colors_.from((index - 1) * colorSize_, colorSize_);
    }

    NamedProfileInfo info_;
    uint64_t colorSize_;
    ByteView colors_;
};

// The palette only views the bytes in `tag`, so the two are kept and returned together.
struct NamedProfile {
    ProfileInfo header;
    Block<uint8_t> tag;
    Palette palette;  // of `tag`
};

// The profile class is checked before the tag is loaded. Callers run this before they look at
// their own arguments, so an unusable profile is reported ahead of a null pointer.
Result<NamedProfile> loadNamedProfile(EngineContext* context, ProfileRecord* profile) {
    TRY(checkHandles(context, profile));
    if (isWriteOnly(*profile)) return MOX_ERR_ACCESS_MODE;
    ProfileInfo header{};
    TRY(MOX_GetProfileInfo(context, profile, &header));
    if (header.profileClass != IC_CLASS_NAMED_COLOR) return MOX_ERR_INVALID_PROFILE;
    TRY_ASSIGN(Block<uint8_t> tag, loadTag(context, *profile, IC_TAG_NAMED_COLOR2));
    TRY_ASSIGN(const Palette palette, Palette::parse(viewOf(tag)));
    // The palette was parsed before the move, so it stays valid only because a moved Block hands
    // its memory over instead of copying it.
    return NamedProfile{header, std::move(tag), palette};
}

// `keys` are indexes or names.
template <typename Key, size_t Slots>
EngineError getValues(EngineContext* context, ProfileRecord* profile, const Key* keys,
                      uint16_t (*connection)[Slots], uint16_t (*device)[Slots], uint32_t count) {
    // The type of a key selects the `copyValues` overload, and the array type of `device[i]` tells
    // it how many slots there are.
    TRY_ASSIGN(const NamedProfile named, loadNamedProfile(context, profile));
    // Null arrays are allowed when `count` is 0, but the profile must still load.
    if (count > 0 && (!keys || !connection || !device)) return MOX_ERR_PARAMETER;
    // The first key that fails ends the call, and the values of the keys before it stay written.
    for (uint32_t i = 0; i < count; ++i) {
        TRY(named.palette.copyValues(keys[i], named.header, connection[i], device[i]));
    }
    return MOX_OK;
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_GetNamedProfileInfo(EngineContext* context, ProfileRecord* profile, NamedProfileInfo* info) {
    TRY_ASSIGN(const NamedProfile named, loadNamedProfile(context, profile));
    if (!info) return MOX_ERR_PARAMETER;
    *info = named.palette.info();
    return MOX_OK;
}

EngineError MOX_ConvertColorNameToIndex(EngineContext* context, ProfileRecord* profile,
                                        const ColorName* names, uint32_t* indexes, uint32_t count) {
    TRY_ASSIGN(const NamedProfile named, loadNamedProfile(context, profile));
    if (count > 0 && (!names || !indexes)) return MOX_ERR_PARAMETER;
    // An unknown name ends the loop, with the indexes found before it already stored.
    for (uint32_t i = 0; i < count; ++i) {
        TRY_ASSIGN(indexes[i], named.palette.indexOf(names[i]));
    }
    return MOX_OK;
}

EngineError MOX_ConvertIndexToColorName(EngineContext* context, ProfileRecord* profile,
                                        const uint32_t* indexes, ColorName* names, uint32_t count) {
    TRY_ASSIGN(const NamedProfile named, loadNamedProfile(context, profile));
    if (count > 0 && (!indexes || !names)) return MOX_ERR_PARAMETER;
    for (uint32_t i = 0; i < count; ++i) TRY(named.palette.copyName(indexes[i], names[i]));
    return MOX_OK;
}

EngineError MOX_GetIndexNamedColorValue(EngineContext* context, ProfileRecord* profile,
                                        const uint32_t* indexes, uint16_t (*connection)[4],
                                        uint16_t (*device)[4], uint32_t count) {
    // With four slots for each colour, a profile of five or more inks gets MOX_ERR_CONFIGURATION.
    // The Ext form has room for more.
    return getValues(context, profile, indexes, connection, device, count);
}

EngineError MOX_GetNamedColorValue(EngineContext* context, ProfileRecord* profile, const ColorName* names,
                                   uint16_t (*connection)[4], uint16_t (*device)[4], uint32_t count) {
    return getValues(context, profile, names, connection, device, count);
}

EngineError MOX_GetIndexNamedColorValueExt(EngineContext* context, ProfileRecord* profile,
                                           const uint32_t* indexes, uint16_t (*connection)[MOX_MAX_CHANNELS],
                                           uint16_t (*device)[MOX_MAX_CHANNELS], uint32_t count) {
    return getValues(context, profile, indexes, connection, device, count);
}

EngineError MOX_GetNamedColorValueExt(EngineContext* context, ProfileRecord* profile, const ColorName* names,
                                      uint16_t (*connection)[MOX_MAX_CHANNELS],
                                      uint16_t (*device)[MOX_MAX_CHANNELS], uint32_t count) {
    return getValues(context, profile, names, connection, device, count);
}

// Needs no profile, so only the tag's type and size are checked, not a profile class.
EngineError getIndexOfColorName(const void* tag, uint32_t tagSize, const char* name, uint32_t* index) {
    TRY_ASSIGN(const Palette palette, Palette::parse(tag, tagSize));
    TRY_ASSIGN(*index, palette.indexOf(name));
    return MOX_OK;
}

EngineError getColorNameOfIndex(const void* tag, uint32_t tagSize, uint32_t index, char* name) {
    TRY_ASSIGN(const Palette palette, Palette::parse(tag, tagSize));
    return palette.copyName(index, name);
}

EngineError getColorValueOfIndex(const void* tag, uint32_t tagSize, const ProfileInfo* header, uint32_t index,
                                 uint16_t* connection, uint16_t* device) {
    TRY_ASSIGN(const Palette palette, Palette::parse(tag, tagSize));
    // A bare pointer carries no length, so the caller must provide kNarrowSlots values at
    // `device`. A space with more channels is refused.
    return palette.copyValues(index, *header, connection, {device, kNarrowSlots});
}

EngineError getColorValueOfIndex_ex(const void* tag, uint32_t tagSize, const ProfileInfo* header,
                                    uint32_t index, uint16_t* connection, uint16_t* device) {
    TRY_ASSIGN(const Palette palette, Palette::parse(tag, tagSize));
    // Here the caller must provide kWideSlots values at `device`.
    return palette.copyValues(index, *header, connection, {device, kWideSlots});
}

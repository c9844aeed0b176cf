// The mappers: each appends the entries for one kind of mapping.
#pragma once

#include <zoepcm/lowlevel/mappers.h>

#include "engine/transform_builder/entry_writer.h"
#include "engine/transform_builder/list_builder.h"
#include "profile/private/info.h"

namespace zoepcm {

struct MapperInput {
    EngineContext* context;
    ProfileRecord* profile;
    TagSelector selector;
    XformFlags flags = 0;
};

// Only a match keeps more than 8 bits of linear light, and only a gamut check flags what its matrix clips.
enum class MatrixUse { Match, GamutCheck, PostScript };

// Which ends of a lookup table are in XYZ, whose codes have 11 bits on either path.
struct XyzEnds {
    bool input;
    bool output;
};

EngineError mapMatrix(EntryWriter& out, const MapperInput& input, MatrixUse use);
EngineError mapGray(EntryWriter& out, const MapperInput& input, ICSignature inputSpace,
                    ICSignature outputSpace);
EngineError mapTable(EntryWriter& out, const MapperInput& input, XyzEnds ends);
EngineError mapBlack(EntryWriter& out, uint32_t role, ICSignature inputSpace, ICSignature outputSpace,
                     BlackCurve black);
EngineError mapSequence(EntryWriter& out, const MapperInput& input, ProfileRecord* previous,
                        uint32_t sequenceId);

// 0 for a profile without private information.
inline Result<uint32_t> formatVersionOf(const MapperInput& input) {
    TRY(checkHandles(input.context, input.profile));
    return loadFormatVersion(input.context, *input.profile);
}

// Runs a mapper on behalf of its exported name.
template <typename Mapper, typename... Arguments>
EngineError runMapper(XformListEntry* entries, uint32_t* count, Mapper mapper, const MapperInput& input,
                      Arguments... arguments) {
    if (!input.context) return MOX_ERR_NO_CONTEXT;
    return appendEntries(input.context, entries, count,
                         [&](EntryWriter& out) { return mapper(out, input, arguments...); });
}

}  // namespace zoepcm

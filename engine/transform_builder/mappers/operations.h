// The entries for single operations of a private sequence. Their parameters come from the profile, and so are
// checked before anything is built from them.
#pragma once

#include "engine/transform_builder/mappers/mappers.h"

namespace zoepcm {

struct Operation {
    uint32_t sequenceId;
    uint32_t index;
    OperationInfo info;
};

EngineError mapMatrixOperation(EntryWriter& out, const MapperInput& input, const Operation& operation,
                               ICSignature sequenceSpace);
EngineError mapCurveOperation(EntryWriter& out, const MapperInput& input, const Operation& operation);
EngineError mapGridOperation(EntryWriter& out, const MapperInput& input, const Operation& operation);
EngineError mapSpaceOperation(EntryWriter& out, const MapperInput& input, ProfileRecord* previous,
                              uint32_t variant);
EngineError mapWarpOperation(EntryWriter& out, const MapperInput& input, const Operation& operation);
EngineError mapKGenerationOperation(EntryWriter& out, uint32_t variant);
EngineError mapUcrOperation(EntryWriter& out, const MapperInput& input, const Operation& operation);

}  // namespace zoepcm

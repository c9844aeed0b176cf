// The transform list between a profile's device and PostScript's connection space.
#pragma once

#include <array>

#include "engine/transform_builder/list.h"
#include "postscript/text.h"

namespace zoepcm::postscript {

inline constexpr std::array<float, 3> kD50White = {96.42F, 100.0F, 82.49F};

struct ProfileList {
    XformFlags flags = 0;
    bool isSequence = false;
    bool needsTable = false;
    bool keepsStoredAdaptation = false;  // XFORM_FORCE_CAT chose the table, but does not change its colours
    OwnedList list = nullptr;

    // A sampled list meets Lab. Any other meets XYZ, and holds only curves, matrices and a gray step.
    bool sampled() const { return isSequence || needsTable; }
};

// Builds and prepares the list, and adds what the profile asks for to the choices made in `start`.
Result<ProfileList> makeProfileList(EngineContext* context, ProfileRecord* profile, uint16_t intent,
                                    Direction direction, ProfileList start = {});

}  // namespace zoepcm::postscript

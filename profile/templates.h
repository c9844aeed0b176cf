// The profiles that the engine makes from nothing. Both are open for reading and writing.
#pragma once

#include "profile/record.h"

namespace zoepcm {

// MOX_CreateTemplateProfile with an owner.
Result<OwnedProfile> createTemplateProfile(EngineContext* context, ICSignature profileClass,
                                           ICSignature dataSpace);

// A display profile with the record's primaries and gammas.
Result<OwnedProfile> createMonitorProfile(EngineContext* context, const MonitorColorSpace& monitor);

}  // namespace zoepcm

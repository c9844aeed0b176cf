// Loading the lookup-table tag that a selector asks for.
#pragma once

#include <zoepcm/lowlevel/tag_readers.h>

#include "engine/core/memory.h"
#include "profile/readers/lut_view.h"

namespace zoepcm::profile {

struct LutTag {
    Block<uint8_t> bytes;
    LutView view;  // into the bytes
};

// A tag by its name, whatever it is for.
Result<LutTag> readLut(EngineContext* context, ProfileRecord* profile, ICSignature tag);

// The tag for the selector's role and intent. It must have the channels of the role's colour spaces.
Result<LutTag> readLutForRole(EngineContext* context, ProfileRecord* profile, const TagSelector& selector);

// With the same checks, the tag that the selector names.
Result<LutTag> readSelectedLut(EngineContext* context, ProfileRecord* profile, const TagSelector& selector);

}  // namespace zoepcm::profile

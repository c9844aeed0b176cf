// Calls the exported tag readers directly, with selectors that no mapping would make.
#pragma once

#include <zoepcm/profile.h>

#include "tests/fuzz/choices.h"

namespace zoepcm::test {

void callTagReaders(Choices& choose, EngineContext* context, ProfileRecord* profile);

}  // namespace zoepcm::test

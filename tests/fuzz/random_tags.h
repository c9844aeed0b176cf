// Well-formed tags of every shape that the engine reads. Changing bytes alone seldom finds these, because a
// table's length must follow its counts.
#pragma once

#include "tests/fuzz/choices.h"
#include "tests/support/profile_builder.h"

namespace zoepcm::test {

// Few enough that the grid stays at a few thousand entries.
int randomGridPoints(Choices& choose, int inputs, int outputs);

// Near the identity, mostly.
Values randomMatrix(Choices& choose);

Bytes randomCurveTag(Choices& choose);

enum class Direction { FromDevice, ToDevice };
Bytes randomTableTag(Choices& choose, int inputs, int outputs, Direction direction);

// A description of either generation, in all its forms.
Bytes randomTextTag(Choices& choose, bool localized);

Bytes randomNamedColorsTag(Choices& choose, int deviceChannels);

// Adds the information block and, for some tables, sequences and PI tables.
void addRandomPrivateTags(Choices& choose, ProfileBuilder& profile, int deviceChannels,
                          int connectionChannels);

}  // namespace zoepcm::test

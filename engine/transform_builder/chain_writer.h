// Writes mappings into a list: each mapping's own entries, with a joint in front of them.
#pragma once

#include "engine/transform_builder/joints/joint.h"
#include "engine/transform_builder/mappers/mappers.h"

namespace zoepcm {

// The flags, with XFORM_FORCE_CAT set or cleared as a profile's adaptation word asks.
XformFlags withAdaptationWord(XformFlags flags, uint32_t word);

class ChainWriter {
public:
    // The first mapping is joined to `start`, if that has a space.
    ChainWriter(EngineContext* context, XformList& list, XformFlags flags, ProfileRecord* firstProfile,
                MatrixUse matrixUse = MatrixUse::Match, const JointSide& start = {})
        : context_(context),
          list_(list),
          out_(context, list.entries, 0),
          flags_(flags),
          matrixUse_(matrixUse),
          previousProfile_(firstProfile),
          end_(start) {}

    // With `black`, a mapping that is joined to the one before it becomes the step from Lab to black ink.
    EngineError append(Mapping& mapping, BlackCurve* black);

    // Carries the chain on into a space that no mapping follows.
    EngineError joinTo(JointSide side);

    const JointSide& end() const { return end_; }

    // Leaves the entries to the list, all active, and gives it its output space.
    void finish();

private:
    Result<JointSide> sideOf(const Mapping& mapping, ICSignature space) const;
    EngineError join(const Mapping& mapping, ICSignature space);
    EngineError appendOwnEntries(const Mapping& mapping);

    EngineContext* context_;
    XformList& list_;
    EntryWriter out_;
    XformFlags flags_;
    MatrixUse matrixUse_;
    ProfileRecord* previousProfile_;
    JointSide end_;  // of the chain so far
};

}  // namespace zoepcm

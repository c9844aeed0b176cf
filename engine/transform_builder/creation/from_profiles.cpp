// The creation calls that start from profiles: each gives its profiles their roles.
#include <zoepcm/lowlevel/sampling.h>

#include "engine/transform_builder/creation/creation.h"
#include "engine/transform_builder/passes/bypass.h"
#include "profile/record.h"

namespace zoepcm {
namespace {

// The mappings of one call, all for one intent.
class Chain {
public:
    // With room for two mappings of each profile.
    static Result<Chain> forProfiles(EngineContext* context, uint64_t profiles, uint16_t intent) {
        // Room is two slots a profile because addProof may need an output and an input mapping for
        // one profile. Three profiles get six slots, though createMatching fills four at most: one
        // for the source, two for the proof and one for the destination.
        Chain chain(context, allocate<Mapping*>(context, 2 * profiles), intent);
        if (!chain.mappings_) return MOX_ERR_NO_MEMORY;
        return chain;
    }

    // Declaring the destructor suppresses the implicit move, and forProfiles needs one to return
    // the chain in a Result. Declaring the move also rules out copies, so two chains never dispose
    // of the same mappings.
    Chain(Chain&&) = default;
    ~Chain() {
        // Walks the whole block and not just the first count_ slots, so slots that were never
        // filled are passed on too.
        for (Mapping* mapping : mappings_) MOX_DisposeMapping(context_, mapping);
    }

    // Leaves out the unused slots, since createXform answers MOX_ERR_NO_MAPPING if it finds a null
    // among its mappings. The view points into the chain's block, so it must not outlive the
    // chain.
    Mappings mappings() const { return mappings_.span().first(count_); }

    // The count moves only on success, so a failed call leaves its slot to the next one; addProof
    // depends on this. There is no bounds check: callers must stay within two mappings for each
    // profile they announced to forProfiles.
    EngineError add(ProfileRecord* profile, uint32_t role) {
        TRY(MOX_GetMappingFromProfile(context_, profile, role, intent_, &mappings_[count_]));
        ++count_;
        return MOX_OK;
    }

    // A device without a preview table is simulated by going to its colours and back.
    EngineError addProof(ProfileRecord* profile) {
        const EngineError error = add(profile, MOX_ROLE_PREVIEW);
        // Success leaves here as well; only a missing preview table goes on. If the proof comes
        // second, the failed attempt leaves count_ at 1, and the output and input mappings then
        // take slots 1 and 2.
        if (error != MOX_ERR_NO_PREVIEW) return error;
        TRY(add(profile, MOX_ROLE_OUTPUT));
        return add(profile, MOX_ROLE_INPUT);
    }

    Result<bool> bypassSource() { return bypassNamedSource(context_, mappings_.data(), count_); }
    // Looks at the first mapping without checking count_, so one must have been added. Without a
    // source that is the destination's output mapping, because MOX_CreateColorMatchingXform turns
    // away a proof or a missing destination in that case.
    Result<bool> bypassMissingSource() { return bypassAnySource(context_, *mappings_[0]); }

private:
    Chain(EngineContext* context, Block<Mapping*> mappings, uint16_t intent)
        : context_(context), mappings_(std::move(mappings)), intent_(intent) {}

    EngineContext* context_;
    Block<Mapping*> mappings_;
    uint32_t count_ = 0;
    uint16_t intent_;
};

Result<OwnedProfile> openIfGiven(EngineContext* context, ProfileDescriptor* descriptor) {
    // No descriptor is not an error here: the empty owner tells createMatching to leave that
    // profile out of the chain.
    if (!descriptor) return OwnedProfile();
    return openProfile(context, *descriptor, MOX_OPEN_READ);
}

// Members go in reverse, so the source is closed first.
struct MatchingProfiles {
    static constexpr unsigned kMost = 3;

    OwnedProfile proof;
    OwnedProfile destination;
    OwnedProfile source;
};

// Adds the mappings in the order that colours pass through them: source, proof, destination. The
// chain is local, so its mappings are disposed of before the caller's profiles close.
Result<OwnedXform> createMatching(EngineContext* context, const MatchingProfiles& profiles, uint16_t intent,
                                  XformFlags flags, Progress progress) {
    TRY_ASSIGN(Chain chain, Chain::forProfiles(context, MatchingProfiles::kMost, intent));
    if (profiles.source) TRY(chain.add(profiles.source.get(), MOX_ROLE_INPUT));
    if (profiles.proof) TRY(chain.addProof(profiles.proof.get()));
    if (profiles.destination) TRY(chain.add(profiles.destination.get(), MOX_ROLE_OUTPUT));

    TRY_ASSIGN(const bool bypassed, profiles.source ? chain.bypassSource() : chain.bypassMissingSource());
    // With a source, a bypass that does not apply is an ordinary result. Without one, the bypass
    // is the only way to make the chain work, so its refusal means that a profile is missing.
    if (!profiles.source && !bypassed) return MOX_ERR_NO_PROFILE;
    // A bypass adds XFORM_COMPOSE to what the caller asked for, but createXform can still drop it,
    // for instance when XFORM_FLOAT or XFORM_DRAFT is set.
    return createXform(context, chain.mappings(), bypassed ? flags | XFORM_COMPOSE : flags, progress);
}

// Needs at least two profiles, or the length of the middle part would wrap below zero;
// MOX_CreateLinkProfile checks this. Two profiles leave the middle empty, and four send the second
// and third through addProof. The empty Progress has no callback, so nothing can cancel, and the
// caller may use the transform without testing for a null owner.
Result<OwnedXform> createLinkXform(EngineContext* context, std::span<ProfileRecord* const> profiles,
                                   uint16_t intent, XformFlags flags) {
    TRY_ASSIGN(Chain chain, Chain::forProfiles(context, profiles.size(), intent));
    TRY(chain.add(profiles.front(), MOX_ROLE_INPUT));
    for (ProfileRecord* middle : profiles.subspan(1, profiles.size() - 2)) TRY(chain.addProof(middle));
    TRY(chain.add(profiles.back(), MOX_ROLE_OUTPUT));
    return createXform(context, chain.mappings(), flags, {});
}

// `sample` and `write` are findComposeTbl and saveLinkProfile, or their 16-bit twins.
template <typename Sample>
EngineError writeLink(EngineContext* context, Xform& xform, std::span<ProfileRecord* const> profiles,
                      ProfileDescriptor& save, XformFlags flags, auto sample, auto write) {
    Sample* grid = nullptr;
    Sample* centers = nullptr;
    uint32_t points = 0;
    ICSignature inSpace = 0;
    ICSignature outSpace = 0;
    TRY(sample(context, &xform, &grid, &centers, &points, &inSpace, &outSpace));
    // The owners live until `write` has returned, so both tables are freed whether or not it
    // succeeds.
    const Owned<Sample> tables[] = {own(context, grid), own(context, centers)};
    return write(context, profiles.data(), profiles.size(), &save, grid, centers, points, inSpace, outSpace,
                 flags);
}

}  // namespace
}  // namespace zoepcm

using namespace zoepcm;

EngineError MOX_CreateColorMatchingXform(EngineContext* context, ProfileDescriptor* source,
                                         ProfileDescriptor* destination, ProfileDescriptor* proof,
                                         Xform** xform, ProgressCallback progress, UserWord user,
                                         XformFlags flags, uint16_t intent) {
    TRY(beginCreation(context, xform));
    if (!source && (proof || !destination)) return MOX_ERR_NO_PROFILE;
    // Declared here so that the profiles stay open until createMatching has returned.
    MatchingProfiles profiles;
    TRY_ASSIGN(profiles.source, openIfGiven(context, source));
    TRY_ASSIGN(profiles.proof, openIfGiven(context, proof));
    TRY_ASSIGN(profiles.destination, openIfGiven(context, destination));
    return handOver(createMatching(context, profiles, intent, flags, {progress, user}), xform);
}

EngineError MOX_CreateGamutCheckingXform(EngineContext* context, ProfileDescriptor* first,
                                         ProfileDescriptor* second, Xform** xform, ProgressCallback progress,
                                         UserWord user, XformFlags flags, uint16_t intent) {
    TRY(beginCreation(context, xform));
    if (!first) return MOX_ERR_NO_PROFILE;
    MatchingProfiles profiles;
    TRY_ASSIGN(profiles.source, openIfGiven(context, first));
    TRY_ASSIGN(profiles.destination, openIfGiven(context, second));

    // Declared after the profiles, so it goes first and its mappings are disposed of while the
    // profiles are still open.
    TRY_ASSIGN(Chain chain, Chain::forProfiles(context, MatchingProfiles::kMost, intent));
    // A single profile is checked against its own gamut table, in a chain of one mapping. With
    // two, the first supplies the colours and the second the gamut.
    TRY(chain.add(profiles.source.get(), second ? MOX_ROLE_INPUT : MOX_ROLE_GAMUT_CHECK));
    if (second) TRY(chain.add(profiles.destination.get(), MOX_ROLE_GAMUT_CHECK));
    return handOver(createXform(context, chain.mappings(), flags & ~kFoldFlags, {progress, user}), xform);
}

EngineError MOX_CreateLinkProfile(EngineContext* context, ProfileRecord* const* profiles, uint32_t count,
                                  uint16_t intent, XformFlags flags, ProfileDescriptor* save) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    // A profile can give two mappings, and those are counted in 16 bits.
    if (count < 2 || count > UINT16_MAX / 2) return MOX_ERR_PARAMETER;
    if (!profiles) return MOX_ERR_MISSING_ARGUMENT;
    const std::span sources(profiles, count);
    // Built before `save` is looked at, so an error in the profiles is reported ahead of a missing
    // or unsuitable destination.
    TRY_ASSIGN(const OwnedXform xform, createLinkXform(context, sources, intent, flags));
    if (!save) return MOX_ERR_MISSING_ARGUMENT;
    if (save->type != MOX_PROFILE_FILE && save->type != MOX_PROFILE_CALLBACK_FILE) {
        return MOX_ERR_CONFIGURATION;
    }

    // The sampler and the writer must be of the same width, 16 bits here and 8 bits below. Both
    // take the transform's own flags and not the argument, since createXform may have changed
    // those on the way.
    if (hasWordEnd(*xform)) {
        // Only the file learns of XFORM_HQ: the transform is sampled on the path that it was built for.
        return writeLink<uint16_t>(context, *xform, sources, *save, xform->flags | XFORM_HQ, findComposeTblHQ,
                                   saveLinkProfileHQ);
    }
    return writeLink<uint8_t>(context, *xform, sources, *save, xform->flags, findComposeTbl, saveLinkProfile);
}

// This call and the two below pass their arguments on unchanged with the global context; if that
// is null, they answer MOX_ERR_NO_CONTEXT.
EngineError MOXCreateColorMatchingXform(ProfileDescriptor* source, ProfileDescriptor* destination,
                                        ProfileDescriptor* proof, Xform** xform, ProgressCallback progress,
                                        UserWord user, XformFlags flags, uint16_t intent) {
    return MOX_CreateColorMatchingXform(mox_GlobalContext, source, destination, proof, xform, progress, user,
                                        flags, intent);
}

EngineError MOXCreateGamutCheckingXform(ProfileDescriptor* first, ProfileDescriptor* second, Xform** xform,
                                        ProgressCallback progress, UserWord user, XformFlags flags,
                                        uint16_t intent) {
    return MOX_CreateGamutCheckingXform(mox_GlobalContext, first, second, xform, progress, user, flags,
                                        intent);
}

EngineError MOXCreateLinkProfile(ProfileRecord* const* profiles, uint32_t count, uint16_t intent,
                                 XformFlags flags, ProfileDescriptor* save) {
    return MOX_CreateLinkProfile(mox_GlobalContext, profiles, count, intent, flags, save);
}

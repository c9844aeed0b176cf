// Makes a matching, proofing, gamut-checking or free-form transform, or a device link, and runs pixels.
#include <zoepcm/lowlevel/mapping.h>

#include "tests/fuzz/pixels.h"
#include "tests/fuzz/profile_input.h"
#include "tests/fuzz/random_profile.h"
#include "tests/fuzz/unreliable_engine.h"

namespace zoepcm::test {
namespace {

// A fold or a link samples 5^n nodes for n inputs, or 9^6 on the fine grid. Up to ten million of them are
// no fault, but they would take all the time.
bool isSlowToSample(const Bytes& source) {
    // kindOf needs a whole header. Anything shorter counts as quick.
    if (source.size() < sizeof(ProfileHeader)) return false;
    const ProfileKind kind = kindOf(source);
    // The larger side decides: four device and three connection channels count as 4 and pass,
    // while six on either side do not.
    return std::max(channelsOf(kind.space), channelsOf(kind.connectionSpace)) > 5;
}

// Stores the input's profiles in an unreliable engine, then picks one kind of transform, creates
// it under the chosen failure and runs colours and pixels through it. The draws made by the member
// initializers come before those in the constructor's body, in the order of declaration, so moving
// a member changes what an input means.
class Job {
public:
    Job(Choices& choose, std::vector<Bytes> profiles) : choose_(choose), engine_(choose) {
        // Lets any of the profiles come first; there must be at least one. With three and a draw
        // of 1, the order becomes second, third, first.
        std::rotate(profiles.begin(), profiles.begin() + choose.below(profiles.size()), profiles.end());
        maySample_ = !isSlowToSample(profiles[0]);
        // Composing samples the whole transform into a grid, so the flag goes for a source with
        // many channels. link() checks maySample_ for the same reason.
        if (!maySample_) flags_ &= ~XFORM_COMPOSE;
        const bool asFiles = choose.oneIn(6);
        for (const Bytes& profile : profiles) stored_.push_back(engine_.store(profile, asFiles));
    }

    void run() {
        // The four draws without a case of their own go to the default, a plain match from one
        // profile to the next.
        switch (choose_.below(12)) {
        case 1: return match(profile(0), nullptr, nullptr);
        case 2: return match(nullptr, profile(0), nullptr);
        case 3: return match(profile(0), profile(0), nullptr);
        case 4: return match(profile(0), profile(2), profile(1));
        case 5: return checkGamut(profile(0), profile(1));
        case 6: return checkGamut(profile(0), nullptr);
        case 7: return link();
        case 8: return chainMappings();
        default: return match(profile(0), profile(1), nullptr);
        }
    }

private:
    // The index wraps, so few profiles serve all cases: with two of them, profile(2) is the first
    // again.
    ProfileDescriptor* profile(size_t index) { return &stored_[index % stored_.size()]; }

    void createAndRun(const std::function<EngineError(Xform**)>& create) {
        Xform* xform = nullptr;
        // The failure can strike only while the transform is created. It is over before pixels
        // run.
        const EngineError error = engine_.expectHonest([&] { return create(&xform); });
        // A transform must come with success and only with success. A failed ASSERT returns from
        // this function alone, so callers still clean up.
        ASSERT_EQ(error == MOX_OK, xform != nullptr);
        if (!xform) return;
        if (choose_.oneIn(4)) observe(MOX_EnableCache(engine_, xform, MOX_CACHE_SHORT_REST));
        runColors(choose_, engine_, xform);
        runPixmap(choose_, engine_, xform);
        MOX_DisableCache(engine_, xform);
        EXPECT_EQ(MOX_DisposeXform(engine_, xform), MOX_OK);
    }

    void match(ProfileDescriptor* source, ProfileDescriptor* destination, ProfileDescriptor* proof) {
        createAndRun([&](Xform** xform) {
            return MOX_CreateColorMatchingXform(engine_, source, destination, proof, xform, nullptr, 0,
                                                flags_, intent_);
        });
    }

    void checkGamut(ProfileDescriptor* first, ProfileDescriptor* second) {
        createAndRun([&](Xform** xform) {
            return MOX_CreateGamutCheckingXform(engine_, first, second, xform, nullptr, 0, flags_, intent_);
        });
    }

    // Two to four profiles; none if one does not open.
    std::vector<ProfileRecord*> openChain() {
        std::vector<ProfileRecord*> chain(choose_.among({2, 2, 3, 4}));
        const uint32_t mode = choose_.among({MOX_OPEN_READ, MOX_OPEN_READ_WRITE});
        for (size_t i = 0; i < chain.size(); ++i) {
            // opened_ owns the record and the chain only borrows it. The plain pointer stays good
            // when opened_ grows, because moving a unique_ptr leaves its target in place.
            chain[i] = opened_.emplace_back(engine_.open(*profile(i), mode)).get();
            // The profiles opened so far stay in opened_ until the job ends. The callers go on
            // with the empty chain, so the engine is also asked for a transform or link of none.
            if (!chain[i]) return {};
        }
        return chain;
    }

    void link() {
        if (!maySample_) return;
        const std::vector<ProfileRecord*> chain = openChain();
        const Path path = scratchFile("link.icc");
        // The path is the same for all inputs, so a link left by an earlier one could otherwise
        // pass for this one's.
        std::filesystem::remove(path);
        ProfileDescriptor file = fileDescriptor(path);
        const auto write = [&] {
            return MOX_CreateLinkProfile(engine_, chain.data(), chain.size(), intent_, flags_, &file);
        };
        if (engine_.expectHonest(write) != MOX_OK) return;
        // What the engine reported as written must open again. The handle is a temporary and
        // closes before the match below opens the file itself.
        EXPECT_TRUE(engine_.open(file, MOX_OPEN_READ_WRITE));
        match(&file, nullptr, nullptr);
    }

    void chainMappings() {
        const std::vector<ProfileRecord*> chain = openChain();
        std::vector<Mapping*> mappings(chain.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            // Input and output take turns, as in a usual chain, but one role in three is drawn
            // freely.
            const uint32_t alternating = i % 2 == 0 ? MOX_ROLE_INPUT : MOX_ROLE_OUTPUT;
            const uint32_t role = choose_.oneIn(3) ? choose_.below(7) : alternating;
            observe(MOX_GetMappingFromProfile(engine_, chain[i], role, intent_, &mappings[i]));
        }
        createAndRun([&](Xform** xform) {
            return MOX_CreateXform(engine_, mappings.data(), mappings.size(), xform, nullptr, 0, flags_);
        });
        // The mappings are released only after the transform made from them is gone.
        for (Mapping* mapping : mappings) MOX_DisposeMapping(engine_, mapping);
    }

    Choices& choose_;
    UnreliableEngine engine_;
    XformFlags flags_ = chooseFlags(choose_);
    uint16_t intent_ = choose_.oneIn(6) ? choose_.below(6) : MOX_INTENT_PERCEPTUAL;
    bool maySample_ = true;
    std::vector<ProfileDescriptor> stored_;
    // Must stay behind engine_: members are destroyed in reverse order, and closing these profiles
    // needs the engine.
    std::vector<UnreliableEngine::Profile> opened_;
};

}  // namespace

void fuzzOne(std::span<const uint8_t> bytes) {
    const ProfileInput input = ProfileInput::parse(bytes);
    Choices choose(input.choices);
    Job(choose, input.profiles).run();
}

}  // namespace zoepcm::test

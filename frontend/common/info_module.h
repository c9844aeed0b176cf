// Loading a printer's info module, the life of its instance, and calling slots that may be null.
#pragma once

#include <zoepcm/lowlevel/frontend.h>

#include <optional>

namespace zoepcm {

// Null if the printer has no module or it does not load.
WclHandle* loadInfoModule(const char* model, uint16_t pdl);

// Releases the instance if that is still due, then unloads the module, if any, and clears the handle.
void unloadInfoModule(WclHandle*& module, InfoInstance& instance);

// Nothing if the module, which may be null, cannot be asked.
std::optional<int32_t> askLevel(WclHandle* module, const char* model, uint16_t pdl, InfoKind kind);

// What a module offers one component: a positive level with its table, or level 0.
struct InfoOffer {
    int32_t level = 0;
    const InfoEntryTable* table = nullptr;
};

InfoOffer askOffer(WclHandle* module, const char* model, uint16_t pdl, InfoKind kind);

// Calls the kept release function, once.
void releaseInstance(InfoInstance& instance);

// One context's conversation with its module: supplies the arguments that every slot begins with.
class InfoClient {
public:
    InfoClient(InfoInstance& instance, const char* model, uint16_t pdl)
        : instance_(instance), model_(model), pdl_(pdl) {}

    // Whether the module stored an instance word. Only then is `release` kept.
    bool start(InfoInit init, InfoRelease release) const;

    // For levels that go on, and release in the end, whatever the instance word is.
    void startUnchecked(InfoInit init, InfoRelease release) const;

    void close(InfoClose slot) const {
        if (slot) slot(&instance_.word);
    }

    // A null slot answers zero or null.
    template <typename Answer, typename... Parameters, typename... Arguments>
    Answer ask(Answer (*slot)(InfoInstanceWord*, const char*, uint16_t, Parameters...),
               Arguments... arguments) const {
        return slot ? slot(&instance_.word, model_, pdl_, arguments...) : Answer();
    }

private:
    InfoInstance& instance_;
    const char* model_;
    uint16_t pdl_;
};

}  // namespace zoepcm

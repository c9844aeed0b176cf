// An interpolation operator from Init to Kill, and the checks of the contract that all of them keep.
#pragma once

#include <zoepcm/lowlevel/interpolation_hq.h>

#include "engine/core/memory.h"
#include "tests/kernels/grid_model.h"
#include "tests/support/test_context.h"

namespace zoepcm::test {

template <typename Params>
struct Entries {
    EngineError (*init)(EngineContext*, const Params*, void**);
    XformOperRun run;
    XformOperKill kill;
};

// An operator from Init to Kill; calling it runs it.
template <typename Params>
class Operator {
public:
    Operator(TestContext& context, const Entries<Params>& entries, const Params& params)
        : context_(context), entries_(entries) {
        EXPECT_EQ(entries.init(context, &params, &state_), MOX_OK);
    }
    Operator(const Operator&) = delete;
    ~Operator() { EXPECT_EQ(entries_.kill(context_, state_), MOX_OK); }

    void* state() const { return state_; }
    EngineError run(void* pixels, uint16_t count) const {
        return entries_.run(context_, pixels, state_, count);
    }
    void operator()(void* pixels, uint16_t count) const { EXPECT_EQ(run(pixels, count), MOX_OK); }

private:
    TestContext& context_;
    Entries<Params> entries_;
    void* state_ = nullptr;
};

// The error of an Init that must fail and leave no state.
template <typename Params>
EngineError refusal(EngineError (*init)(EngineContext*, const Params*, void**), const Params& params) {
    TestContext context;
    void* state = &state;
    const EngineError error = init(context, &params, &state);
    EXPECT_EQ(state, nullptr);
    return error;
}

// The errors for a missing context, state, grid and memory. `params` are sound, but for having no grid.
template <typename Params>
void expectContract(const Entries<Params>& entries, Params params, EngineError runWithoutState,
                    EngineError killWithoutState) {
    TestContext context;
    void* state = nullptr;
    uint16_t pixel[10] = {};
    EXPECT_EQ(entries.init(nullptr, &params, &state), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(entries.run(nullptr, pixel, nullptr, 1), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(entries.kill(nullptr, nullptr), MOX_ERR_NO_CONTEXT);
    EXPECT_EQ(entries.run(context, pixel, nullptr, 1), runWithoutState);
    EXPECT_EQ(entries.kill(context, nullptr), killWithoutState);
    EXPECT_EQ(Operator(context, entries, params).run(pixel, 1), MOX_ERR_MISSING_ARGUMENT);

    // The context complains if a failed Init freed the grid, or if the Kill did not.
    sweepAllocations(context, [&] {
        params.grid = allocate<std::remove_pointer_t<decltype(params.grid)>>(context, 1).release();
        if (!params.grid) return MOX_ERR_NO_MEMORY;
        const EngineError error = entries.init(context, &params, &state);
        if (error == MOX_OK) return entries.kill(context, state);
        context.free(params.grid);
        return error;
    });
}

template <typename Params, typename Node>
Params perAxisParams(const Grid<Node>& grid, Node* nodes) {
    const auto word = [](unsigned value) { return static_cast<uint16_t>(value); };
    Params params = {word(grid.inputs()), word(grid.bits), word(grid.outputs), 0, {}, nodes};
    std::ranges::transform(grid.points, params.gridPoints, word);
    return params;
}

}  // namespace zoepcm::test

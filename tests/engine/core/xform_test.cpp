/*
 * Checks that disposing of a transform kills each operator exactly once, also when its operators
 * were disposed of earlier. The kill callback counts its calls through the operator's state
 * pointer.
 */
#include <gtest/gtest.h>
#include <zoepcm/lowlevel/xform.h>

#include "tests/support/test_context.h"

namespace zoepcm::test {
namespace {

// A transform of one operator, which counts how often it is killed.
Xform* countingXform(TestContext& context, int& kills) {
    Xform xform{};
    xform.operCount = 1;
    xform.state[0] = &kills;
    xform.kill[0] = [](EngineContext*, void* state) {
        ++*static_cast<int*>(state);
        return MOX_OK;
    };
    return context.table(std::vector{xform});
}

TEST(Xform, EachOperatorIsKilledOnceEvenAfterAFoldEmptiedTheRecord) {
    TestContext context;
    int kills = 0;
    Xform* xform = countingXform(context, kills);
    // The nested transform has an operator of its own, hence two kills in all.
    xform->kXform = countingXform(context, kills);

    disposeXformOper(context, xform);
    // The refused call must leave the transform intact, since the next one still disposes of it.
    EXPECT_EQ(MOX_DisposeXform(nullptr, xform), 1680U);
    EXPECT_EQ(MOX_DisposeXform(context, xform), MOX_OK);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(MOX_DisposeXform(nullptr, nullptr), MOX_OK);
}

}  // namespace
}  // namespace zoepcm::test

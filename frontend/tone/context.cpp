// The life of a tone context, and its settings.
#include "frontend/tone/context.h"

#include <zoepcm/lowlevel/frontend.h>

#include <algorithm>
#include <cstdlib>

#include "frontend/common/heap.h"

// Creates a tone context, fills it from one half of the built-in tables and turns the chosen steps
// into the lookup data that pixel conversion reads. A caller starts a context, sets printer or
// display defaults, and then sets colour, lightness and contrast. Steps are refused until the
// defaults have made stepDivisor nonzero. Colour steps end up in pulls and the others in the
// curves; loading tables again refreshes neither until the matching setter runs.
static_assert(sizeof(TnlParams) == 192);
// The fields before redMap add up to 4 + 3 * 2 + 194 = 204 bytes, so a new field there must take
// its room from unused. Members after printerId are not pinned.
static_assert(offsetof(TnlContext, redMap) == 204 && offsetof(TnlContext, printerId) == 9088);

namespace zoepcm::tone {
namespace {

constexpr int kShareBits = 10;
// With strengths up to 1.0 and lightness weights up to 256, a weight reaches at most 256 * 256 = 1
// << kPullBits, so keep cannot wrap below 0.
constexpr int kStrengthBits = 8;

// A nonzero stepDivisor shows that defaults were set, and steppedCurve divides by it. The step
// limits also keep the index in TNL_SetColor inside the maps.
bool accepts(const TnlContext* context, int32_t firstStep, int32_t secondStep) {
    const auto inRange = [](int32_t step) { return step >= -TNL_MAX_STEP && step <= TNL_MAX_STEP; };
    return context && context->stepDivisor != 0 && inRange(firstStep) && inRange(secondStep);
}

void computePulls(TnlContext& context) {
    for (uint32_t sum = 0; sum < kChannelSums; ++sum) {
        const uint32_t weight = context.lightnessWeights[sum / 2] * context.strength;
        context.pulls[sum] = {.keep = (1u << kPullBits) - weight,
                              .red = (context.redShare * sum >> kShareBits) * weight,
                              .green = (context.greenShare * sum >> kShareBits) * weight};
    }
}

// `step` tenths of the way from the identity to one of two curves.
Curve steppedCurve(const TnlContext& context, int32_t step, const Curve& up, const Curve& down) {
    const Curve& full = step >= 0 ? up : down;
    Curve curve;
    for (int i = 0; i < 256; ++i) {
        // stepDivisor is promoted to int, so a falling curve divides as signed numbers. Where
        // full[100] is 26, step 5 of 10 gives 100 + 5 * -74 / 10 = 63.
        curve[i] = static_cast<uint8_t>(i + std::abs(step) * (full[i] - i) / context.stepDivisor);
    }
    return curve;
}

int32_t setDefaults(TnlContext* context, uint32_t tables) {
    if (!context) return 0;
    context->gridCenter = kGridCenter;
    context->gridSide = kGridSide;
    context->stepDivisor = TNL_MAX_STEP;
    return TNL_Load_Table(context, tables);
}

}  // namespace
}  // namespace zoepcm::tone

using namespace zoepcm;
using namespace zoepcm::tone;

TnlContext* TNL_startExt(const TnlParams* params, const char* model, uint16_t pdl) {
    if (!params) return nullptr;
    TnlParams identified = *params;
    identified.printerId = GetPrnID(model, pdl);
    return TNL_start(&identified);
}

TnlContext* TNL_start(const TnlParams* params) {
    if (!params) return nullptr;
    HeapOwned<TnlContext> context = heapCreate<TnlContext>();
    if (!context) return nullptr;
    context->callerWord = params->callerWord;
    context->printerId = params->printerId;
    computePulls(*context);
    return context.release();
}

int32_t TNL_endExt(TnlContext* context) {
    return TNL_end(context);
}

int32_t TNL_end(TnlContext* context) {
    if (!context) return 0;
    heapDispose(context);
    return 1;
}

int32_t TNL_SetDefaultForPrinter(TnlContext* context) {
    return setDefaults(context, TNL_TABLES_PRINTER);
}

int32_t TNL_SetDefaultForDisplay(TnlContext* context) {
    return setDefaults(context, TNL_TABLES_DISPLAY);
}

int32_t TNL_Load_Table(TnlContext* context, uint32_t tables) {
    if (!context) return 0;
    // Any value but TNL_TABLES_PRINTER picks the display half.
    const size_t half = tables == TNL_TABLES_PRINTER ? 0 : 1;
    std::ranges::copy(rmap[half], context->redMap.begin());
    std::ranges::copy(gmap[half], context->greenMap.begin());
    std::ranges::copy(vmap[half], context->strengthMap.begin());
    std::ranges::copy(la_tbl[half], context->lightnessWeights.begin());
    std::ranges::copy(hil_tbl[half], context->lighter.begin());
    std::ranges::copy(dal_tbl[half], context->darker.begin());
    std::ranges::copy(hic_tbl[half], context->moreContrast.begin());
    std::ranges::copy(loc_tbl[half], context->lessContrast.begin());
    return 1;
}

int32_t TNL_SetColor(TnlContext* context, int32_t a, int32_t b) {
    if (!accepts(context, a, b)) return 0;
    // Rows run from the highest b down. On a grid of side 21 centred on 220, a = 3 and b = 2 give
    // 220 + 3 - 42 = 181.
    const int index = context->gridCenter + a - context->gridSide * b;
    // Truncation rounds both shares down, so together they stay within 1024.
    context->redShare = static_cast<int32_t>(context->redMap[index] * (1 << kShareBits));
    context->greenShare = static_cast<int32_t>(context->greenMap[index] * (1 << kShareBits));
    context->strength = static_cast<int32_t>(context->strengthMap[index] * (1 << kStrengthBits));
    computePulls(*context);
    return 1;
}

int32_t TNL_SetLC(TnlContext* context, int32_t lightness, int32_t contrast) {
    if (!accepts(context, lightness, contrast)) return 0;
    context->lightnessCurve = steppedCurve(*context, lightness, context->lighter, context->darker);
    context->contrastCurve = steppedCurve(*context, contrast, context->moreContrast, context->lessContrast);
    // Lightness goes first, and contrast acts on its result.
    for (int i = 0; i < 256; ++i) context->rgbCurve[i] = context->contrastCurve[context->lightnessCurve[i]];
    context->grayCurve = context->rgbCurve;
    for (int i = 0; i < kChannelSums; ++i) context->clampedCurve[i] = context->rgbCurve[std::min(i, 255)];
    return 1;
}

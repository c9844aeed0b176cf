// One table for each channel: the update operators on codes and on floats, and the Init that fills their
// tables from parametric curves.
#include <zoepcm/lowlevel/curves.h>
#include <zoepcm/lowlevel/float_operators.h>

#include "operators/arithmetic.h"
#include "operators/parametric_curve.h"
#include "operators/pixel_loop.h"

namespace zoepcm::operators {
namespace {

// Replaces each channel of a pixel by the entry that its code selects in that channel's own table.
// The Inits either adopt tables from the parameters or compute them from parametric curves, and
// all of them produce this one state type. A Run fixes the number of channels at compile time,
// checks once that the state has enough tables, and then walks the pixels. Float pixels take the
// same path, with their values rounded to codes first. Tables always hold 16-bit output codes, and
// their length is a power of two, on which the fast path of updatePixel depends.
struct ChannelTables {
    Block<uint16_t> values;  // the channels' tables, back to back
    unsigned channels = 0;
    size_t entries = 0;

    // Does not check the channel, so checkServes has to come first. With 256 entries, the table of
    // channel 2 starts at word 512.
    const uint16_t* of(size_t channel) const { return values.data() + channel * entries; }
    // A code past the end reads the last entry: with 256 entries, code 300 gives entry 255. This
    // needs at least one entry, which a shift of 1 guarantees.
    uint16_t lookUp(size_t channel, size_t code) const { return of(channel)[std::min(code, entries - 1)]; }

    // One Init serves every Run, so only a Run can tell that it was paired with too few tables.
    EngineError checkServes(unsigned wanted) const {
        // Missing tables are reported when pixels are run, since adoptTables does not test the
        // pointer.
        if (!values) return MOX_ERR_MISSING_ARGUMENT;
        // Spare tables do no harm: a state with four serves a Run of three channels, which uses
        // the first three.
        return wanted <= channels ? MOX_OK : MOX_ERR_CONFIGURATION;
    }
};

// The parameters give one precision, that of the input. Table entries are words, so kWordBits
// stands in as the output precision.
Result<Owned<ChannelTables>> adoptTables(EngineContext* context, const UpdtParams& params) {
    if (!arePrecisionsUsable(params.bits, kWordBits)) return MOX_ERR_CONFIGURATION;
    TRY_ASSIGN(auto tables, createState<ChannelTables>(context));
    tables->channels = params.channels;
    // 8 bits give 256 entries, and even 0 bits leave one, so lookUp always has a last entry.
    tables->entries = 1U << params.bits;
    // The length covers all channels, 768 words for three channels of 8 bits.
    tables->values = Block<uint16_t>(context, params.tables, tables->entries * params.channels);
    return tables;
}

// Only the input precision sets the length of a table. The entries go into the slots as they are,
// so nothing later needs the output precision.
Result<Owned<ChannelTables>> adoptTwoPrecisionTables(EngineContext* context, const Updt16PrecParams& params) {
    return adoptTables(context,
                       {.tables = params.tables, .channels = params.channels, .bits = params.inBits});
}

Result<Owned<ChannelTables>> tabulateCurves(EngineContext* context, const GammaParams& params) {
    // Checked before the loop below, which uses the channel number as an index into the parameter
    // arrays.
    if (params.channels == 0 || params.channels > MOX_MAX_CHANNELS) return MOX_ERR_CONFIGURATION;
    if (!arePrecisionsUsable(params.inBits, params.outBits)) return MOX_ERR_CONFIGURATION;
    const uint32_t entries = 1U << params.inBits;
    // The words start out uninitialized. That is fine because the loop fills one table of
    // `entries` words for each channel.
    Block<uint16_t> values = allocateForOverwrite<uint16_t>(context, entries * params.channels);
    if (!values) return MOX_ERR_NO_MEMORY;

    ParametricCurve previous;
    for (unsigned k = 0; k < params.channels; ++k) {
        TRY_ASSIGN(const ParametricCurve curve,
                   ParametricCurve::make(params.curveType[k], params.gamma[k], params.curveParams[k]));
        uint16_t* table = &values[k * entries];
        // Channels often share a curve, and copying is cheaper than evaluating it again. Only the
        // neighbor is compared, so the sequence A, B, A computes A twice. The test of k keeps the
        // empty `previous` from matching and the copy from starting before the block.
        if (k > 0 && curve == previous) {
            std::copy_n(table - entries, entries, table);
        } else {
            // The input top code maps to the end of the curve's domain, and results are scaled to
            // the output top code.
            curve.tabulate({table, entries}, maxCode(params.inBits), maxCode(params.outBits));
        }
        // Needed after a copy as well as after a computation, so that a run of equal curves is
        // computed just once.
        previous = curve;
    }
    return createState<ChannelTables>(context, ChannelTables{std::move(values), params.channels, entries});
}

// The overload for code slots. With the one below it lets updatePixel serve both kinds of pixel
// with the same body.
uint16_t codeOf(uint16_t slot) {
    return slot;
}

// A float is rounded, not interpolated: 127.6 selects entry 128.
uint16_t codeOf(float slot) {
    return nearestCode(slot);
}

// `channel` points at the first channel's slot, not at the start of the pixel. K runs from 0 to
// the channel count less one and unrolls the loop over the channels.
template <typename Slot, size_t... K>
void updatePixel(const ChannelTables& tables, Slot* channel, std::index_sequence<K...> /*channels*/) {
    // All codes are read before a slot is written. Their bitwise OR is at least as large as the
    // largest of them, and stays below a power of two if they all do: with 256 entries, 255 | 3 is
    // 255 and passes, while 256 | 3 is 259 and takes the capped path.
    const size_t code[] = {codeOf(channel[K])...};
    // `entries` is a power of two, so one test for the pixel spares its channels their caps.
    if ((code[K] | ...) < tables.entries) [[likely]] {
        ((channel[K] = tables.of(K)[code[K]]), ...);
    } else {
        ((channel[K] = tables.lookUp(K, code[K])), ...);
    }
}

// The flatten attribute inlines the calls into the loop, which matters because they are made for
// each pixel.
template <unsigned Channels, typename Slot>
[[gnu::flatten]] EngineError update(const ChannelTables& tables, Slot* pixels, size_t count) {
    // Has to precede the loop, because the lookups do not check the channel. On failure no pixel
    // has been changed.
    TRY(tables.checkServes(Channels));
    for (size_t i = 0; i < count; ++i) {
        // The step between pixels and the position of the first channel both depend on the channel
        // count, as a pixel can have slots that carry no channel.
        updatePixel(tables, pixels + i * slotsFor(Channels) + firstSlot(Channels),
                    std::make_index_sequence<Channels>());
    }
    return MOX_OK;
}

// For three channels only. A pixel with equal codes keeps them, whatever the tables say: 80, 80,
// 80 stays, while 80, 80, 81 goes through all three tables.
EngineError updateAllButNeutrals(const ChannelTables& tables, uint16_t* pixels, size_t count) {
    TRY(tables.checkServes(3));
    forEachTriple(pixels, count, [&](const Codes& in) {
        // Compares the slots before any cap, so an equal triple beyond the end of the tables is
        // also returned as it is.
        if (in[0] == in[1] && in[1] == in[2]) return in;
        return Codes{tables.lookUp(0, in[0]), tables.lookUp(1, in[1]), tables.lookUp(2, in[2])};
    });
    return MOX_OK;
}

// Ties the channel count of an entry point to its own instance of `update`, so that the loop over
// channels is unrolled for that count.
template <unsigned Channels>
EngineError runUpdate(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<ChannelTables>(context, pixels, state, count, update<Channels, uint16_t>);
}

// The same tables on float slots. The results are whole codes stored as floats.
template <unsigned Channels>
EngineError runFloatUpdate(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<ChannelTables, float>(context, pixels, state, count, update<Channels, float>,
                                             MOX_ERR_NO_XFORM);
}

}  // namespace
}  // namespace zoepcm::operators

using namespace zoepcm;
using namespace zoepcm::operators;

EngineError MOX_InitUpdt(EngineContext* context, const UpdtParams* params, void** state) {
    return initOperator(context, params, state, adoptTables);
}

EngineError MOX_InitUpdt16Prec(EngineContext* context, const Updt16PrecParams* params, void** state) {
    return initOperator(context, params, state, adoptTwoPrecisionTables);
}

// Float pixels also use 16-bit tables, so this Init shares its builder with MOX_InitUpdt.
EngineError MOX_InitFloatUpdt(EngineContext* context, const UpdtParams* params, void** state) {
    return initOperator(context, params, state, adoptTables);
}

// The result is an ordinary table state. The update operators run it, and the curves are not
// needed after Init.
EngineError MOX_InitGamma(EngineContext* context, const GammaParams* params, void** state) {
    return initOperator(context, params, state, tabulateCurves);
}

// Fits a state from MOX_InitGamma too, since that has the same type.
EngineError MOX_KillUpdt(EngineContext* context, void* state) {
    return killOperator<ChannelTables>(context, state);
}

EngineError MOX_KillUpdt16Prec(EngineContext* context, void* state) {
    return killOperator<ChannelTables>(context, state);
}

EngineError MOX_KillFloatUpdt(EngineContext* context, void* state) {
    return killOperator<ChannelTables>(context, state, MOX_ERR_MISSING_ARGUMENT);
}

// Needs a state with at least three tables.
EngineError MOX_busFudge(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runOperator<ChannelTables>(context, pixels, state, count, updateAllButNeutrals);
}

// The entry point, not the state, decides how many channels are processed. The layout of the
// pixels must therefore match the number in the name.
EngineError MOX_2B1DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<1>(context, pixels, state, count);
}

EngineError MOX_2B3DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<3>(context, pixels, state, count);
}

EngineError MOX_2B4DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<4>(context, pixels, state, count);
}

EngineError MOX_2B5DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<5>(context, pixels, state, count);
}

EngineError MOX_2B6DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<6>(context, pixels, state, count);
}

EngineError MOX_2B7DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<7>(context, pixels, state, count);
}

EngineError MOX_2B8DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<8>(context, pixels, state, count);
}

EngineError MOX_2B9DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<9>(context, pixels, state, count);
}

EngineError MOX_2B10DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<10>(context, pixels, state, count);
}

// Runs the same code as MOX_2B1DUpdt, since the output precision is already contained in the table
// entries.
EngineError MOX_2B1DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<1>(context, pixels, state, count);
}

EngineError MOX_2B3DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<3>(context, pixels, state, count);
}

EngineError MOX_2B4DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<4>(context, pixels, state, count);
}

EngineError MOX_2B5DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<5>(context, pixels, state, count);
}

EngineError MOX_2B6DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<6>(context, pixels, state, count);
}

EngineError MOX_2B7DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<7>(context, pixels, state, count);
}

EngineError MOX_2B8DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<8>(context, pixels, state, count);
}

EngineError MOX_2B9DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<9>(context, pixels, state, count);
}

EngineError MOX_2B10DUpdt16Prec(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runUpdate<10>(context, pixels, state, count);
}

// From here on the slots are floats, in units of input codes and not in 0 to 1.
EngineError MOX_Float2B1DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<1>(context, pixels, state, count);
}

EngineError MOX_Float2B3DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<3>(context, pixels, state, count);
}

EngineError MOX_Float2B4DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<4>(context, pixels, state, count);
}

EngineError MOX_Float2B5DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<5>(context, pixels, state, count);
}

EngineError MOX_Float2B6DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<6>(context, pixels, state, count);
}

EngineError MOX_Float2B7DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<7>(context, pixels, state, count);
}

EngineError MOX_Float2B8DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<8>(context, pixels, state, count);
}

EngineError MOX_Float2B9DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<9>(context, pixels, state, count);
}

EngineError MOX_Float2B10DUpdt(EngineContext* context, void* pixels, void* state, uint16_t count) {
    return runFloatUpdate<10>(context, pixels, state, count);
}

/*
 * Spells engine entry lists as one line of text and owns the list that a test has built. A Listing
 * maps a chain of roles at the relative intent, hands the mappings to a build function and keeps
 * either the list or the error, and text() spells whichever of the two it has. The usual build is
 * buildXformList with the caller's flags; a test that must alter the mappings first, or call
 * another builder, passes its own function. The destructor releases what the entries hold before
 * the list itself.
 */
#include "tests/engine/transform_builder/mappers/listing.h"

#include <zoepcm/transform.h>

#include "engine/core/memory.h"

namespace zoepcm::test {
namespace {

template <typename Block>
std::string named(const std::string& name, const Block& block) {
    // Chosen at compile time: a block without inBits must have inPrecision and outPrecision, or
    // the template does not compile.
    if constexpr (requires { block.inBits; }) {
        return name + " " + std::to_string(block.inBits) + ">" + std::to_string(block.outBits);
    } else {
        return name + " " + std::to_string(block.inPrecision) + ">" + std::to_string(block.outPrecision);
    }
}

std::string spell(const XformListEntry& entry) {
    const auto& block = entry.block;
    switch (entry.kind) {
    case 0: return named(block.matrix.jointCode == 0 ? "matrix" : "joint", block.matrix);
    case 1: return named("grid", block.grid);
    case 3: return named("gamma", block.gamma);
    case 4: return named(block.curves.inverse == 0xFFFF ? "inverse" : "curves", block.curves);
    case 8: return named("fudge", block.curves);
    case 12: return named("fine curves", block.curves);
    case 13: return named("fine grid", block.grid);
    case 18: return named("gray", block.gray);
    case 22: return named("gamut", block.matrix);
    case 23: return named("cie1994", block.cat);
    case 26: return named("ciecam97s", block.cam);
    case 27: return named("black", block.black);
    case 32: return named("ciecam02", block.cam);
    case 35: return named("to Lab", block.lab);
    case 36: return named("from Lab", block.lab);
    // Kinds without a name here show no precisions, so expected texts hold words such as "kind
    // 21".
    default: return "kind " + std::to_string(entry.kind);
    }
}

}  // namespace

std::string spell(const XformListEntry* entries, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ", ") + spell(entries[i]);
    return text;
}

Listing::Listing(TestContext& context, const std::vector<Role>& chain, XformFlags flags)
    : Listing(context, chain, [&](XformList** list, Mapping* const* mappings, uint16_t count) {
          return buildXformList(context, list, mappings, count, flags);
      }) {}

Listing::Listing(TestContext& context, const std::vector<Role>& chain, const Build& build)
    : context_(context) {
    const MappedChain mappings(context, chain, MOX_INTENT_RELATIVE);
    error_ = mappings.error();
    // A failed mapping skips the build, which leaves list_ null and keeps the first error.
    if (error_ == MOX_OK) error_ = build(&list_, mappings.data(), mappings.count());
    EXPECT_EQ(list_ != nullptr, error_ == MOX_OK);
}

Listing::~Listing() {
    // The second call must find nothing left to free.
    disposeXformList(context_, list_, 0);
    disposeXformList(context_, list_, 0);
    dispose(context_, list_);
}

std::string Listing::text() const {
    return list_ ? spell(list_->entries, list_->count) : std::to_string(error_);
}

}  // namespace zoepcm::test

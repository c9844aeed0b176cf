// Walking the entries of a list that are still switched on, and reading what any kind of entry has.
#pragma once

#include <algorithm>

#include "engine/core/pixel.h"
#include "engine/transform_builder/list.h"

namespace zoepcm {

// Where a block keeps its two precisions. Both are null for the kinds that have none.
struct PrecisionFields {
    uint16_t* in = nullptr;
    uint16_t* out = nullptr;
};
PrecisionFields precisionFields(uint32_t kind, void* block);

// An active entry, or the nothing beyond either end of the list, which is of no kind.
class Step {
public:
    Step(XformList& list, int index) : list_(&list), index_(index) {}

    explicit operator bool() const { return index_ >= 0 && index_ < count(); }
    bool operator==(const Step&) const = default;
    int index() const { return index_; }

    Step next() const { return nearest(1); }
    Step previous() const { return nearest(-1); }

    template <typename... Kinds>
    bool is(Kinds... kinds) const {
        return *this && ((entry().kind == kinds) || ...);
    }
    bool isGray(uint32_t mode) const { return is(MOX_ENTRY_GRAY) && entry().block.gray.mode == mode; }

    // A mapped matrix is of a kind that mappers write. The two other kinds come only in a caller's own list.
    bool isMappedMatrix() const { return is(MOX_ENTRY_MATRIX, MOX_ENTRY_MATRIX_GAMUT); }
    bool isMatrix() const { return isMappedMatrix() || is(MOX_ENTRY_MATRIX_ALT, MOX_ENTRY_MATRIX_GAMUT_ALT); }
    bool isGrid() const { return is(MOX_ENTRY_GRID, MOX_ENTRY_GRID_PREC); }
    bool isSampledCurves() const { return is(MOX_ENTRY_CURVES, MOX_ENTRY_CURVES_PREC, MOX_ENTRY_FUDGE); }

    XformListEntry& entry() const { return list_->entries[index_]; }
    MatrixEntry& matrix() const { return entry().block.matrix; }
    GammaParams& gamma() const { return entry().block.gamma; }
    CurveEntry& curves() const { return entry().block.curves; }
    GridEntry& grid() const { return entry().block.grid; }

    // Entries that state no precision work on 8 bits.
    PrecisionFields precisions() const { return precisionFields(entry().kind, &entry().block); }
    uint16_t inBits() const { return bitsIn(precisions().in); }
    uint16_t outBits() const { return bitsIn(precisions().out); }

    // Frees whatever tables the entry still has.
    void switchOff(const EngineContext* context) const {
        releaseTables(context, entry());
        list_->active[index_] = 0;
    }

    // A step is its own iterator, so a loop may switch the current entry off.
    const Step& operator*() const { return *this; }
    Step& operator++() { return *this = next(); }

private:
    static uint16_t bitsIn(const uint16_t* field) { return field && *field != 0 ? *field : kNormalBits; }
    int count() const { return std::min<int>(list_->count, MOX_MAX_ENTRIES); }

    Step nearest(int direction) const {
        Step step(*list_, index_ + direction);
        while (step && !list_->active[step.index_]) step.index_ += direction;
        return step;
    }

    XformList* list_;
    int index_;
};

class Steps {
public:
    explicit Steps(XformList& list) : list_(list) {}

    Step first() const { return Step(list_, -1).next(); }
    Step last() const { return end().previous(); }

    Step begin() const { return first(); }
    Step end() const { return {list_, std::min<int>(list_.count, MOX_MAX_ENTRIES)}; }

private:
    XformList& list_;
};

// The tables of sampled curves, once they have been rebuilt to the entry's precisions.
inline std::span<uint16_t> curveValues(const CurveEntry& curves) {
    return {static_cast<uint16_t*>(curves.table), size_t{curves.channels} << curves.inBits};
}

inline bool isIdentity(const CurveEntry& curves) {
    const std::span<const uint16_t> values = curveValues(curves);
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] != (i & maxCode(curves.inBits))) return false;
    }
    return true;
}

// Drops at least one bit, and rounds to the nearest.
constexpr uint32_t roundedShift(uint32_t value, unsigned droppedBits) {
    return (value + (1u << (droppedBits - 1))) >> droppedBits;
}

// What every pass asks of its arguments.
inline EngineError checkList(const EngineContext* context, const XformList* list) {
    if (!context) return MOX_ERR_NO_CONTEXT;
    return list ? MOX_OK : MOX_ERR_MISSING_ARGUMENT;
}

}  // namespace zoepcm

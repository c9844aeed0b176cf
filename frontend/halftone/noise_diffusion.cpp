// Noise-table diffusion. A pixel's ink, plus noise, is put on a scale of 30 and compared with the dots
// already placed around it, weighted so that a solid neighbourhood makes 30:
//
//       1 4 1      the oldest line
//     1 3 6 3 1    the previous line
//     4 6 *        this line
//
// The difference, at most 12 either way, is shared between the next pixel and the one below.
#include "frontend/halftone/context.h"
#include "frontend/halftone/level_packer.h"
#include "frontend/halftone/noise_tables.h"

namespace zoepcm::halftone {
namespace {

using Column = NoiseDiffusion::Column;

constexpr int32_t kSolidInk = 255;
constexpr int32_t kSolidWeight = 30;
constexpr int32_t kInkPerStep = 17;  // 255 is 15 steps, each worth two on the scale of 30
constexpr int32_t kMaxError = 12;
constexpr int64_t kMaxBlankLines = 2;

// The dots of the two lines above, a pair of bits for each column from three to the left to three to the
// right. Sliding it along takes one shift.
class DotWindow {
public:
    static constexpr int kReach = NoiseDiffusion::kMargin;
    static constexpr uint32_t kPatterns = 1U << 2 * (2 * kReach + 1);

    constexpr explicit DotWindow(uint32_t pattern = 0) : pattern_(pattern) {}

    void slide(uint32_t previous, uint32_t oldest) {
        pattern_ = (pattern_ * 4 + oldest * 2 + previous) % kPatterns;
    }
    uint32_t pattern() const { return pattern_; }

    constexpr int weight() const {
        return previous(-2) + 3 * previous(-1) + 6 * previous(0) + 3 * previous(1) + previous(2) +
               oldest(-1) + 4 * oldest(0) + oldest(1);
    }

    // A third dot would grow a thin diagonal into a worm.
    constexpr bool continuesDiagonal(int side) const {
        return !previous(0) && previous(side) && !previous(2 * side) && !oldest(side) && oldest(2 * side) &&
               !oldest(3 * side);
    }

private:
    constexpr int previous(int offset) const { return pattern_ >> 2 * (kReach - offset) & 1; }
    constexpr int oldest(int offset) const { return pattern_ >> (2 * (kReach - offset) + 1) & 1; }

    uint32_t pattern_;
};

// What a window means for the pixel below its middle.
struct Neighborhood {
    uint8_t weight;
    uint8_t leastThreshold;
};

constexpr auto kNeighborhoods = [] {
    std::array<Neighborhood, DotWindow::kPatterns> table{};
    for (uint32_t pattern = 0; pattern < table.size(); ++pattern) {
        const DotWindow window(pattern);
        const bool onDiagonal = window.continuesDiagonal(-1) || window.continuesDiagonal(1);
        table[pattern] = {static_cast<uint8_t>(window.weight()),
                          static_cast<uint8_t>(onDiagonal ? kSolidWeight : 0)};
    }
    return table;
}();

// One line of one plane, a pixel at a time.
class LineDiffuser {
public:
    LineDiffuser(const HtContext& context, uint32_t plane, uint32_t line)
        : noise_(kNoiseTables[plane]),
          column_(context.noiseDiffusion.columns.row(plane) + NoiseDiffusion::kMargin +
                  context.geometry.xOrigin),
          order_(lineOrderOf(line)),
          parity_(line % 2),
          phase_(context.geometry.xOrigin - parity_),
          noiseIndex_(context.noiseDiffusion.planes[plane].noiseIndex + context.geometry.xOrigin),
          carry_(column_->carry),
          nearDot_(column_[-1].dots[order_.current]),
          farDot_(column_[-2].dots[order_.current]) {
        for (int offset = -DotWindow::kReach; offset < DotWindow::kReach; ++offset) slideTo(column_[offset]);
    }

    uint32_t noiseIndex() const { return noiseIndex_ % kNoiseLength; }

    // Answers 1 for a dot.
    [[gnu::always_inline]] uint32_t next(int32_t ink) {
        slideTo(column_[DotWindow::kReach]);
        const Neighborhood above = kNeighborhoods[window_.pattern()];
        const int32_t weight = above.weight + 6 * nearDot_ + 4 * farDot_;
        const uint32_t noisyInk = ink + nextNoise() + kMaxNoise;
        const int32_t level =
            carry_ + column_->below[1 - parity_] + 2 * static_cast<int32_t>(noisyInk / kInkPerStep);
        const bool dot =
            (ink != 0) & ((level > std::max<int32_t>(weight, above.leastThreshold)) | (ink == kSolidInk));

        // The odd unit of an error goes right and down by turns.
        const int32_t error = std::clamp(level - weight, -kMaxError, kMaxError);
        carry_ = (error + static_cast<int32_t>(~phase_ & 1)) >> 1;
        column_->below[parity_] = static_cast<int8_t>(error - carry_);
        column_->dots[order_.current] = dot;
        (++column_)->carry = static_cast<int8_t>(carry_);
        farDot_ = std::exchange(nearDot_, dot);
        ++phase_;
        return dot;
    }

private:
    void slideTo(const Column& column) {
        window_.slide(column.dots[order_.previous], column.dots[order_.oldest]);
    }

    // Of four pixels, two draw from tables A and B, and the next two cancel what they drew. Where that was 0,
    // they skip an entry and draw for themselves.
    int32_t nextNoise() {
        const uint32_t table = phase_ % 2;
        if (phase_ % 4 < 2) return column_->noise[table] = noise_[noiseIndex_++ % kNoiseLength][table];
        const int32_t earlier = column_[-2].noise[table];
        const int32_t drawsAgain = earlier == 0;
        const int32_t drawn = noise_[(noiseIndex_ + 1) % kNoiseLength][table];
        noiseIndex_ += 1 + drawsAgain;
        return drawsAgain * drawn - earlier;
    }

    const NoiseTables& noise_;
    Column* column_;
    LineOrder order_;
    uint32_t parity_;
    uint32_t phase_;  // the page column, less one on odd lines
    uint32_t noiseIndex_;
    int32_t carry_;
    int32_t nearDot_;
    int32_t farDot_;
    DotWindow window_;
};

// A null source is a blank line; with a null destination only the state moves on.
void diffuseLine(HtContext& context, const uint8_t* source, uint8_t* destination, uint32_t plane,
                 uint32_t line) {
    const Geometry geometry = context.geometry;
    LineDiffuser diffuser(context, plane, line);
    const auto nextDot = [&diffuser, source, curve = &context.noiseDiffusion.curves[plane * kCurveSize],
                          step = context.sourceStep(), pixel = size_t{0}]() mutable {
        return diffuser.next(source ? curve[source[pixel++ * step]] : 0);
    };
    if (destination) {
        packLevels<1>(std::fill_n(destination, geometry.leftPad / 8, 0), geometry.xOrigin % 8, geometry.count,
                      nextDot);
    } else {
        auto next = nextDot;
        for (uint32_t i = 0; i < geometry.count; ++i) next();
    }
    context.noiseDiffusion.planes[plane].noiseIndex = diffuser.noiseIndex();
}

// Lets the errors fade over lines that the driver skipped, and answers the number under which this one runs.
uint32_t catchUp(HtContext& context, uint32_t plane, int32_t line) {
    NoiseDiffusion::Plane& state = context.noiseDiffusion.planes[plane];
    const int64_t advance = int64_t{line} - std::exchange(state.lastLine, line);
    if (advance < 0) state.lineCounter = 0;
    for (int64_t blank = 0; blank < std::min(advance - 1, kMaxBlankLines); ++blank) {
        diffuseLine(context, nullptr, nullptr, plane, state.lineCounter++);
    }
    return state.lineCounter++;
}

const uint8_t* builtInCurve(const HtParams& params) {
    if (params.planeFlags & HT_PLANES_COLOR) return TBIC_Convert_Data_Default;
    if (params.methodFlags & HT_1200_DPI) return TBIC_Convert_Data_Mono1200;
    return params.methodFlags & HT_600_DPI ? TBIC_Convert_Data_Mono600 : TBIC_Convert_Data_Mono300;
}

}  // namespace

void NoiseDiffusion::start(const HtParams& params) {
    columns.clear();
    planes = {};
    for (uint32_t plane = 0; plane < kPlanes; ++plane) {
        std::copy_n(builtInCurve(params), kCurveSize, &curves[plane * kCurveSize]);
    }
}

}  // namespace zoepcm::halftone

using namespace zoepcm::halftone;

int32_t TBIC_start(HtContext* context) {
    if (context) context->noiseDiffusion.start(context->params);
    return 1;
}

void TBIC_end(HtContext* context) {
    if (context) context->noiseDiffusion = {};
}

void ht1R_1bit_TBIC(HtContext* context, const void* source, uint8_t* destination, uint32_t plane,
                    int32_t line) {
    if (!context->accepts(plane, line) || context->noiseDiffusion.columns.length() == 0) return;
    const uint32_t number = source ? catchUp(*context, plane, line) : line;
    diffuseLine(*context, static_cast<const uint8_t*>(source), destination, plane, number);
}

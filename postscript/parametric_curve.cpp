// The texts of the parametric curves.
#include "postscript/parametric_curve.h"

namespace zoepcm::postscript {
namespace {

constexpr unsigned kLastType = 4;

// `exp` of a negative number aborts the print job. A dictionary's matrix gives such numbers for colours out
// of gamut, a threshold that lost its last digits lets them through a comparison, and a curve whose power
// part starts below zero (a * d + b < 0) has them by its own parameters. Every power takes this clamp but
// two whose base cannot be negative: the input of a colour space, which the interpreter keeps in 0 to 1,
// and x - c of the inverse type 2, which follows the test x >= c with the same written c.
constexpr std::string_view kNotNegative = "dup 0.0 lt { pop 0.0 } if ";

struct Numbers {
    explicit Numbers(const ParametricCurve& curve)
        : g{curve.exponent},
          a{curve.parameters[0]},
          b{curve.parameters[1]},
          c{curve.parameters[2]},
          d{curve.parameters[3]},
          e{curve.parameters[4]},
          f{curve.parameters[5]} {}

    Decimal g, a, b, c, d, e, f;
};

Decimal threshold(double value) {
    return {static_cast<float>(value)};
}

// Starts the branch for operands from `bound` upwards.
Text& from(Text& text, Decimal bound) {
    return text << "dup " << bound << " ge { ";
}

void writeForward(Text& text, unsigned type, const Numbers& numbers) {
    const auto& [g, a, b, c, d, e, f] = numbers;
    if (type == 0) {
        text << g << " exp ";
        return;
    }
    const bool startsAtRoot = type <= 2;
    from(text, startsAtRoot ? threshold(-double{b.value} / a.value) : d) << a << " mul " << b << " add ";
    text << kNotNegative << g << " exp ";
    switch (type) {
    case 1: text << " }{ 0.0 exch pop }  ifelse "; break;
    case 2: text << c << " add  }{ " << c << " exch pop } ifelse "; break;
    case 3: text << " }{ " << c << " mul } ifelse "; break;
    default: text << e << " add  }{ " << c << " mul " << f << " add } ifelse "; break;
    }
}

void writeInversePower(Text& text, const Numbers& numbers) {
    text << numbers.g << " exp " << numbers.b << " sub " << numbers.a << " div ";
}

// The straight part of types 3 and 4. A level one has no inverse, and answers its start.
void writeInverseToe(Text& text, unsigned type, const Numbers& numbers) {
    text << " }{ ";
    if (numbers.c.readsAsZero()) {
        text << "pop 0.0 ";
    } else {
        if (type == 4) text << numbers.f << " sub ";
        text << numbers.c << " div ";
    }
    text << "} ifelse ";
}

void writeInverse(Text& text, unsigned type, const Numbers& numbers) {
    const auto& [g, a, b, c, d, e, f] = numbers;
    const double toeHeight = double{c.value} * d.value;
    switch (type) {
    case 0: text << kNotNegative << g << " exp "; break;
    case 1: writeInversePower(text << kNotNegative, numbers); break;
    case 2:
        writeInversePower(from(text, c) << c << " sub ", numbers);
        text << " }{ 0.0 exch pop }  ifelse ";
        break;
    case 3:
        writeInversePower(from(text, threshold(toeHeight)) << kNotNegative, numbers);
        writeInverseToe(text, type, numbers);
        break;
    default:
        writeInversePower(from(text, threshold(toeHeight + f.value)) << e << " sub " << kNotNegative,
                          numbers);
        writeInverseToe(text, type, numbers);
        break;
    }
}

}  // namespace

EngineError writeParametricCurve(Text& text, const ParametricCurve& curve, Direction direction) {
    const Numbers numbers(curve);
    const bool inverse = direction == Direction::Rendering;
    if (curve.type > kLastType) return MOX_ERR_INVALID_PROFILE;
    if (inverse && curve.type != 0 && numbers.a.readsAsZero()) return MOX_ERR_INVALID_PROFILE;

    text << "{ ";
    (inverse ? writeInverse : writeForward)(text, curve.type, numbers);
    text << "} bind ";
    return MOX_OK;
}

}  // namespace zoepcm::postscript

// The cone spaces in which one white is adapted to another by scaling each response.
#pragma once

#include <array>

namespace zoepcm {

// Both matrices are the published ones. They are rounded, and so not quite each other's inverse.
struct ConeSpace {
    std::array<float, 9> fromXyz;
    std::array<float, 9> toXyz;
};

inline constexpr ConeSpace kBradfordCones = {
    {0.8951F, 0.2664F, -0.1614F, -0.7502F, 1.7135F, 0.0367F, 0.0389F, -0.0685F, 1.0296F},
    {0.9870F, -0.1471F, 0.1600F, 0.4323F, 0.5184F, 0.0493F, -0.0085F, 0.0400F, 0.9685F}};

inline constexpr ConeSpace kHuntPointerEstevezCones = {
    {0.40024F, 0.7076F, -0.08081F, -0.2263F, 1.16532F, 0.0457F, 0, 0, 0.91822F},
    {1.85995F, -1.12939F, 0.2199F, 0.36119F, 0.63881F, 0, 0, 0, 1.08906F}};

}  // namespace zoepcm

#pragma once
// The simulator's soft limiter. The chip's stand-in renders at a fixed gain,
// and a strum of many voices, or both synthesizers played together, can
// pass full scale; a hard clip there is heard as a crackle and a recording
// with samples cut off at full scale is no measure of anything. Below
// kKnee the sound passes unchanged; above, it bends smoothly towards
// kCeiling, which it never reaches.

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace limiter {

constexpr float kKnee = 0.75f;
constexpr float kCeiling = 0.97f;

inline float limit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    constexpr float span = kCeiling - kKnee;
    // Slope 1 at the knee, so quiet passages and loud ones join without a
    // step; held just under the ceiling where tanh rounds to 1.
    const float bent = std::min(kKnee + span * std::tanh((a - kKnee) / span), kCeiling - 1e-4f);
    return std::copysign(bent, x);
}

inline void limit(float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) samples[i] = limit(samples[i]);
}

}  // namespace limiter

#pragma once
// Pitch by resampling: SDL2_mixer cannot change playback speed, so a pitched sound is a
// resampled copy of the clip's samples (shorter for higher pitch).
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

// Pitches are rounded to hundredths (and clamped) so random pitches share a few cached copies.
float QuantizePitch(float pitch);
int PitchKey(float pitch);  // the quantized pitch in hundredths

// Linear-interpolation resampling of interleaved 16-bit frames: the result has
// round(frames / pitch) frames (at least one when the input has any).
std::vector<std::int16_t> ResampleForPitch(std::span<const std::int16_t> samples, int channels, float pitch);

}  // namespace eng

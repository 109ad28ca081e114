/*
 * Makes a pitched copy of a clip by reading its frames at a step equal to the quantized pitch and
 * blending neighbouring frames.
 */
#include "engine/audio/PitchResampler.h"

#include <algorithm>
#include <cmath>

namespace eng {

int PitchKey(float pitch) {
    if (!std::isfinite(pitch)) pitch = 1.0f;
    // Gives 5 to 800; 1.234 becomes 123.
    return static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f));
}

float QuantizePitch(float pitch) { return static_cast<float>(PitchKey(pitch)) / 100.0f; }

std::vector<std::int16_t> ResampleForPitch(std::span<const std::int16_t> samples, int channels, float pitch) {
    if (channels <= 0) return {};
    const std::size_t inFrames = samples.size() / static_cast<std::size_t>(channels);
    if (inFrames == 0) return {};
    const double step = QuantizePitch(pitch);
    // 1000 frames at pitch 2 become 500; 3 frames at pitch 8 round to 0, hence the minimum of one.
    const auto outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(inFrames / step)));
    std::vector<std::int16_t> out(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        const double position = static_cast<double>(frame) * step;
        const std::size_t first = std::min(static_cast<std::size_t>(position), inFrames - 1);
        // Past the last frame both neighbours are that frame: 2 frames at pitch 0.5 make 4, the
        // last at position 1.5, which repeats frame 1.
        const std::size_t second = std::min(first + 1, inFrames - 1);
        const double weight = std::clamp(position - static_cast<double>(first), 0.0, 1.0);
        for (int c = 0; c < channels; ++c) {
            const double a = samples[first * channels + c];
            const double b = samples[second * channels + c];
            out[frame * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * weight));
        }
    }
    return out;
}

}  // namespace eng

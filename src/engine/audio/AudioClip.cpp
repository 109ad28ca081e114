/*
 * Implements a clip handle as a shared pointer to one data record, so copies see the same name,
 * length and payload. A null pointer means no clip, and the getters answer it with empty or zero
 * values.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace eng {

struct AudioClip::Data {
    std::string name;
    std::filesystem::path path;
    double seconds = 0.0;
    std::shared_ptr<ClipPayload> payload;
};

AudioClip AudioClip::Silent(std::string name) { return WithDuration(std::move(name), 0.0); }

AudioClip AudioClip::WithDuration(std::string name, double seconds, std::filesystem::path path) {
    AudioClip clip;
    clip.data_ = std::make_shared<Data>();
    clip.data_->name = std::move(name);
    clip.data_->path = std::move(path);
    // NaN, infinite and negative lengths become 0, which IsAudible reports as not audible.
    clip.data_->seconds = (std::isfinite(seconds) && seconds > 0.0) ? seconds : 0.0;
    return clip;
}

bool AudioClip::IsAudible() const { return data_ && !data_->path.empty() && data_->seconds > 0.0; }

const std::string& AudioClip::Name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

const std::filesystem::path& AudioClip::Path() const {
    static const std::filesystem::path none;
    return data_ ? data_->path : none;
}

double AudioClip::DurationSeconds() const { return data_ ? data_->seconds : 0.0; }

std::int64_t AudioClip::DurationMicroseconds() const {
    return static_cast<std::int64_t>(std::llround(DurationSeconds() * 1e6));
}

ClipPayload* AudioClip::Payload() const { return data_ ? data_->payload.get() : nullptr; }

// Const because it changes the shared record, not the handle. On an empty handle the payload is
// not stored.
void AudioClip::SetPayload(std::shared_ptr<ClipPayload> payload) const {
    if (data_) data_->payload = std::move(payload);
}

}  // namespace eng

/*
 * Samples keyed tracks and finds a controller's states, clips and parameters by linear search,
 * giving the first match or null. The pointers lead into the controller's vectors, so growing
 * those vectors can leave them dangling.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace eng {

glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Needs keys sorted by time. The early returns leave a key on both sides: with keys at 0, 1
    // and 2, time 1 gives next 2 and prev 1.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    if (property == TrackProperty::Active) return prev->value;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

const AnimatorStateData* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace eng

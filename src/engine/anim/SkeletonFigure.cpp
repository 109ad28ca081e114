/*
 * Poses a bone tree from the animations playing on numbered tracks. SetAnimation puts an entry on
 * a track, Advance moves the entries' times and runs completion callbacks, and ComputePose then
 * samples their timelines and chains the bones from parent to child. The pose is rebuilt from the
 * setup pose each time, so nothing accumulates between frames. Bones must be listed after their
 * parents, and keys sorted by time.
 */
#include "engine/anim/SkeletonFigure.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Without keys the result is the neutral value, 1 for scale and 0 otherwise, so the bone keeps its
// setup pose. Times outside the keys hold the first or last value, which also guarantees the
// search below a key on either side. Keys of 0 at 0 s and 18 at 0.5 s give 9 at 0.25 s.
glm::vec3 BoneTimeline::Sample(float time) const {
    if (keys.empty()) return kind == Kind::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const BoneKey& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

// A bone lies along its own x axis, so only scale.x changes its length.
glm::vec2 BonePose::Tip(float length) const { return origin + Rotate({length * scale.x, 0}, rotation); }

const SkeletonAnimation* SkeletonData::FindAnimation(const std::string& name) const {
    for (auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

int SkeletonData::FindBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// An unknown name leaves the track playing what it had. The returned entry belongs to the track
// and dies when the track is set again or cleared; growing tracks_ does not move it, as the
// entries are held by pointer.
TrackEntry* SkeletonFigure::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) return nullptr;
    const SkeletonAnimation* anim = data ? data->FindAnimation(name) : nullptr;
    if (!anim) {
        LogWarning("Figure '" + gameObject()->name + "' has no animation '" + name + "'");
        return nullptr;
    }
    if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = name;
    entry->loop = loop;
    entry->duration = anim->duration;
    tracks_[static_cast<std::size_t>(track)] = std::move(entry);
    // Posed at once, so pose() shows the new animation before the next Update.
    ComputePose();
    return tracks_[static_cast<std::size_t>(track)].get();
}

TrackEntry* SkeletonFigure::GetCurrent(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].get();
}

void SkeletonFigure::ClearTrack(int track) {
    if (TrackEntry* e = GetCurrent(track)) {
        (void)e;
        // The slot stays, empty, so other tracks keep their numbers. The pose changes at the next
        // ComputePose.
        tracks_[static_cast<std::size_t>(track)].reset();
    }
}

void SkeletonFigure::Update() { Advance(Time::deltaTime()); }

void SkeletonFigure::Advance(float dt) {
    // Indexed, because a callback may call SetAnimation and so resize tracks_.
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* e = tracks_[i].get();
        if (!e) continue;
        const float before = e->time;
        e->time += dt * timeScale;
        if (e->duration <= 0) continue;
        // One completion per finished play; a once-only play completes once.
        const int playsBefore = static_cast<int>(std::floor(before / e->duration));
        const int playsNow = static_cast<int>(std::floor(e->time / e->duration));
        // A looping entry going from 0.9 to 2.1 with duration 1 completes twice in this step. When
        // time runs backwards the difference is negative and no callback runs.
        int completions = e->loop ? playsNow - playsBefore : (!e->completedOnce && e->time >= e->duration ? 1 : 0);
        if (!e->loop && completions) e->completedOnce = true;
        while (completions-- > 0 && e->onComplete) {
            // The callback may replace its own entry, which would destroy the function while it
            // runs; the copy keeps it alive.
            auto call = e->onComplete;
            call(*e);
            if (tracks_.size() <= i || tracks_[i].get() != e) break;   // replaced from the callback
        }
    }
    ComputePose();
}

void SkeletonFigure::ComputePose() {
    if (!data) return;
    const auto& bones = data->bones;
    std::vector<glm::vec2> offset(bones.size(), glm::vec2(0.0f)), scale(bones.size(), glm::vec2(1.0f));
    std::vector<float> rotation(bones.size(), 0.0f);
    // Values overwrite rather than add: for the same bone and kind, the highest track wins.
    for (auto& entry : tracks_) {
        if (!entry) continue;
        const SkeletonAnimation* anim = data->FindAnimation(entry->animation);
        if (!anim) continue;
        float t = entry->time;
        // With duration 1, a time of 2.25 samples at 0.25 when looping; a once-only play holds its
        // last pose.
        if (anim->duration > 0) t = entry->loop ? std::fmod(t, anim->duration) : std::min(t, anim->duration);
        for (const auto& tl : anim->timelines) {
            if (tl.bone < 0 || static_cast<std::size_t>(tl.bone) >= bones.size()) continue;
            const glm::vec3 v = tl.Sample(t);
            const auto b = static_cast<std::size_t>(tl.bone);
            switch (tl.kind) {
                case BoneTimeline::Kind::Rotate: rotation[b] = v.x; break;
                case BoneTimeline::Kind::Translate: offset[b] = {v.x, v.y}; break;
                case BoneTimeline::Kind::Scale: scale[b] = {v.x, v.y}; break;
            }
        }
    }
    pose_.assign(bones.size(), BonePose{});
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = bones[i];
        BonePose p;
        const glm::vec2 local = b.position + offset[i];
        // A parent's pose must already be computed, so a bone whose parent does not come before it
        // is placed as a root.
        if (b.parent >= 0 && static_cast<std::size_t>(b.parent) < i) {
            const BonePose& parent = pose_[static_cast<std::size_t>(b.parent)];
            // The placeholder's head sits at {44, 0} under a torso turned 90 degrees, which puts
            // its origin at {0, 44}.
            p.origin = parent.origin + Rotate(local * parent.scale, parent.rotation);
            p.rotation = parent.rotation + b.rotation + rotation[i];
            p.scale = parent.scale * scale[i];
        } else {
            p.origin = local;
            p.rotation = b.rotation + rotation[i];
            p.scale = scale[i];
        }
        pose_[i] = p;
    }
}

std::shared_ptr<SkeletonData> SkeletonFigure::MakePlaceholder(const std::vector<std::string>& animations) {
    auto d = std::make_shared<SkeletonData>();
    const Color body = Color::FromRGBA8(200, 200, 210);
    d->bones = {
        {"root", -1, {0, 0}, 90, 40, 22, body},        // torso, pointing up
        {"head", 0, {44, 0}, 0, 22, 22, body},
        {"armL", 0, {36, 10}, 150, 30, 8, body},
        {"armR", 0, {36, -10}, -150, 30, 8, body},
        {"legL", -1, {-6, 0}, -100, 36, 9, body},
        {"legR", -1, {6, 0}, -80, 36, 9, body},
    };
    float sway = 6;
    // Each further name sways 2 degrees wider: 6 for the head and 18 for the arms in the first,
    // then 8 and 24. The timelines address bones by their index in the list above, and start and
    // end at 0 so that loops join smoothly.
    for (const auto& name : animations) {
        SkeletonAnimation a;
        a.name = name;
        a.duration = 1.0f;
        a.timelines.push_back({2, BoneTimeline::Kind::Rotate, {{0, {0, 0, 0}}, {0.5f, {sway * 3, 0, 0}}, {1, {0, 0, 0}}}});
        a.timelines.push_back({3, BoneTimeline::Kind::Rotate, {{0, {0, 0, 0}}, {0.5f, {-sway * 3, 0, 0}}, {1, {0, 0, 0}}}});
        a.timelines.push_back({1, BoneTimeline::Kind::Rotate, {{0, {0, 0, 0}}, {0.5f, {sway, 0, 0}}, {1, {0, 0, 0}}}});
        d->animations.push_back(std::move(a));
        sway += 2;
    }
    return d;
}

}  // namespace eng

/*
 * Builds the keyframe tables and small state machines that animate the shell's screens. Each
 * public function builds its controller on the first call and hands out the same shared, constant
 * object afterwards. Tracks find their targets by object name, so these names have to agree with
 * the ones the scene and panel builders give their nodes.
 */
#include "scenes/ShellAnimations.h"

namespace scenes {
namespace {

using eng::AnimationTrack;
using eng::Keyframe;
using eng::TrackProperty;

// With y and z left out this also serves single-value tracks: for Alpha and Active the first
// number is the value, as in V(0.6f, 0).
Keyframe V(float t, float x, float y = 0, float z = 0) { return {t, {x, y, z, 0}}; }
// Scales x and y alike and holds z at 1, so a flat element keeps its depth scale while it grows.
Keyframe S(float t, float s) { return {t, {s, s, 1, 0}}; }

AnimationTrack Track(const char* path, TrackProperty property, std::vector<Keyframe> keys) {
    return AnimationTrack{path, property, std::move(keys)};
}

eng::AnimationClip Clip(const char* name, float length, bool loop, std::vector<AnimationTrack> tracks,
                        std::vector<eng::AnimationEvent> events = {}) {
    return eng::AnimationClip{name, length, loop, std::move(tracks), std::move(events)};
}

}  // namespace

std::shared_ptr<const eng::AnimatorController> CurtainController() {
    static const auto controller = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        // Half positions: off screen (wider than any phone's canvas), near the edges, just overlapping.
        constexpr float kOut = 1500, kNear = 800, kIn = 4;
        // The positions are those of each half's inner edge, because the scene gives Left a pivot
        // on its right side and Right one on its left. Closed, the left half ends at 4 and the
        // right half begins at -4, an overlap of 8 units that leaves no seam. The emblem stays at
        // scale 0 until 0.25 s and grows while the gap shuts.
        c->clips = {Clip("Closing", 0.35f, false,
                         {Track("Left", TrackProperty::LocalPosition, {V(0, -kOut), V(0.05f, -kNear), V(0.35f, kIn)}),
                          Track("Right", TrackProperty::LocalPosition, {V(0, kOut), V(0.05f, kNear), V(0.35f, -kIn)}),
                          Track("Emblem", TrackProperty::LocalScale, {S(0, 0), S(0.25f, 0), S(0.35f, 1)})}),
                    Clip("Opening", 0.45f, false,
                         {Track("Left", TrackProperty::LocalPosition, {V(0, kIn), V(0.45f, -kOut)}),
                          Track("Right", TrackProperty::LocalPosition, {V(0, -kIn), V(0.45f, kOut)}),
                          Track("Emblem", TrackProperty::LocalScale, {S(0, 1), S(0.12f, 0)})})};
        c->states = {{"Closing", "Closing", 1.0f}, {"Opening", "Opening", 1.0f}};
        c->entryState = "Closing";
        c->parameters = {{"exit", eng::ParameterType::Trigger, 0}};
        // No transition leads back from "Opening", so another closing has to start from the entry
        // state again.
        c->transitions = {{"Closing", "Opening", {{"exit", eng::ConditionMode::If, 0}}, false, 1.0f}};
        return c;
    }();
    return controller;
}

std::shared_ptr<const eng::AnimatorController> SplashController() {
    static const auto controller = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        // The emblem reaches its largest scale, 1.12, at 0.35 s, the same moment kSplashSoundAt
        // fires the sound. The fade starts at 2.6 - 0.4 = 2.2 s and is complete at 2.6 s, exactly
        // when "GoToScene" fires, so the scene changes behind a fully opaque cover. Change
        // kSplashLength and the fade and the event move together.
        c->clips = {Clip("Splash", kSplashLength, false,
                         {Track("Emblem", TrackProperty::LocalScale,
                                {S(0, 0.2f), S(0.35f, 1.12f), S(0.55f, 0.96f), S(0.7f, 1.0f), S(kSplashLength, 1.04f)}),
                          Track("Emblem", TrackProperty::LocalEulerAngles, {V(0, 0, 0, -90), V(0.55f, 0, 0, 0)}),
                          Track("Title", TrackProperty::Alpha, {V(0, 0), V(0.6f, 0), V(1.1f, 1)}),
                          Track("Subtitle", TrackProperty::Alpha, {V(0, 0), V(1.0f, 0), V(1.5f, 1)}),
                          Track("Fade", TrackProperty::Alpha, {V(0, 0), V(kSplashLength - 0.4f, 0), V(kSplashLength, 1)})},
                         {eng::AnimationEvent{kSplashSoundAt, "PlaySound", "", 0, 0},
                          eng::AnimationEvent{kSplashLength, "GoToScene", "", 0, 0}})};
        c->states = {{"Splash", "Splash", 1.0f}};
        c->entryState = "Splash";
        return c;
    }();
    return controller;
}

std::shared_ptr<const eng::AnimatorController> PanelController() {
    static const auto controller = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        // Opening overshoots to 1.04 at 0.18 s before settling at 1, and opacity is already full
        // at 0.15 s. Closing takes 0.3 s, which has to stay below the delay after which the panel
        // is hidden, or the fade would be cut off.
        c->clips = {Clip("Open", 0.25f, false,
                         {Track("Window", TrackProperty::LocalScale, {S(0, 0.8f), S(0.18f, 1.04f), S(0.25f, 1)}),
                          Track("", TrackProperty::Alpha, {V(0, 0), V(0.15f, 1)})}),
                    Clip("Close", 0.3f, false,
                         {Track("Window", TrackProperty::LocalScale, {S(0, 1), S(0.3f, 0.8f)}),
                          Track("", TrackProperty::Alpha, {V(0, 1), V(0.3f, 0)})})};
        c->states = {{"Open", "Open", 1.0f}, {"Close", "Close", 1.0f}};
        c->entryState = "Open";
        c->parameters = {{"exit", eng::ParameterType::Trigger, 0}};
        c->transitions = {{"Open", "Close", {{"exit", eng::ConditionMode::If, 0}}, false, 1.0f}};
        return c;
    }();
    return controller;
}

std::shared_ptr<const eng::AnimatorController> CardController() {
    static const auto controller = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        // "Idle" writes scale 1 and switches the highlight off explicitly, so a card leaving
        // "Selected" in mid-pulse does not keep its larger size. "Selected" loops, and its first
        // and last keys are both 1.06, so the pulse repeats without a jump.
        c->clips = {Clip("Idle", 0.15f, false,
                         {Track("", TrackProperty::LocalScale, {S(0, 1)}),
                          Track("Highlight", TrackProperty::Active, {V(0, 0)})}),
                    Clip("Selected", 1.2f, true,
                         {Track("", TrackProperty::LocalScale, {S(0, 1.06f), S(0.6f, 1.1f), S(1.2f, 1.06f)}),
                          Track("Highlight", TrackProperty::Active, {V(0, 1)})})};
        c->states = {{"Idle", "Idle", 1.0f}, {"Selected", "Selected", 1.0f}};
        c->entryState = "Idle";
        c->parameters = {{"selected", eng::ParameterType::Bool, 0}};
        // One boolean drives both directions, so the card follows its current value and needs no
        // trigger to return.
        c->transitions = {{"Idle", "Selected", {{"selected", eng::ConditionMode::If, 0}}, false, 1.0f},
                          {"Selected", "Idle", {{"selected", eng::ConditionMode::IfNot, 0}}, false, 1.0f}};
        return c;
    }();
    return controller;
}

}  // namespace scenes

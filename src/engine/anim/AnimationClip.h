#pragma once
// Animation data: clips of keyed tracks on an object and its children, with events,
// and the state machine (states, parameters, transitions) an animator runs. Data is
// shared between animators; build it in code or load it with the scene.
#include "engine/Records.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class TrackProperty { LocalPosition, LocalScale, LocalEulerAngles, Color, Alpha, Active };

struct Keyframe {
    float time = 0;
    glm::vec4 value{0.0f};   // x,y,z for vectors; r,g,b,a for colour; x for alpha and active
};

// One property of one object, keyed over time (linear between keys; Active steps).
struct AnimationTrack {
    std::string path;   // child path from the animator's object ("" = the object itself)
    TrackProperty property = TrackProperty::LocalPosition;
    std::vector<Keyframe> keys;
    glm::vec4 Sample(float time) const;
};

// A named call into the animator's object at a time of the clip.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

enum class ParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;                 // a state name, or "Any"
    std::string to;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalized time of `from`
};

struct AnimatorStateData {
    std::string name;
    std::string clip;                 // empty: a state that holds the pose
    float speed = 1.0f;
};

struct AnimatorController {
    std::string entryState;
    std::vector<AnimatorStateData> states;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    const AnimatorStateData* FindState(const std::string& name) const;
    const AnimationClip* FindClip(const std::string& name) const;
    const AnimatorParameter* FindParameter(const std::string& name) const;
};

}  // namespace eng

#pragma once
// A small skeletal-figure runtime for the avatar figures: bones in a tree, named
// animations that key bone rotation, offset and scale, and tracks that play one
// animation each (the figures use track 0), once or looping, with a completion
// callback. Setting an animation on a track replaces what it played. The pose is
// computed every frame; the figure is drawn as one quad per bone.
#include "engine/Component.h"
#include "engine/Records.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct BoneData {
    std::string name;
    int parent = -1;              // index of the parent bone, -1 for the root
    glm::vec2 position{0.0f};     // offset from the parent's origin, in the parent's frame
    float rotation = 0;           // degrees, counter-clockwise
    float length = 10;
    float width = 4;
    Color color = Color::White();
};

struct BoneKey {
    float time = 0;
    glm::vec3 value{0.0f};        // rotation: x; translate: x,y; scale: x,y
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    int bone = 0;
    Kind kind = Kind::Rotate;
    std::vector<BoneKey> keys;    // offsets from the setup pose (scale multiplies)
    glm::vec3 Sample(float time) const;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 1;
    std::vector<BoneTimeline> timelines;
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SkeletonAnimation> animations;
    const SkeletonAnimation* FindAnimation(const std::string& name) const;
    int FindBone(const std::string& name) const;
};

// What a track is playing.
struct TrackEntry {
    std::string animation;
    bool loop = false;
    float time = 0;
    float duration = 0;
    std::function<void(TrackEntry&)> onComplete;   // at every end of a play
    bool completedOnce = false;
};

// One bone's place after the pose: origin, rotation (degrees) and scale in the figure's space.
struct BonePose {
    glm::vec2 origin{0.0f};
    float rotation = 0;
    glm::vec2 scale{1.0f};
    glm::vec2 Tip(float length) const;
};

class SkeletonFigure final : public Component {
public:
    std::shared_ptr<const SkeletonData> data;
    float timeScale = 1.0f;
    Color color = Color::White();

    explicit SkeletonFigure(std::shared_ptr<const SkeletonData> d = nullptr) : data(std::move(d)) {}

    // Plays `name` on a track at once; none (and a log line) when the figure lacks it.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    TrackEntry* GetCurrent(int track);
    void ClearTrack(int track);
    const std::vector<BonePose>& pose() const { return pose_; }

    void Advance(float dt);
    void Update() override;
    void Awake() override { ComputePose(); }

    // A jointed placeholder figure with the given animation names (gentle sways).
    static std::shared_ptr<SkeletonData> MakePlaceholder(const std::vector<std::string>& animations);

private:
    void ComputePose();
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    std::vector<BonePose> pose_;
};

}  // namespace eng

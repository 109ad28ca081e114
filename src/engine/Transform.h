#pragma once
// Position, rotation and scale of an object, relative to its parent. Rotations are
// quaternions; Euler angles are degrees applied z, then x, then y (the engine's
// convention); the world is left-handed with y up and z forward. The world matrix
// and the world rotation are remembered; a local value that changes (through its
// setter) or a new parent marks them out of date here and below, so a world query
// on an unchanged branch is a flag test.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : worldTurns_(FirstStamp()), owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalPositionXY(float x, float y) { SetLocalPosition({x, y, localPosition_.z}); }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values (computed through the parents).
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& delta) { SetLocalPosition(localPosition_ + delta); }

    // A change stamp for those who remember something worked out from the world rotation: while
    // turnVersion() returns the same number, the world rotation (through every parent, and the
    // parent itself) is the same. It counts the times the remembered world rotation was worked
    // out again, and brings it up to date first; mostly a flag test. Each transform counts from a
    // start of its own (its serial among all transforms times 2^32), so a number remembered also
    // tells which transform it came from.
    std::uint64_t turnVersion() const {
        if (stale_ & kRotationStale) rotation();
        return worldTurns_;
    }

    glm::mat4 localToWorldMatrix() const { return WorldMatrix(); }
    glm::mat4 worldToLocalMatrix() const;
    // The x and y rows of worldToLocalMatrix(), column by column: what a world point's local x and
    // y are made of. The same numbers, bit for bit, for less work when the whole inverse is not
    // remembered (it is not remembered here either).
    struct InverseXY {
        glm::vec2 columns[4];
    };
    InverseXY worldToLocalXY() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a live descendant by name or by a "a/b/c" path.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class World;
    void Detach();
    // Appends a child; the first one makes room for a few, so small families allocate once.
    void AddChild(Transform* child) {
        if (children_.empty()) children_.reserve(4);
        children_.push_back(child);
    }
    // Links to a parent (or none) and marks the world values here and below out of date.
    void LinkTo(Transform* parent);
    // The world matrix, recomputed only when a local value or a parent changed since the last time.
    const glm::mat4& WorldMatrix() const { return (stale_ & kMatrixStale) ? UpdatedWorldMatrix() : worldMatrix_; }
    const glm::mat4& UpdatedWorldMatrix() const;
    const glm::mat4& InverseWorldMatrix() const;
    // Recomputes the remembered world matrix from the local values and the parent's (up to date).
    void RecomputeWorldMatrix() const;
    void RecomputeRotation() const;
    // What is out of date: kMatrixStale / kRotationStale. A stale transform's descendants are stale too.
    static constexpr std::uint8_t kMatrixStale = 1, kRotationStale = 2, kInverseStale = 4;
    void MarkStale(std::uint8_t what);
    // Where a new transform's turn stamps start.
    static std::uint64_t FirstStamp();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable std::uint8_t stale_ = kMatrixStale | kRotationStale | kInverseStale;
    // Counted on each time worldRotation_ is worked out again.
    mutable std::uint64_t worldTurns_;
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::mat4 inverseWorldMatrix_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// Rotation from Euler angles in degrees (z, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace eng

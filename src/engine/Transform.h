#pragma once
// Position, rotation and scale of an object, relative to its parent. Rotations are
// quaternions; Euler angles are degrees applied z, then x, then y (the engine's
// convention); the world is left-handed with y up and z forward. The world matrix
// (and the world rotation) is remembered together with the local values it came from
// and its parent's, and checked against them on each use, so the public local fields
// can be written directly (tweens, animation tracks) and repeated world queries stay cheap.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local values.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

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
    void Translate(const glm::vec3& delta) { localPosition += delta; }

    glm::mat4 localToWorldMatrix() const { return WorldMatrix(); }
    glm::mat4 worldToLocalMatrix() const;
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
    // The world matrix, recomputed only when a local value or a parent changed since the last time.
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& InverseWorldMatrix() const;
    bool WorldMatrixStillHolds(std::uint64_t parentStamp) const;
    // Recomputes the remembered world matrix from the local values and the parent's (`above`, up to date).
    void RecomputeWorldMatrix(const Transform* above) const;

    // What the remembered world matrix was computed from.
    struct WorldCache {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;          // unique per computation; 0 before the first
        std::uint64_t inverseStamp = 0;   // the stamp the inverse belongs to
        glm::mat4 matrix{1.0f};
        glm::mat4 inverse{1.0f};
    };
    mutable WorldCache cache_;
    // The world rotation, remembered the same way (rotations are asked on their own, per frame).
    struct RotationCache {
        glm::quat local{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat world{1.0f, 0.0f, 0.0f, 0.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;   // unique per computation; 0 before the first
    };
    mutable RotationCache rotationCache_;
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

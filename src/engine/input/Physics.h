#pragma once
// Scene colliders and ray casts against them. A collider sits on an object (its
// transform places it; the object's layer filters it); a ray cast returns the
// nearest hit within a maximum distance among the layers of a mask.
#include "engine/Component.h"
#include "engine/render/Camera.h"   // Ray

#include <limits>
#include <vector>

namespace eng {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    GameObject* gameObject() const;
    Transform* transform() const;
};

class Collider : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Distance along the ray to this collider, when it is hit within maxDistance.
    virtual bool Intersect(const Ray& worldRay, float maxDistance, RaycastHit& hit) const = 0;

    static const std::vector<Collider*>& All();
};

// Flat outlines in the object's local x-y plane (z = 0); a point inside any outline hits.
class PolygonCollider final : public Collider {
public:
    std::vector<std::vector<glm::vec2>> paths;
    bool Intersect(const Ray& worldRay, float maxDistance, RaycastHit& hit) const override;
};

// A triangle mesh in the object's local space.
class MeshCollider final : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;   // three indices per triangle
    bool Intersect(const Ray& worldRay, float maxDistance, RaycastHit& hit) const override;
};

// A box in the object's local space.
class BoxCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool Intersect(const Ray& worldRay, float maxDistance, RaycastHit& hit) const override;
};

struct Physics {
    static constexpr int AllLayers = ~0;
    // Nearest hit among enabled colliders of active objects whose layer bit is in the mask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = AllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = AllLayers);
};

bool PointInPolygon(const std::vector<glm::vec2>& polygon, glm::vec2 p);

}  // namespace eng

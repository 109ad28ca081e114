#pragma once
#include <glm/glm.hpp>

#include <optional>

namespace eng {

// A ray in world space; direction has unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 PointAt(float distance) const { return origin + direction * distance; }
};

// Perspective camera of the battle map, in a left-handed world: x right, y up, the camera looks
// along +z from negative z (its z is the zoom depth). Pitch turns it about its x axis; a positive
// pitch tilts the view toward -y. Screen points are in pixels with y growing upward from the
// bottom-left corner of the viewport. Projection and ray casts use the same matrices.
class Camera {
public:
    glm::vec3 position{0.0f, 0.0f, -10.0f};
    float pitchDegrees = 0.0f;
    float fieldOfViewDegrees = 60.0f;  // vertical
    glm::vec2 viewportSize{1280.0f, 720.0f};
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    glm::mat4 ViewMatrix() const;        // world -> camera space (+z forward)
    glm::mat4 ProjectionMatrix() const;  // camera space -> clip space (perspectiveLH_NO)
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    glm::vec3 Forward() const;

    // Screen position (x, y in pixels, y up) and depth along the view direction in world units;
    // nullopt for points at or behind the near plane.
    std::optional<glm::vec3> WorldToScreen(const glm::vec3& world) const;
    // The same with the matrices already at hand (for projecting many points).
    static std::optional<glm::vec3> WorldToScreen(const glm::vec3& world, const glm::mat4& viewProjection,
                                                  const glm::vec2& viewportSize, float nearPlane);

    // Ray from the near plane through a screen point (pixels, y up), pointing away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

// Where a ray meets the plane z = planeZ (the map lies in z = 0); nullopt when the ray runs
// parallel to the plane or the plane lies behind the ray's origin.
std::optional<glm::vec3> IntersectPlaneZ(const Ray& ray, float planeZ = 0.0f);

}  // namespace eng

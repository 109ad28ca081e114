/*
 * Builds the camera's matrices from its position, pitch and lens settings, and uses them to
 * project world points to pixels and to turn pixels back into world rays. Nothing is cached, so a
 * changed field takes effect on the next call.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace eng {

namespace {

// A viewport without height gives 1 rather than a division by zero.
float AspectRatio(const glm::vec2& viewport) {
    return viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
}

// The rotation acts on a point before the translation does, so pitch turns the camera in place
// instead of swinging it around the world origin.
glm::mat4 CameraToWorld(const glm::vec3& position, float pitchDegrees) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    return glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace

glm::mat4 Camera::ViewMatrix() const { return glm::inverse(CameraToWorld(position, pitchDegrees)); }

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), AspectRatio(viewportSize), nearPlane, farPlane);
}

// The zero w leaves the position out. A pitch of 30 degrees gives about (0, -0.5, 0.87).
glm::vec3 Camera::Forward() const {
    return glm::vec3(CameraToWorld(position, pitchDegrees) * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
}

std::optional<glm::vec3> Camera::WorldToScreen(const glm::vec3& world) const {
    return WorldToScreen(world, ViewProjection(), viewportSize, nearPlane);
}

std::optional<glm::vec3> Camera::WorldToScreen(const glm::vec3& world, const glm::mat4& viewProjection,
                                               const glm::vec2& viewportSize, float nearPlane) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // With perspectiveLH_NO the clip w is the camera-space depth.
    if (!(clip.w > nearPlane)) return std::nullopt;
    const float invW = 1.0f / clip.w;
    return glm::vec3((clip.x * invW + 1.0f) * 0.5f * viewportSize.x, (clip.y * invW + 1.0f) * 0.5f * viewportSize.y,
                     clip.w);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::mat4 inverse = glm::inverse(ViewProjection());
    // Inverts the pixel mapping of WorldToScreen: x = 960 in a 1280 wide viewport becomes 0.5.
    const glm::vec2 ndc = (screen / viewportSize) * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojected points are homogeneous and need this divide before they can be subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 origin(nearPoint);
    return Ray{origin, glm::normalize(glm::vec3(farPoint) - origin)};
}

// From z = -10 with direction z 0.5, the plane z = 0 is met at distance 20.
std::optional<glm::vec3> IntersectPlaneZ(const Ray& ray, float planeZ) {
    if (std::abs(ray.direction.z) < 1e-8f) return std::nullopt;
    const float distance = (planeZ - ray.origin.z) / ray.direction.z;
    if (distance < 0.0f) return std::nullopt;
    return ray.PointAt(distance);
}

}  // namespace eng

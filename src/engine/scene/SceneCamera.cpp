/*
 * Keeps the enabled cameras in one list, in the order they were enabled, and builds the plain
 * drawing camera from a component on demand. Nothing is cached, so each conversion between screen
 * and world uses the transform and screen size of that moment.
 */
#include "engine/scene/SceneCamera.h"

#include "engine/Engine.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
std::vector<SceneCamera*>& Cameras() {
    static std::vector<SceneCamera*> cameras;
    return cameras;
}
}  // namespace

// The list holds raw pointers, so a camera destroyed while registered must take itself out.
SceneCamera::~SceneCamera() { Leave(); }

SceneCamera* SceneCamera::main() { return Cameras().empty() ? nullptr : Cameras().front(); }

void SceneCamera::OnEnable() {
    if (registered_) return;
    Cameras().push_back(this);
    registered_ = true;
}

void SceneCamera::OnDisable() { Leave(); }

void SceneCamera::Leave() {
    if (!registered_) return;
    auto& cameras = Cameras();
    // Removal keeps the order of the rest: when the front camera leaves, the one enabled next
    // after it becomes main.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    registered_ = false;
}

Camera SceneCamera::ToCamera() const {
    const Engine& engine = Engine::Get();
    Camera camera;
    camera.position = transform().position();
    camera.pitchDegrees = transform().eulerAngles().x;
    camera.fieldOfViewDegrees = fieldOfView;
    camera.nearPlane = nearClipPlane;
    camera.farPlane = farClipPlane;
    camera.viewportSize = {static_cast<float>(engine.screenWidth), static_cast<float>(engine.screenHeight)};
    return camera;
}

Ray SceneCamera::ScreenPointToRay(const glm::vec2& screenPoint) const { return ToCamera().ScreenPointToRay(screenPoint); }

std::optional<glm::vec3> SceneCamera::WorldToScreenPoint(const glm::vec3& world) const {
    return ToCamera().WorldToScreen(world);
}

}  // namespace eng

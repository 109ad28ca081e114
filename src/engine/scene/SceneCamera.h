#pragma once
#include "engine/Component.h"
#include "engine/Records.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>

#include <optional>

namespace eng {

// The camera of a scene. Its position comes from its object's transform and its pitch is the
// transform's Euler x angle (degrees); it looks along +z. The first camera enabled (and still
// enabled) is the main one, which the scene drawer draws the world with; its viewport is the
// engine's screen.
class SceneCamera : public Component {
public:
    ~SceneCamera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::FromRGBA8(18, 38, 64);

    // The main camera, or none.
    static SceneCamera* main();

    // The drawing camera for the engine's screen at this moment.
    Camera ToCamera() const;

    // Ray from the near plane through a screen point (pixels, y up).
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    // Screen point (pixels, y up) and depth along the view of a world point; none behind the camera.
    std::optional<glm::vec3> WorldToScreenPoint(const glm::vec3& world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Leave();
    bool registered_ = false;
};

}  // namespace eng

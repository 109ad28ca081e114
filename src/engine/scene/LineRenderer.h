#pragma once
#include "engine/scene/Renderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {

// A line through points, its colour running from the start colour to the end colour along its
// length. Points are in world space, or in the object's local space when useWorldSpace is off;
// a loop joins the last point back to the first.
class LineRenderer : public Renderer {
public:
    std::vector<glm::vec3> positions;
    float width = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool loop = false;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, const glm::vec3& position);

    void Draw(DrawContext& context) override;

private:
    std::vector<glm::vec3> drawn_;
};

}  // namespace eng

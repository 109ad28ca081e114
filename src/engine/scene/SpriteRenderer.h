#pragma once
#include "engine/scene/Renderer.h"

#include <glm/glm.hpp>

namespace eng {

// A picture standing in its object's local x-y plane: `size` world units wide and high before
// the object's scale, placed so that `pivot` (0..1 from the bottom-left corner) sits on the
// object's origin. Tinted by `color` and the main material's colour; flipX mirrors it; greyscale
// shows the picture without colour. An empty picture draws nothing.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Picture picture) : sprite(std::move(picture)) {}

    Picture sprite;
    Color color = Color::White();
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool greyscale = false;

    void Draw(DrawContext& context) override;
};

}  // namespace eng

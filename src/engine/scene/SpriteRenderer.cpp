/*
 * Adds the picture as one quad in local units, which the object's matrix carries into the world.
 */
#include "engine/scene/SpriteRenderer.h"

#include "engine/render/Shapes.h"

namespace eng {

void SpriteRenderer::Draw(DrawContext& context) {
    if (sprite.empty()) return;
    SpriteLook look;
    look.texture = context.PictureTexture(sprite, greyscale);
    look.tint = ToVec4(color);
    if (!materials.materials.empty()) look.tint *= ToVec4(materials.materials.front().color);
    if (flipX) look.uvRect = {1.0f, 0.0f, 0.0f, 1.0f};
    // Size (2, 1) with pivot (0.5, 0.5) spans (-1, -0.5) to (1, 0.5).
    const glm::vec2 min = -pivot * size;
    AddSprite(context.list, WorldOrder(), look, min, min + size, transform().localToWorldMatrix());
}

}  // namespace eng

/*
 * Draws one polygon mesh once per material, in list order and under the same world order, as a
 * plain fill or a pattern fill. Draw works out the object's matrix once and tells DrawMaterial
 * whether each material is the base or an overlay.
 */
#include "engine/scene/MeshRenderer.h"

namespace eng {

namespace {

glm::vec2 TileSize(const Material& material) {
    // A scale of 4 gives tiles 0.25 units wide; a scale of 0 gives size 0 instead of a division by
    // zero.
    auto tile = [](float scale) { return scale != 0.0f ? 1.0f / scale : 0.0f; };
    return {tile(material.patternScale.x), tile(material.patternScale.y)};
}

}  // namespace

void MeshRenderer::Draw(DrawContext& context) {
    if (mesh.indices.empty()) return;
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    // With no material the mesh still shows, in plain white.
    if (materials.materials.empty()) {
        AddFilledPolygon(context.list, WorldOrder(), mesh, toWorld, glm::vec4(1.0f));
        return;
    }
    for (std::size_t i = 0; i < materials.materials.size(); ++i)
        DrawMaterial(context, materials.materials[i], i > 0, toWorld);
}

void MeshRenderer::DrawMaterial(DrawContext& context, const Material& material, bool overlay,
                                const glm::mat4& toWorld) const {
    const glm::vec4 colour = ToVec4(material.color);
    if (material.pattern.empty()) {
        AddFilledPolygon(context.list, WorldOrder(), mesh, toWorld, colour);
        return;
    }
    FillMaterial fill;
    fill.pattern = context.PictureTexture(material.pattern);
    // An overlay shows its pattern only, tinted by its colour; the main material fills first.
    fill.mainColor = overlay ? glm::vec4(0.0f) : colour;
    fill.patternColor = overlay ? colour : glm::vec4(1.0f);
    fill.tileSize = TileSize(material);
    fill.scrollSpeed = material.patternSpeed;
    fill.offset = material.patternOffset;
    AddPatternFill(context.list, WorldOrder(), mesh, toWorld, fill, context.time);
}

}  // namespace eng

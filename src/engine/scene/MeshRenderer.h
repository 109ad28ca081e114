#pragma once
#include "engine/render/Shapes.h"
#include "engine/scene/Renderer.h"

#include <span>

namespace eng {

// A flat polygon mesh in its object's local x-y plane, filled with the main material's colour.
// A material with a pattern picture lays the pattern over the fill, tiled every 1 / patternScale
// local units and scrolled by patternOffset + patternSpeed x game time. Materials after the first
// are drawn over it in list order (a pattern alone, or a fill in their colour).
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PolygonMesh polygon) : mesh(std::move(polygon)) {}

    PolygonMesh mesh;

    void SetOutline(std::span<const glm::vec2> outline) { mesh = PolygonMesh::FromOutline(outline); }
    void Draw(DrawContext& context) override;

private:
    void DrawMaterial(DrawContext& context, const Material& material, bool overlay, const glm::mat4& toWorld) const;
};

}  // namespace eng

#pragma once
// Builders that turn the shapes of the map and the UI into draw-list triangles.
#include "engine/render/DrawList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// A flat polygon triangulated once and drawn many times (a land's fill, a touch area).
struct PolygonMesh {
    std::vector<glm::vec2> points;
    std::vector<std::uint32_t> indices;  // triangles into points

    static PolygonMesh FromOutline(std::span<const glm::vec2> outline);
};

// Filled polygon in one colour; the mesh's points (x, y, 0) go through `transform`.
void AddFilledPolygon(DrawList& list, const DrawOrder& order, const PolygonMesh& mesh, const glm::mat4& transform,
                      const glm::vec4& color);

// One segment of a thick outline: segment i joins point i and point i + 1 (the last point and
// the first on a closed outline). Inactive segments are not drawn.
struct PolylineSegment {
    bool active = true;
    glm::vec4 color{1.0f};
};

enum class LineJoin { Miter, Round };

struct PolylineStyle {
    float width = 0.1f;
    bool closed = false;
    LineJoin join = LineJoin::Miter;
    float miterLimit = 4.0f;  // longest mitre as a multiple of half the width; longer corners are rounded
};

// Thick outline of quads in the x-y plane of its points; corners between two active segments are
// mitred (or rounded). Segments past the end of `segments` count as inactive.
void AddPolyline(DrawList& list, const DrawOrder& order, std::span<const glm::vec3> points,
                 std::span<const PolylineSegment> segments, const PolylineStyle& style);

// Line through the points, its colour running from start to end along its length; the width is
// laid out in the x-y plane.
void AddLineStrip(DrawList& list, const DrawOrder& order, std::span<const glm::vec3> points, float width,
                  const glm::vec4& startColor, const glm::vec4& endColor);

struct SpriteLook {
    const Texture* texture = nullptr;    // none: a plain rectangle in the tint
    glm::vec4 tint{1.0f};
    bool greyscale = false;              // draw the picture's greyscale variant
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // left, top, right, bottom of the picture part shown
};

// Picture in the rectangle [min, max] of the x-y plane (y up), placed by `transform`.
void AddSprite(DrawList& list, const DrawOrder& order, const SpriteLook& look, const glm::vec2& min,
               const glm::vec2& max, const glm::mat4& transform = glm::mat4(1.0f));

// Ring between two radii from startDegrees to endDegrees (counter-clockwise from +x); inner
// radius 0 gives a pie or a disc. segments 0 picks a count from the sweep.
void AddArc(DrawList& list, const DrawOrder& order, const glm::vec3& center, float innerRadius, float outerRadius,
            float startDegrees, float endDegrees, const glm::vec4& color, int segments = 0);

// A fill material: a main colour with an optional pattern picture laid over it, tiled every
// `tileSize` units of the mesh and scrolling by `scrollSpeed` tiles per second.
struct FillMaterial {
    glm::vec4 mainColor{1.0f};
    const Texture* pattern = nullptr;
    glm::vec4 patternColor{1.0f};
    glm::vec2 tileSize{1.0f, 1.0f};
    glm::vec2 scrollSpeed{0.0f, 0.0f};
    glm::vec2 offset{0.0f, 0.0f};  // in tiles, added to the scrolled offset

    glm::vec2 PatternOffset(double timeSeconds) const;  // in tiles, within [0, 1)
};

// The mesh in the material's main colour, then its pattern scrolled to the given time. SDL has no
// texture repeat, so the pattern's triangles are cut along the tile borders.
void AddPatternFill(DrawList& list, const DrawOrder& order, const PolygonMesh& mesh, const glm::mat4& transform,
                    const FillMaterial& material, double timeSeconds);

}  // namespace eng

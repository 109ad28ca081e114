#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// Signed area of a polygon (positive when its points run counter-clockwise, y up).
float PolygonSignedArea(std::span<const glm::vec2> points);

// Ear-clipping triangulation of a simple polygon given by its outline, in either winding.
// Returns index triples into `points`, each triangle wound like the polygon. Collinear and
// repeated points are absorbed (they produce no triangle); a broken outline (self-crossing)
// still gives triangles rather than none.
std::vector<std::uint32_t> TriangulatePolygon(std::span<const glm::vec2> points);

}  // namespace eng

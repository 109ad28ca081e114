/*
 * Keeps a look for each stretch of an outline and draws the whole as one polyline, with its points
 * moved to world space first.
 */
#include "engine/scene/OutlineRenderer.h"

namespace eng {

int OutlineRenderer::SegmentCount() const {
    const int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    // Closing adds the stretch from last to first: four points give 4 segments closed, 3 open.
    return closed ? n : n - 1;
}

void OutlineRenderer::SetAllSegments(bool active, const Color& color) {
    segments.assign(static_cast<std::size_t>(SegmentCount()), PolylineSegment{active, ToVec4(color)});
}

void OutlineRenderer::SetSegment(int index, bool active, const Color& color) {
    if (index < 0 || index >= SegmentCount()) return;
    // Grows the list only as far as needed; segments filled in before this index start inactive
    // and white.
    if (segments.size() <= static_cast<std::size_t>(index))
        segments.resize(static_cast<std::size_t>(index) + 1, PolylineSegment{false, glm::vec4(1.0f)});
    segments[static_cast<std::size_t>(index)] = PolylineSegment{active, ToVec4(color)};
}

void OutlineRenderer::Draw(DrawContext& context) {
    if (points.size() < 2) return;
    const Transform& t = transform();
    worldPoints_.clear();
    for (const glm::vec3& p : points) worldPoints_.push_back(t.TransformPoint(p));
    PolylineStyle style;
    style.width = width;
    style.closed = closed;
    style.join = join;
    AddPolyline(context.list, WorldOrder(), worldPoints_, segments, style);
}

}  // namespace eng

/*
 * Turns the stored points into world space on each draw and hands them to AddLineStrip as one
 * strip.
 */
#include "engine/scene/LineRenderer.h"

#include "engine/render/Shapes.h"

namespace eng {

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0) return;
    // Setting index 5 of an empty line makes six points; those skipped wait to be filled in.
    if (positions.size() <= static_cast<std::size_t>(index)) positions.resize(static_cast<std::size_t>(index) + 1);
    positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::Draw(DrawContext& context) {
    if (positions.size() < 2) return;
    drawn_.clear();
    const Transform& t = transform();
    for (const glm::vec3& p : positions) drawn_.push_back(useWorldSpace ? p : t.TransformPoint(p));
    if (loop) drawn_.push_back(drawn_.front());
    AddLineStrip(context.list, WorldOrder(), drawn_, width, ToVec4(startColor), ToVec4(endColor));
}

}  // namespace eng

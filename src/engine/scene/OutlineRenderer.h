#pragma once
#include "engine/render/Shapes.h"
#include "engine/scene/Renderer.h"

#include <vector>

namespace eng {

// A thick outline through points in its object's local space (a land's selection border): each
// segment has its own active flag and colour; the width is in world units.
class OutlineRenderer : public Renderer {
public:
    std::vector<glm::vec3> points;
    std::vector<PolylineSegment> segments;  // segment i joins point i and i + 1 (closed: last and first)
    float width = 0.1f;
    bool closed = true;
    LineJoin join = LineJoin::Miter;

    int SegmentCount() const;
    // Gives every segment the same look (and makes the list as long as the outline).
    void SetAllSegments(bool active, const Color& color);
    void SetSegment(int index, bool active, const Color& color);

    void Draw(DrawContext& context) override;

private:
    std::vector<glm::vec3> worldPoints_;
};

}  // namespace eng

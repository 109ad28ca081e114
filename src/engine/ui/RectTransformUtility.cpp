#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace eng {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              glm::vec2& local) {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);   // brings the chain's positions up to date
    const Transform& t = rect.transform();
    // The ray of a screen-space canvas runs along +z through the screen point.
    const glm::vec3 origin(screenPoint, -1000.0f), dir(0, 0, 1);
    const glm::vec3 normal = t.rotation() * glm::vec3(0, 0, 1);
    const float denom = glm::dot(normal, dir);
    if (std::fabs(denom) < 1e-6f) return false;
    const float d = glm::dot(t.position() - origin, normal) / denom;
    const glm::vec3 p = t.InverseTransformPoint(origin + dir * d);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace eng

#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace eng {

namespace {

// The screen point's ray met with the rect's plane, in the rect's local units; the
// rect's chain must be synced already.
bool LocalPointOfSyncedRect(const RectTransform& rect, glm::vec2 screenPoint, glm::vec2& local) {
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

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              glm::vec2& local) {
    rect.SyncWithParents();   // brings the chain's positions up to date
    return LocalPointOfSyncedRect(rect, screenPoint, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
    const Rect r = rect.SyncWithParents();
    glm::vec2 local;
    return LocalPointOfSyncedRect(rect, screenPoint, local) && r.Contains(local);
}

}  // namespace eng

#pragma once
// Screen points and rects: a screen point as a local point of a rect (through the
// rect's plane), and whether a rect contains a screen point. Screen-space canvases
// need no camera.
#include "engine/ui/RectTransform.h"

namespace eng {

struct RectTransformUtility {
    // False when the screen point's ray runs parallel to the rect's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, glm::vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
};

}  // namespace eng

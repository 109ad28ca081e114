/*
 * Bends flat text onto a circle: Update sizes the rectangle to the arc length, and ModifyGlyphs
 * turns each corner's x into an angle and its y into a distance from the centre.
 */
#include "match/ui/CurvedText.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

float CurvedText::circumference() {
    if (_radius != radius || _scaleFactor != scaleFactor) {
        _radius = radius;
        _scaleFactor = scaleFactor;
        _circumference = 2.0f * glm::pi<float>() * radius * scaleFactor;
    }
    return _circumference;
}

void CurvedText::Update() {
    if (radius <= 0.0f) radius = 0.001f;
    if (scaleFactor <= 0.0f) scaleFactor = 0.001f;
    if (auto* rect = GetComponent<eng::RectTransform>()) {
        const float width = circumference() * wrapAngle / 360.0f;
        if (rect->sizeDelta().x != width) rect->SetSizeDelta({width, rect->sizeDelta().y});
    }
}

void CurvedText::ModifyGlyphs(std::vector<eng::GlyphQuad>& glyphs) {
    const float c = circumference();
    const float r = radius * scaleFactor;
    // A zero radius not yet clamped by Update leaves the glyphs flat, avoiding a division by zero.
    if (c <= 0.0f) return;
    for (eng::GlyphQuad& quad : glyphs)
        for (glm::vec2& corner : quad.corners) {
            // An x of c / 4 gives -90 degrees, so a baseline corner lands at (r, -r), the circle's
            // rightmost point.
            const float theta = glm::radians(-360.0f * corner.x / c);
            const float lift = corner.y + r;
            corner = {-std::sin(theta) * lift, std::cos(theta) * lift - r};
        }
}

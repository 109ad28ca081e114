/*
 * Rebuilds a border line from a polygon's points at z 0, and separately schedules an object's
 * timed destruction.
 */
#include "match/map/Ctrl_Poligono.h"

#include "engine/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/OutlineRenderer.h"

void Ctrl_Poligono::ActualizarBorde() {
    if (!polygon || !polyline) return;
    // Read before the segments are set again, so the border keeps its first segment's colour;
    // without segments it becomes white.
    const glm::vec4 colour = polyline->segments.empty() ? glm::vec4(1.0f) : polyline->segments.front().color;
    polyline->points.clear();
    for (const glm::vec2& p : polygon->mesh.points) polyline->points.emplace_back(p.x, p.y, 0.0f);
    polyline->closed = true;
    polyline->SetAllSegments(true, eng::Color(colour.r, colour.g, colour.b, colour.a));
}

void DestroyInTime::Start() {
    eng::GameObject* self = gameObject();
    Invoke([self] { eng::Destroy(self); }, seconds);
}

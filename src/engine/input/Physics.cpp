/*
 * Keeps a shared list of enabled colliders and casts world rays against it. Each shape moves the
 * ray into its own local space, finds the nearest local hit distance and scales that back to world
 * units. Finish then applies the range limit and fills in the hit. RaycastAll filters by state and
 * layer and sorts the hits, and Raycast takes the first of them.
 */
#include "engine/input/Physics.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Holds plain pointers and owns none, so a collider has to leave the list before it dies.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}

// The ray in the collider's local space; `scale` turns local distances along it into world ones.
struct LocalRay {
    Ray ray;
    float toWorld;
};

// The local direction is made unit length again, and its old length gives the scale. With an
// object scaled by 2, a unit world direction has local length 0.5, so toWorld is 2 and a local hit
// at 3 lies at world distance 6. A direction that collapses to nothing gives toWorld 0, which
// callers treat as a miss.
LocalRay ToLocal(const Transform& t, const Ray& world) {
    const glm::mat4 inv = t.worldToLocalMatrix();
    const glm::vec3 o = glm::vec3(inv * glm::vec4(world.origin, 1.0f));
    const glm::vec3 d = glm::vec3(inv * glm::vec4(world.direction, 0.0f));
    const float len = glm::length(d);
    if (len < 1e-12f) return {{o, {0, 0, 1}}, 0.0f};
    return {{o, d / len}, 1.0f / len};
}

// Leaves hit untouched when the distance is out of range; maxDistance itself still counts as a
// hit.
bool Finish(const Collider& c, const Ray& world, float worldDistance, float maxDistance, RaycastHit& hit) {
    if (worldDistance < 0 || worldDistance > maxDistance) return false;
    hit.collider = const_cast<Collider*>(&c);
    hit.distance = worldDistance;
    hit.point = world.PointAt(worldDistance);
    return true;
}

// Solves for the weights u and v of the hit point along the two edges, and for the distance t. The
// determinant is tested by size only, so both faces can be hit; near zero the ray is parallel to
// the triangle.
bool RayTriangle(const Ray& r, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float& t) {
    const glm::vec3 e1 = b - a, e2 = c - a;
    const glm::vec3 p = glm::cross(r.direction, e2);
    const float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-9f) return false;
    const float inv = 1.0f / det;
    const glm::vec3 s = r.origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(r.direction, q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = glm::dot(e2, q) * inv;
    return t >= 0;
}

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

const std::vector<Collider*>& Collider::All() { return Registry(); }

void Collider::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

// Removing a collider that is not listed changes nothing, so OnDestroy can follow an earlier
// OnDisable.
void Collider::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Collider::OnDestroy() { OnDisable(); }

// Counts the edges crossed to the right of p; an odd count means inside. For the square (0,0) to
// (2,2) and p = (1,1), only the edge at x = 2 is crossed, so the result is true. An empty outline
// skips the loop.
bool PointInPolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // Comparing both ends with the same strict test skips horizontal edges, which keeps the
        // division from having a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool PolygonCollider::Intersect(const Ray& worldRay, float maxDistance, RaycastHit& hit) const {
    const LocalRay lr = ToLocal(transform(), worldRay);
    if (lr.toWorld == 0 || std::fabs(lr.ray.direction.z) < 1e-9f) return false;
    const float t = -lr.ray.origin.z / lr.ray.direction.z;
    if (t < 0) return false;
    const glm::vec3 p = lr.ray.PointAt(t);
    // All outlines share the one plane hit, so the first match is enough. An outline nested in
    // another cuts no hole.
    for (const auto& path : paths)
        if (path.size() >= 3 && PointInPolygon(path, {p.x, p.y})) return Finish(*this, worldRay, t * lr.toWorld, maxDistance, hit);
    return false;
}

bool MeshCollider::Intersect(const Ray& worldRay, float maxDistance, RaycastHit& hit) const {
    const LocalRay lr = ToLocal(transform(), worldRay);
    if (lr.toWorld == 0) return false;
    float best = std::numeric_limits<float>::infinity();
    const auto n = vertices.size();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(triangles[i]), b = static_cast<std::size_t>(triangles[i + 1]),
                   c = static_cast<std::size_t>(triangles[i + 2]);
        // A negative index becomes a huge unsigned value in the cast, so this one test also drops
        // it.
        if (a >= n || b >= n || c >= n) continue;
        float t;
        if (RayTriangle(lr.ray, vertices[a], vertices[b], vertices[c], t)) best = std::min(best, t);
    }
    return std::isfinite(best) && Finish(*this, worldRay, best * lr.toWorld, maxDistance, hit);
}

// Narrows the stretch of ray lying between each pair of faces; an empty stretch is a miss. For a
// unit box at the origin and a ray from z = -3 along +z, the stretch is 2.5 to 3.5 and the hit is
// at 2.5. Since tmin starts at 0, a ray starting inside hits at distance 0.
bool BoxCollider::Intersect(const Ray& worldRay, float maxDistance, RaycastHit& hit) const {
    const LocalRay lr = ToLocal(transform(), worldRay);
    if (lr.toWorld == 0) return false;
    const glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        const float o = lr.ray.origin[a], d = lr.ray.direction[a];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[a] || o > hi[a]) return false;
            continue;
        }
        float t1 = (lo[a] - o) / d, t2 = (hi[a] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return Finish(*this, worldRay, tmin * lr.toWorld, maxDistance, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Ray r = ray;
    const float len = glm::length(r.direction);
    if (len < 1e-12f) return hits;
    r.direction /= len;
    // Iterates over a copy, so changes to the registry cannot disturb the loop.
    const auto colliders = Registry();
    for (Collider* c : colliders) {
        if (!c->isActiveAndEnabled()) continue;
        const int layer = c->gameObject()->layer;
        // The range check comes first because the shift is only meaningful for layers 0 to 31.
        if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0) continue;
        RaycastHit hit;
        if (c->Intersect(r, maxDistance, hit)) hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace eng

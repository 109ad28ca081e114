/*
 * Cuts a polygon outline into index triples by clipping one corner at a time, and remembers the
 * result for each exact outline. TriangulatePolygon looks in the shared cache first; on a miss the
 * sign of PolygonSignedArea tells EarClipper which way the outline runs, and the clipper shrinks
 * its ring of indices to three. The cache's mutex is held for the lookup and the insertion, but
 * not while cutting.
 */
#include "engine/render/Triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace eng {

namespace {

// Twice the signed area of abc, positive when counter-clockwise with y up: (0,0), (1,0), (0,1)
// gives 1.
float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside or on the border of triangle abc (any winding).
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const float d1 = Cross(a, b, p);
    const float d2 = Cross(b, c, p);
    const float d3 = Cross(c, a, p);
    // A zero counts for neither side, so a point on an edge is inside.
    const bool hasNegative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    const bool hasPositive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    return !(hasNegative && hasPositive);
}

// Works on the ring of not-yet-clipped vertices.
class EarClipper {
public:
    EarClipper(std::span<const glm::vec2> points, float orientation) : points_(points), orientation_(orientation) {
        ring_.resize(points.size());
        for (std::size_t i = 0; i < ring_.size(); ++i) ring_[i] = static_cast<std::uint32_t>(i);
        float extent = 0.0f;
        for (const auto& p : points) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
        // Cross yields an area, so the tolerance grows with the square of the largest coordinate:
        // an extent of 100 gives 0.001, and extents up to 1 share 1e-7.
        epsilon_ = std::max(extent * extent, 1.0f) * 1e-7f;
    }

    std::vector<std::uint32_t> Run() {
        // Blocked corners since the last removal. Once they outnumber the ring, a full lap has
        // found no ear and a corner is forced out, so the loop must end.
        std::size_t failedInRow = 0;
        std::size_t i = 0;
        while (ring_.size() > 3) {
            i %= ring_.size();
            const Ear ear = Classify(i);
            if (ear == Ear::Degenerate) {
                // The index stays put because the next vertex slides into its place; the modulo
                // above wraps it after the last one is removed.
                Remove(i);
                failedInRow = 0;
            } else if (ear == Ear::Good) {
                Emit(i);
                Remove(i);
                failedInRow = 0;
            } else if (++failedInRow > ring_.size()) {
                ClipAnyConvexVertex();
                failedInRow = 0;
            } else {
                ++i;
            }
        }
        if (ring_.size() == 3 && std::abs(Cross(P(0), P(1), P(2))) > epsilon_) Emit(1);
        // Moves the result out, so a clipper is good for one run.
        return std::move(triangles_);
    }

private:
    enum class Ear { Good, Blocked, Degenerate };

    const glm::vec2& P(std::size_t ringIndex) const { return points_[ring_[ringIndex]]; }
    std::size_t Prev(std::size_t i) const { return (i + ring_.size() - 1) % ring_.size(); }
    std::size_t Next(std::size_t i) const { return (i + 1) % ring_.size(); }

    Ear Classify(std::size_t i) const {
        const glm::vec2& a = P(Prev(i));
        const glm::vec2& b = P(i);
        const glm::vec2& c = P(Next(i));
        // Multiplying by the orientation makes convex corners positive for either winding.
        const float turn = Cross(a, b, c) * orientation_;
        if (std::abs(turn) <= epsilon_) return Ear::Degenerate;
        if (turn < 0.0f) return Ear::Blocked;  // reflex corner
        for (std::size_t k = 0; k < ring_.size(); ++k) {
            if (k == i || k == Prev(i) || k == Next(i)) continue;
            const glm::vec2& p = P(k);
            // Without this skip, a vertex that coincides with a corner would count as on the
            // border and block the ear.
            if (p == a || p == b || p == c) continue;  // a repeated point of the outline
            if (InTriangle(p, a, b, c)) return Ear::Blocked;
        }
        return Ear::Good;
    }

    // Fallback for outlines that are not simple: take the sharpest convex corner anyway.
    void ClipAnyConvexVertex() {
        std::size_t best = 0;
        float bestTurn = -1e30f;
        for (std::size_t k = 0; k < ring_.size(); ++k) {
            const float turn = Cross(P(Prev(k)), P(k), P(Next(k))) * orientation_;
            if (turn > bestTurn) {
                bestTurn = turn;
                best = k;
            }
        }
        // The vertex goes even when it is too flat or reflex to give a triangle, so the ring
        // shrinks on every call.
        if (bestTurn > epsilon_) Emit(best);
        Remove(best);
    }

    void Emit(std::size_t i) {
        triangles_.push_back(ring_[Prev(i)]);
        triangles_.push_back(ring_[i]);
        triangles_.push_back(ring_[Next(i)]);
    }
    void Remove(std::size_t i) { ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i)); }

    std::span<const glm::vec2> points_;
    float orientation_;
    float epsilon_ = 0.0f;
    std::vector<std::uint32_t> ring_;
    std::vector<std::uint32_t> triangles_;
};

}  // namespace

float PolygonSignedArea(std::span<const glm::vec2> points) {
    // Summed in double to limit rounding when large products nearly cancel; a counter-clockwise
    // unit square sums to 2, giving an area of 1.
    double twiceArea = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const glm::vec2& a = points[i];
        const glm::vec2& b = points[(i + 1) % n];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(twiceArea * 0.5);
}

namespace {

// Outlines already cut, by their exact points: every match builds the same lands again.
struct OutlineCache {
    static constexpr std::size_t kMostOutlines = 4096;
    std::map<std::vector<std::uint32_t>, std::vector<std::uint32_t>> triangles;   // by the points' bits
    std::mutex mutex;
};

OutlineCache& Cache() {
    static OutlineCache cache;
    return cache;
}

}  // namespace

std::vector<std::uint32_t> TriangulatePolygon(std::span<const glm::vec2> points) {
    if (points.size() < 3) return {};
    std::vector<std::uint32_t> key(points.size() * 2);
    // Each point becomes two integers holding its floats' bits, which order strictly even for NaN;
    // 0.0 and -0.0 make different keys.
    std::memcpy(key.data(), points.data(), key.size() * sizeof(std::uint32_t));
    OutlineCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto found = cache.triangles.find(key); found != cache.triangles.end()) return found->second;
    }
    const float area = PolygonSignedArea(points);
    // A zero area gives no orientation to clip by, so the empty result is cached instead.
    std::vector<std::uint32_t> triangles = area == 0.0f ? std::vector<std::uint32_t>{}
                                                         : EarClipper(points, area > 0.0f ? 1.0f : -1.0f).Run();
    // Another thread may have cut the same outline meanwhile; emplace then keeps the entry already
    // there.
    std::lock_guard lock(cache.mutex);
    if (cache.triangles.size() >= OutlineCache::kMostOutlines) cache.triangles.clear();
    cache.triangles.emplace(std::move(key), triangles);
    return triangles;
}

}  // namespace eng

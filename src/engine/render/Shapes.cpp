/*
 * Turns outlines, lines, sprites, arcs and tiled fills into coloured triangles appended to a
 * DrawList. Each shape begins an item with its draw order and texture, then adds vertices and the
 * triangles that refer to them; several shapes work out those indices themselves, counting from
 * zero in the order the vertices were added to the item. Polygons are triangulated once into a
 * PolygonMesh, which can then be drawn with different transforms and materials. Curves and line
 * widths are laid out in the xy plane, and z is carried along unchanged.
 */
#include "engine/render/Shapes.h"

#include "engine/render/Triangulate.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {

namespace {

constexpr float kTiny = 1e-6f;

// w is dropped without dividing by it, so the matrix has to be affine (move, turn, scale).
glm::vec3 TransformPoint(const glm::mat4& m, const glm::vec2& p) { return glm::vec3(m * glm::vec4(p, 0.0f, 1.0f)); }

// Unit normal to the left of the direction of travel, seen in xy: from (0,0) to (2,0) it is (0,1).
// Points that coincide in xy give the zero vector, which callers test for as "no direction".
glm::vec2 LeftNormal(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec2 d(to.x - from.x, to.y - from.y);
    const float length = glm::length(d);
    if (length < kTiny) return glm::vec2(0.0f);
    return glm::vec2(-d.y, d.x) / length;
}

glm::vec3 Offset(const glm::vec3& p, const glm::vec2& by) { return glm::vec3(p.x + by.x, p.y + by.y, p.z); }

// A fan around the centre, added to the item already begun by the caller. The rim vertices are
// expected to follow the middle one without a gap.
void AddDisc(DrawList& list, const glm::vec3& center, float radius, const glm::vec4& color, int segments) {
    const std::uint32_t middle = list.AddVertex({center, color, {}});
    const std::uint32_t first = middle + 1;
    for (int i = 0; i < segments; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        list.AddVertex({Offset(center, glm::vec2(std::cos(angle), std::sin(angle)) * radius), color, {}});
    }
    for (int i = 0; i < segments; ++i) {
        // The modulo closes the ring: with 10 segments the last triangle joins rim points 9 and 0.
        list.AddTriangle(middle, first + static_cast<std::uint32_t>(i),
                         first + static_cast<std::uint32_t>((i + 1) % segments));
    }
}

// Cuts a convex polygon (pattern space in .uv) to one side of an axis-aligned line.
struct ClipPoint {
    glm::vec3 position;
    glm::vec2 uv;
};

// Walks the edges, keeps the corners on the wanted side and adds a point wherever an edge crosses
// the line. The result replaces `poly`; `scratch` only lends its memory. An empty polygon stays
// empty, so cuts can be chained without checks between them.
void ClipAxis(std::vector<ClipPoint>& poly, std::vector<ClipPoint>& scratch, int axis, float bound, bool keepBelow) {
    scratch.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const ClipPoint& a = poly[i];
        const ClipPoint& b = poly[(i + 1) % poly.size()];
        const float da = keepBelow ? bound - a.uv[axis] : a.uv[axis] - bound;
        const float db = keepBelow ? bound - b.uv[axis] : b.uv[axis] - bound;
        if (da >= 0.0f) scratch.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The signs differ here, so the divisor is never zero. Keeping below 1 with an edge
            // from 0.5 to 2: da = 0.5, db = -1, s = 1/3, and the new point lies at 0.5 + 1.5/3 =
            // 1. Position and uv use the same s, which keeps the pattern in step with the shape.
            const float s = da / (da - db);
            scratch.push_back({a.position + (b.position - a.position) * s, a.uv + (b.uv - a.uv) * s});
        }
    }
    poly.swap(scratch);
}

// Cuts one triangle along the whole numbers of pattern space, so that each piece lies within a
// single tile and its texture coordinates stay in 0..1, with no need for the texture to repeat.
// The cost grows with the number of tiles under the triangle's bounding box.
void AddPatternTriangle(DrawList& list, const ClipPoint (&corners)[3], const glm::vec4& color,
                        std::vector<ClipPoint>& piece, std::vector<ClipPoint>& scratch) {
    glm::vec2 low = corners[0].uv;
    glm::vec2 high = corners[0].uv;
    for (const ClipPoint& c : corners) {
        low = glm::min(low, c.uv);
        high = glm::max(high, c.uv);
    }
    for (float cellV = std::floor(low.y); cellV < high.y; cellV += 1.0f) {
        // A range of 0.5 to 2.5 visits cells 0, 1 and 2; a range of 0 to 2 only 0 and 1, as
        // nothing but an edge would lie in cell 2.
        for (float cellU = std::floor(low.x); cellU < high.x; cellU += 1.0f) {
            piece.assign(std::begin(corners), std::end(corners));
            ClipAxis(piece, scratch, 0, cellU, false);
            ClipAxis(piece, scratch, 0, cellU + 1.0f, true);
            ClipAxis(piece, scratch, 1, cellV, false);
            ClipAxis(piece, scratch, 1, cellV + 1.0f, true);
            // The bounding box also covers cells that the triangle misses or merely touches.
            if (piece.size() < 3) continue;
            std::uint32_t first = 0;
            for (std::size_t k = 0; k < piece.size(); ++k) {
                // Picture rows run top-down while pattern v runs up the map.
                const glm::vec2 uv(piece[k].uv.x - cellU, 1.0f - (piece[k].uv.y - cellV));
                // The clamp takes off rounding errors left by the cuts at the tile borders.
                const std::uint32_t index = list.AddVertex({piece[k].position, color, glm::clamp(uv, 0.0f, 1.0f)});
                if (k == 0) first = index;
            }
            // Cutting a triangle leaves a convex piece, so a fan from its first point fills it: 5
            // points give 3 triangles.
            for (std::uint32_t k = 1; k + 1 < piece.size(); ++k) list.AddTriangle(first, first + k, first + k + 1);
        }
    }
}

// Triangulations of the larger outlines met so far, by their exact points: the same lands are
// built for every match (and a land's base and highlight share one outline). Bounded: it
// starts over when full.
const std::vector<std::uint32_t>& Triangulation(std::span<const glm::vec2> outline) {
    // The reference handed out points into this map and dies when a later call clears it;
    // FromOutline copies the indices at once.
    static std::unordered_map<std::string, std::vector<std::uint32_t>> known;
    constexpr std::size_t kMaxKnown = 1024;
    // The raw bytes of the points are the key, so only bit-identical outlines match; a near miss
    // just costs another triangulation.
    std::string key(reinterpret_cast<const char*>(outline.data()), outline.size_bytes());
    if (auto found = known.find(key); found != known.end()) return found->second;
    if (known.size() >= kMaxKnown) known.clear();
    return known.emplace(std::move(key), TriangulatePolygon(outline)).first->second;
}

}  // namespace

PolygonMesh PolygonMesh::FromOutline(std::span<const glm::vec2> outline) {
    PolygonMesh mesh;
    // The indices refer to positions in this list, so points and indices must stay together and in
    // order.
    mesh.points.assign(outline.begin(), outline.end());
    constexpr std::size_t kWorthRemembering = 8;   // points; smaller outlines triangulate at once
    mesh.indices = outline.size() < kWorthRemembering ? TriangulatePolygon(outline) : Triangulation(outline);
    return mesh;
}

// The mesh indices go to the list unchanged, which works only because the item's vertices are
// added in the order of mesh.points, with nothing before them.
void AddFilledPolygon(DrawList& list, const DrawOrder& order, const PolygonMesh& mesh, const glm::mat4& transform,
                      const glm::vec4& color) {
    list.BeginItem(order, nullptr);
    for (const glm::vec2& p : mesh.points) list.AddVertex({TransformPoint(transform, p), color, {}});
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        list.AddTriangle(mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

// Each drawn segment is a quad of its own with its own colour. Where two drawn segments meet,
// either both quads end on the same mitred corner or they keep square ends and a disc fills the
// gap. Inactive segments leave holes, and the ends beside them stay square.
void AddPolyline(DrawList& list, const DrawOrder& order, std::span<const glm::vec3> points,
                 std::span<const PolylineSegment> segments, const PolylineStyle& style) {
    const std::size_t n = points.size();
    if (n < 2) return;
    // Four points make 4 segments when closed, the last one leading back to the first point, and 3
    // when open.
    const std::size_t segmentCount = style.closed ? n : n - 1;
    const float half = style.width * 0.5f;
    auto drawn = [&](std::size_t s) {
        // Segments without an entry in `segments` are not drawn, nor are those of no length, so
        // the corner code meets only real normals.
        return s < segments.size() && segments[s].active &&
               LeftNormal(points[s], points[(s + 1) % n]) != glm::vec2(0.0f);
    };
    // Whether the corner at the start of segment s joins two drawn segments.
    auto joinedBefore = [&](std::size_t s) -> bool {
        // This also settles the far end of an open line: there `next` wraps round to 0, and the
        // end stays plain.
        if (s == 0 && !style.closed) return false;
        return drawn((s + segmentCount - 1) % segmentCount) && drawn(s);
    };
    // Offset of the shared corner at the start of segment s; nullopt: plain end plus a round join.
    auto cornerOffset = [&](std::size_t s) -> std::optional<glm::vec2> {
        const std::size_t before = (s + segmentCount - 1) % segmentCount;
        const glm::vec2 n0 = LeftNormal(points[before], points[(before + 1) % n]);
        const glm::vec2 n1 = LeftNormal(points[s], points[(s + 1) % n]);
        const glm::vec2 sum = n0 + n1;
        // When the line doubles back the two normals cancel out, and normalizing their sum would
        // divide by zero.
        if (style.join != LineJoin::Miter || glm::length(sum) < kTiny) return std::nullopt;
        const glm::vec2 miter = glm::normalize(sum);
        const float cosine = glm::dot(miter, n1);
        // The corner reaches 1 / cosine half widths from the point. A right-angle turn has cosine
        // 0.707 and reaches 1.41, so a limit of 1.2 refuses it (0.85 < 1) and a limit of 2 allows
        // it.
        if (cosine * style.miterLimit < 1.0f) return std::nullopt;
        return miter * (half / cosine);
    };

    list.BeginItem(order, nullptr);
    for (std::size_t s = 0; s < segmentCount; ++s) {
        if (!drawn(s)) continue;
        const std::size_t next = (s + 1) % segmentCount;
        const glm::vec3& a = points[s];
        const glm::vec3& b = points[(s + 1) % n];
        const glm::vec2 normal = LeftNormal(a, b) * half;
        const glm::vec4& color = segments[s].color;
        std::optional<glm::vec2> startOffset = joinedBefore(s) ? cornerOffset(s) : std::nullopt;
        // The corner at this end is the one at the start of the next segment. Both quads get their
        // offset from the same function, so their edges meet exactly.
        const bool endJoined = joinedBefore(next);
        std::optional<glm::vec2> endOffset = endJoined ? cornerOffset(next) : std::nullopt;
        const glm::vec2 start = startOffset.value_or(normal);
        const glm::vec2 end = endOffset.value_or(normal);
        // Corners go round the quad: left and right at the start, then right and left at the end,
        // left being the side the normal points to.
        const std::uint32_t v0 = list.AddVertex({Offset(a, start), color, {}});
        const std::uint32_t v1 = list.AddVertex({Offset(a, -start), color, {}});
        const std::uint32_t v2 = list.AddVertex({Offset(b, -end), color, {}});
        const std::uint32_t v3 = list.AddVertex({Offset(b, end), color, {}});
        list.AddQuad(v0, v1, v2, v3);
        // Only the segment that ends at a corner adds the disc, so each round join is drawn once,
        // in that segment's colour.
        if (endJoined && !endOffset) AddDisc(list, b, half, color, 10);
    }
}

// One unbroken ribbon: every point adds a left and a right vertex, which the quads on both sides
// of it share. The colour blends from start to end by distance travelled rather than by point
// number, so unevenly spaced points still give an even blend.
void AddLineStrip(DrawList& list, const DrawOrder& order, std::span<const glm::vec3> points, float width,
                  const glm::vec4& startColor, const glm::vec4& endColor) {
    const std::size_t n = points.size();
    if (n < 2) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < n; ++i) total += glm::distance(points[i - 1], points[i]);
    const float half = width * 0.5f;
    list.BeginItem(order, nullptr);
    float travelled = 0.0f;
    // Used where a point has no direction of its own, as with repeated points or a line turning
    // straight back; until a direction is known it points up.
    glm::vec2 lastNormal(0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) travelled += glm::distance(points[i - 1], points[i]);
        const glm::vec2 before = i > 0 ? LeftNormal(points[i - 1], points[i]) : glm::vec2(0.0f);
        const glm::vec2 after = i + 1 < n ? LeftNormal(points[i], points[i + 1]) : glm::vec2(0.0f);
        glm::vec2 sum = before + after;
        glm::vec2 offset = lastNormal * half;
        if (glm::length(sum) > kTiny) {
            const glm::vec2 miter = glm::normalize(sum);
            // At the two ends only one neighbour exists, so the mitre equals that normal and the
            // offset is exactly half the width.
            const glm::vec2 reference = after != glm::vec2(0.0f) ? after : before;
            const float cosine = std::max(glm::dot(miter, reference), 0.25f);  // mitre at most 4 half widths
            offset = miter * (half / cosine);
            lastNormal = miter;
        }
        // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1. If all points coincide, t follows
        // the index instead of dividing by zero.
        const float t = total > kTiny ? travelled / total : static_cast<float>(i) / static_cast<float>(n - 1);
        const glm::vec4 color = glm::mix(startColor, endColor, t);
        list.AddVertex({Offset(points[i], offset), color, {}});
        list.AddVertex({Offset(points[i], -offset), color, {}});
        if (i > 0) {
            // For i = 1, k is 2 and the quad is 0, 1, 3, 2: the previous pair, then the new pair
            // in reverse, so the outline does not cross itself.
            const auto k = static_cast<std::uint32_t>(2 * i);
            list.AddQuad(k - 2, k - 1, k + 1, k);
        }
    }
}

// A rectangle from `min` to `max`, transformed corner by corner, so it may come out turned or
// skewed. Without a texture it is filled with the tint alone.
void AddSprite(DrawList& list, const DrawOrder& order, const SpriteLook& look, const glm::vec2& min,
               const glm::vec2& max, const glm::mat4& transform) {
    const Texture* texture = look.texture;
    // A texture without a greyscale version is drawn in colour.
    if (texture && look.greyscale && texture->Greyscale()) texture = texture->Greyscale();
    const glm::vec4& uv = look.uvRect;
    list.BeginItem(order, texture);
    // uvRect holds left, top, right, bottom. Picture rows run down while y runs up, so the lower
    // corners take the bottom value w.
    const std::uint32_t bl = list.AddVertex({TransformPoint(transform, min), look.tint, {uv.x, uv.w}});
    const std::uint32_t br = list.AddVertex({TransformPoint(transform, {max.x, min.y}), look.tint, {uv.z, uv.w}});
    const std::uint32_t tr = list.AddVertex({TransformPoint(transform, max), look.tint, {uv.z, uv.y}});
    const std::uint32_t tl = list.AddVertex({TransformPoint(transform, {min.x, max.y}), look.tint, {uv.x, uv.y}});
    list.AddQuad(bl, br, tr, tl);
}

// Draws a ring section, or a filled sector when the inner radius is about zero. Angles count from
// the x axis towards y, and an end below the start sweeps the other way.
void AddArc(DrawList& list, const DrawOrder& order, const glm::vec3& center, float innerRadius, float outerRadius,
            float startDegrees, float endDegrees, const glm::vec4& color, int segments) {
    const float sweep = glm::radians(endDegrees - startDegrees);
    // One step for every 0.15 radians: 90 degrees gives 1.571 / 0.15, rounded up to 11, and a full
    // circle 42.
    if (segments <= 0) segments = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / 0.15f)), 3, 128);
    list.BeginItem(order, nullptr);
    const float start = glm::radians(startDegrees);
    if (innerRadius <= kTiny) {
        // A filled sector: a fan, so no zero-area triangles reach the renderer.
        const std::uint32_t middle = list.AddVertex({center, color, {}});
        // Runs one past the segment count, as n segments have n + 1 rim points. Rim point i is
        // vertex middle + 1 + i, so each step joins the previous rim point with the new one.
        for (int i = 0; i <= segments; ++i) {
            const float angle = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
            list.AddVertex({Offset(center, glm::vec2(std::cos(angle), std::sin(angle)) * outerRadius), color, {}});
            if (i > 0) list.AddTriangle(middle, middle + static_cast<std::uint32_t>(i), middle + static_cast<std::uint32_t>(i) + 1);
        }
        return;
    }
    // Inner and outer vertices come in pairs, as in AddLineStrip. A full circle adds its first
    // pair again at the end rather than linking back to it.
    for (int i = 0; i <= segments; ++i) {
        const float angle = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 direction(std::cos(angle), std::sin(angle));
        list.AddVertex({Offset(center, direction * innerRadius), color, {}});
        list.AddVertex({Offset(center, direction * outerRadius), color, {}});
        if (i > 0) {
            const auto k = static_cast<std::uint32_t>(2 * i);
            list.AddQuad(k - 2, k - 1, k + 1, k);
        }
    }
}

// Keeps only the fraction, since whole tiles do not change the look: 0.25 + 0.5 * 10 = 5.25 gives
// 0.25. Rounding down also brings negative scrolling into range, -0.25 becoming 0.75. The sum is
// made in double so that a long running time does not make the motion jerky.
glm::vec2 FillMaterial::PatternOffset(double timeSeconds) const {
    const double u = static_cast<double>(offset.x) + static_cast<double>(scrollSpeed.x) * timeSeconds;
    const double v = static_cast<double>(offset.y) + static_cast<double>(scrollSpeed.y) * timeSeconds;
    return glm::vec2(static_cast<float>(u - std::floor(u)), static_cast<float>(v - std::floor(v)));
}

void AddPatternFill(DrawList& list, const DrawOrder& order, const PolygonMesh& mesh, const glm::mat4& transform,
                    const FillMaterial& material, double timeSeconds) {
    // The plain colour goes in first, under the pattern, and is all that is drawn when there is no
    // pattern or a tile has no size.
    AddFilledPolygon(list, order, mesh, transform, material.mainColor);
    if (!material.pattern || material.tileSize.x <= kTiny || material.tileSize.y <= kTiny) return;
    const glm::vec2 offset = material.PatternOffset(timeSeconds);
    list.BeginItem(order, material.pattern);
    std::vector<ClipPoint> piece;
    std::vector<ClipPoint> scratch;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        ClipPoint corners[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec2& p = mesh.points[mesh.indices[i + static_cast<std::size_t>(k)]];
            // The pattern is measured on the untransformed points, so it moves and scales with the
            // shape. With p.x = 30, a tile 20 wide and offset 0.25, u is 1.75.
            corners[k] = {TransformPoint(transform, p), p / material.tileSize + offset};
        }
        AddPatternTriangle(list, corners, material.patternColor, piece, scratch);
    }
}

}  // namespace eng

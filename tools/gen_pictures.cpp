// Draws every picture of the game (portraits, interface pieces, icons, map sprites, pattern tiles
// and the logo mark) with a small rasteriser of its own, and writes them to assets/pictures/ as
// PNG files together with pictures.json (name, file, size, use). Shapes are signed distance
// functions sampled on a 4x finer grid and averaged down, which smooths every edge. Each picture
// keeps a 2-pixel transparent margin, since the software renderer never samples a texture's last
// row and column. The output is deterministic.
#include "engine/render/PngWriter.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Angles in this code are radians, with Deg converting where degrees read better. Because y grows
// downwards, angle 0 points right, 90 degrees points down and -90 degrees points up.
constexpr float kPi = std::numbers::pi_v<float>;
// Resolve clears these pixels whatever was drawn on them, so drawing code may spill into the
// border or past the picture. A 64-pixel picture therefore shows at most the 60 pixels from 2 to
// 61 in each direction.
constexpr int kMargin = 2;  // transparent border of every picture, in pixels

float Deg(float degrees) { return degrees * kPi / 180.0f; }

// ---------------------------------------------------------------------------------------------
// Geometry

struct V2 {
    float x = 0.0f;
    float y = 0.0f;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Length(V2 a) { return std::sqrt(Dot(a, a)); }
// Turns a vector by an angle; with y pointing down, a positive angle turns clockwise on screen.
V2 Turn(V2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// The point at the given angle and distance from the centre. With an angle of -90 degrees it lies
// straight above the centre, which is how tips, nodes and rays are placed around a middle point.
V2 Polar(V2 centre, float radius, float angle) { return centre + V2{std::cos(angle), std::sin(angle)} * radius; }
// Goes from a at t = 0 to b at t = 1. The value of t is not clamped, so anything outside that
// range lands on the line beyond the two points.
V2 Mix(V2 a, V2 b, float t) { return a + (b - a) * t; }

// Axis-aligned bounds in picture pixels.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A negative amount shrinks the box, and a large enough one turns it inside out.
    Box Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    Box Moved(V2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
    static Box Around(const std::vector<V2>& points) {
        // The box starts inside out, with its low sides huge and its high sides hugely negative,
        // so the first point replaces all four sides. Later points can then only widen it.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (V2 p : points) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
        return b;
    }
};
Box Union(Box a, Box b) { return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)}; }
// Boxes that don't overlap give a result whose low side is greater than its high side: 0 to 10 and
// 20 to 30 give 20 to 10. Fill's loops then run zero times, so no separate emptiness test is
// needed.
Box Intersection(Box a, Box b) { return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}; }

// A shape: signed distance in pixels (negative inside) and bounds that hold all of it.
struct Shape {
    // Distances are measured in picture pixels, not in samples, so a shape doesn't depend on how
    // finely the canvas samples it. The functions capture their data by value, which lets shapes
    // be returned, copied and nested freely.
    std::function<float(V2)> distance;
    // Fill visits samples inside this box only, and Union uses it to skip parts. A box that is too
    // small cuts the shape off, while one that is too large merely costs time.
    Box box;
};

// The plain case of the distance rule: with radius 10, a point 12 pixels from the centre gives 2
// and the centre itself gives -10.
Shape Circle(V2 c, float r) {
    return {[=](V2 p) { return Length(p - c) - r; }, Box{c.x - r, c.y - r, c.x + r, c.y + r}};
}

// An ellipse has no simple exact distance, so this scales how far the point is through the ellipse
// by how quickly that measure changes there. The zero line is exact and values near it are close,
// which is what edges, outlines and small offsets need.
Shape Ellipse(V2 c, float rx, float ry) {
    auto distance = [=](V2 p) {
        const V2 q = p - c;
        // k0 is 1 on the edge, below 1 inside and above 1 outside. With radii 10 and 5, the point
        // 20 pixels to the right has k0 = 2 and k1 = 0.2, so the result is 2 * 1 / 0.2 = 10, its
        // true distance from the edge.
        const float k0 = Length({q.x / rx, q.y / ry});
        const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
        // At the centre both k0 and k1 are zero and the formula would divide zero by zero. The
        // nearest edge from there lies along the shorter radius, so that distance is returned
        // directly.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    };
    return {distance, Box{c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

// Rectangle from corner to corner with rounded corners.
Shape RoundRect(V2 min, V2 max, float radius) {
    const V2 c = Mix(min, max, 0.5f);
    const V2 half = (max - min) * 0.5f;
    // A corner radius can't exceed half of the shorter side. Asking for radius 8 on a 10 by 40
    // rectangle gives 5, which makes fully round ends; without the limit the inner box used below
    // would have a negative size.
    radius = std::min({radius, half.x, half.y});
    auto distance = [=](V2 p) {
        // qx and qy measure how far the point lies beyond an inner box that is smaller by the
        // radius on each side. Growing that inner box back by the radius is what rounds the
        // corners.
        const float qx = std::fabs(p.x - c.x) - half.x + radius;
        const float qy = std::fabs(p.y - c.y) - half.y + radius;
        const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        // The first term counts outside the inner box and the second inside it, so at least one of
        // them is zero. At the centre of a 20 by 20 square with radius 4, qx and qy are -6, giving
        // 0 - 6 - 4 = -10, the distance to the nearest side.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
    return {distance, Box{min.x, min.y, max.x, max.y}};
}

// Projects the point onto the line through a and b and clamps the result to the stretch between
// them, so beyond an end the distance is taken to that end point. This is what makes line ends
// round.
float SegmentDistance(V2 p, V2 a, V2 b) {
    const V2 ab = b - a;
    const float len2 = Dot(ab, ab);
    // Two equal points have length zero, and the guard then measures to that point instead of
    // dividing by zero. Outlines may therefore contain repeated points without harm.
    const float t = len2 > 0.0f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(p - (a + ab * t));
}

// Filled outlines; points inside an odd number of them are inside (so inner outlines cut holes).
Shape Polygons(std::vector<std::vector<V2>> outlines) {
    // The bounds are gathered before the outlines are moved into the distance function below,
    // because after the move the parameter no longer holds them.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& o : outlines) box = Union(box, Box::Around(o));
    auto distance = [outlines = std::move(outlines)](V2 p) {
        float best = 1e9f;
        bool inside = false;
        for (const auto& o : outlines) {
            const std::size_t n = o.size();
            // Starting j at the last point adds the edge from the last point back to the first, so
            // an outline need not repeat its starting point to be closed.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const V2 a = o[j], b = o[i];
                // The distance is the one to the nearest edge of any outline, without a sign. The
                // sign comes from the crossing count alone, so the direction in which points are
                // listed doesn't matter.
                best = std::min(best, SegmentDistance(p, a, b));
                // Counts the edges crossed by a ray going right from p. Comparing with > at both
                // ends counts a corner shared by two edges once, and it passes over horizontal
                // edges, whose equal y values would otherwise make the division below it divide by
                // zero.
                if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
            }
        }
        return inside ? -best : best;
    };
    return {distance, box};
}
Shape Polygon(std::vector<V2> outline) { return Polygons({std::move(outline)}); }

// A line through the points with round ends and joins.
Shape Polyline(std::vector<V2> points, float width) {
    // Computed before the points are moved into the closure. Growing by half the width makes room
    // for the round ends and for the thickness on both sides of the line.
    const Box box = Box::Around(points).Grown(width * 0.5f);
    // The distance to the nearest piece minus half the width turns a bare line into a band. Since
    // neighbouring pieces share an end point, their rounded ends merge into round joins.
    auto distance = [points = std::move(points), half = width * 0.5f](V2 p) {
        float best = 1e9f;
        // Written as i + 1 < size rather than i < size - 1, because the size is unsigned and an
        // empty list would make the subtraction wrap around to a huge number.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) best = std::min(best, SegmentDistance(p, points[i], points[i + 1]));
        // One point has no segment to measure, so it is drawn as a round dot of the line's width.
        if (points.size() == 1) best = Length(p - points[0]);
        return best - half;
    };
    return {distance, box};
}
Shape Segment(V2 a, V2 b, float width) { return Polyline({a, b}, width); }

// Returns steps + 1 points, both ends included, and a rising angle runs clockwise on screen. From
// -90 to 90 degrees the points go from the top through the right side to the bottom.
std::vector<V2> ArcPoints(V2 c, float rx, float ry, float a0, float a1, int steps = 48) {
    std::vector<V2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return points;
}
Shape Arc(V2 c, float r, float a0, float a1, float width) { return Polyline(ArcPoints(c, r, r, a0, a1), width); }

// A cubic curve that starts at p0 and ends at p3, while p1 and p2 pull it without usually being
// touched. The default gives 25 points, with both end points included so that Join can chain
// curves.
std::vector<V2> Bezier(V2 p0, V2 p1, V2 p2, V2 p3, int steps = 24) {
    std::vector<V2> points;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps), u = 1.0f - t;
        // The four weights add up to 1 for each t. Halfway along they are 0.125, 0.375, 0.375 and
        // 0.125.
        points.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    return points;
}
// Appends b to a, dropping b's first point when it repeats a's last.
std::vector<V2> Join(std::vector<V2> a, const std::vector<V2>& b) {
    // When the two lists don't meet, both points are kept and a straight edge links them. IconBook
    // relies on this: its upper curve stops at y = 34, the lower one starts at y = 92, and the gap
    // becomes the page's straight outer side.
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i == 0 && !a.empty() && Length(a.back() - b[0]) < 1e-4f) continue;
        a.push_back(b[i]);
    }
    return a;
}

// Gives twice as many points as tips, alternating between the outer and the inner radius. Five
// tips make ten points 36 degrees apart, and the default rotation puts the first tip straight up.
std::vector<V2> StarPoints(V2 c, float outer, float inner, int tips, float rotation = -kPi / 2) {
    std::vector<V2> points;
    for (int i = 0; i < tips * 2; ++i) {
        const float a = rotation + kPi * static_cast<float>(i) / static_cast<float>(tips);
        points.push_back(Polar(c, i % 2 == 0 ? outer : inner, a));
    }
    return points;
}
Shape Union(std::vector<Shape> parts) {
    // The list must hold at least one shape, because the bounds start from its first entry.
    Box box = parts.front().box;
    for (const auto& s : parts) box = Union(box, s.box);
    // The nearest part decides, so outlines drawn around a union run around the whole and not
    // through its joints. Where parts overlap, the value inside may understate the true depth,
    // which matters when a union is shrunk with Offset.
    auto distance = [parts = std::move(parts)](V2 p) {
        float d = 1e9f;
        for (const auto& s : parts) {
            // The bounds are widened by 2 pixels, so the gap is understated and a part is skipped
            // a little later than it strictly could be.
            const Box b = s.box.Grown(2.0f);
            // Outside a part's bounds its distance is at least the gap to them, so a part whose
            // gap is positive and beyond the best distance so far cannot win.
            const float gap = std::max({b.x0 - p.x, p.x - b.x1, b.y0 - p.y, p.y - b.y1, 0.0f});
            // Once some part already contains the point, d is negative and the limit becomes zero:
            // a part whose bounds the point lies outside can't contain it and so can't lower the
            // result.
            if (gap > std::max(d, 0.0f)) continue;
            d = std::min(d, s.distance(p));
        }
        return d;
    };
    return {distance, box};
}
// A point is inside only when both distances are negative, which is when the larger one is. The
// picture code uses it mostly to cut a shape with a plain rectangle, for instance to keep a
// highlight on the upper part.
Shape Intersect(Shape a, Shape b) {
    const Box box = Intersection(a.box, b.box);
    return {[a = std::move(a), b = std::move(b)](V2 p) { return std::max(a.distance(p), b.distance(p)); }, box};
}
// Flipping the sign of b's distance turns it inside out, so this is the intersection of a with
// everything outside b. Cutting can't enlarge a, so its bounds are kept.
Shape Subtract(Shape a, Shape b) {
    const Box box = a.box;
    return {[a = std::move(a), b = std::move(b)](V2 p) { return std::max(a.distance(p), -b.distance(p)); }, box};
}
// The shape grown by r pixels (negative shrinks), corners rounded.
Shape Offset(Shape s, float r) {
    // A positive r widens the bounds with the shape. A negative one leaves them as they were,
    // which is larger than needed but still holds the whole shape. A point 3 pixels outside a
    // shape grown by 5 gets 3 - 5 = -2 and is now inside.
    const Box box = s.box.Grown(std::max(r, 0.0f));
    return {[s = std::move(s), r](V2 p) { return s.distance(p) - r; }, box};
}
// A band of the given width along the shape's edge.
Shape Outline(Shape s, float width) {
    // The band is centred on the edge, half of it on each side. To place a line fully inside a
    // shape, callers shrink the shape first: an inset of 9 and a width of 3 cover the depths from
    // 7.5 to 10.5 pixels.
    const Box box = s.box.Grown(width * 0.5f);
    return {[s = std::move(s), half = width * 0.5f](V2 p) { return std::fabs(s.distance(p)) - half; }, box};
}
// Moving a shape by d means asking the original about the point p - d, while the bounds move the
// other way round, by d itself. The two must stay opposite, or Fill would look in the wrong place.
Shape Move(Shape s, V2 d) {
    const Box box = s.box.Moved(d);
    return {[s = std::move(s), d](V2 p) { return s.distance(p - d); }, box};
}
Shape Rotate(Shape s, V2 c, float angle) {
    const Box b = s.box;
    std::vector<V2> corners;
    // The new bounds surround the four turned corners of the old ones. They can be looser than the
    // shape needs but still contain it.
    for (V2 k : {V2{b.x0, b.y0}, V2{b.x1, b.y0}, V2{b.x0, b.y1}, V2{b.x1, b.y1}}) corners.push_back(c + Turn(k - c, angle));
    // The sampled point is turned back by the same angle around the same centre, and the original
    // shape is asked there. Distances are unchanged by a turn, so outlines keep their width.
    return {[s = std::move(s), c, angle](V2 p) { return s.distance(c + Turn(p - c, -angle)); }, Box::Around(corners)};
}
// Mirror image across the vertical line x = axis.
Shape MirrorX(Shape s, float axis) {
    const Box b = s.box;
    // The sides swap: the old right edge becomes the new left one. Mirrored at x = 64, bounds from
    // 42 to 80 become 48 to 86.
    const Box box{2 * axis - b.x1, b.y0, 2 * axis - b.x0, b.y1};
    return {[s = std::move(s), axis](V2 p) { return s.distance({2 * axis - p.x, p.y}); }, box};
}

// ---------------------------------------------------------------------------------------------
// Colour and paint

struct Rgba {
    // Components run from 0 to 1 and, in paints and palette entries, the colour is not multiplied
    // by its alpha. The canvas stores its samples in the same type but multiplied, so the two must
    // not be mixed up.
    float r = 0, g = 0, b = 0, a = 1;
};
// Takes the colour as 0xRRGGBB, with the alpha passed separately. For 0xF2B53A the red is 242 /
// 255, about 0.95, the green 181 / 255, about 0.71, and the blue 58 / 255, about 0.23.
Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
// Alpha is blended along with the colour, which is how gradients can fade out.
Rgba Mix(Rgba a, Rgba b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }
Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }
Rgba Grey(float level, float alpha = 1.0f) { return {level, level, level, alpha}; }

using Paint = std::function<Rgba(V2)>;

// Ignores the position. Having flat colours and gradients share one function type lets Fill and
// Look treat them alike.
Paint Solid(Rgba c) {
    return [c](V2) { return c; };
}
struct Stop {
    float at;
    Rgba color;
};
// Needs at least one stop, listed with rising positions. Outside the range the end colours
// continue. With alphas 0.95 at 0, 0.55 at 0.6 and 0 at 1, a position of 0.3 is halfway between
// the first two and gives 0.75.
Rgba AtStops(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            return Mix(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
        }
    }
    return stops.back().color;
}
// Colour along the line from a (first stop) to b (last stop).
Paint Linear(V2 a, V2 b, std::vector<Stop> stops) {
    // The position is the projection of the point on the line from a to b, 0 at a and 1 at b, so
    // colour is constant across the line. The two points must differ, since their squared distance
    // is the divisor.
    return [=](V2 p) {
        const V2 ab = b - a;
        return AtStops(stops, Dot(p - a, ab) / Dot(ab, ab));
    };
}
// The heights are picture coordinates and not fractions of a shape, so callers pass the top and
// bottom of what they fill. Parts beyond those heights take the nearer end colour.
Paint Vertical(float y0, float y1, Rgba top, Rgba bottom) { return Linear({0, y0}, {0, y1}, {{0, top}, {1, bottom}}); }
Paint Radial(V2 c, float r, std::vector<Stop> stops) {
    // A position of 1 is reached at radius r, and farther out the last stop continues. Portraits
    // and balls put the centre above or beside the shape's own, so that the light seems to come
    // from there.
    return [=](V2 p) { return AtStops(stops, Length(p - c) / r); };
}

// The game's palette.
namespace ink {
// Later constants such as the button colours and the icon detail colour are built from these.
// Objects at this level are set up from the top of a source file downwards, so the palette has to
// stay above them.
const Rgba navy = Hex(0x1B2F4E);      // outlines, dark text areas
const Rgba sea = Hex(0x1F5A8C);       // deep sea blue
const Rgba seaDark = Hex(0x143E66);
const Rgba seaLight = Hex(0x3F86C2);
const Rgba foam = Hex(0xBFE3F5);
const Rgba parchment = Hex(0xF6E9C8);
const Rgba parchmentLight = Hex(0xFFF8E6);
const Rgba sand = Hex(0xE4CC96);
const Rgba sandDark = Hex(0xB8925A);
const Rgba brown = Hex(0x7A5230);
const Rgba gold = Hex(0xF2B53A);
const Rgba goldLight = Hex(0xFFDF85);
const Rgba goldDark = Hex(0xB8791E);
const Rgba red = Hex(0xD6455A);
const Rgba redDark = Hex(0x992A3C);
const Rgba green = Hex(0x5DB35A);
const Rgba greenDark = Hex(0x3A7D3A);
const Rgba steel = Hex(0xB9C4CF);
const Rgba steelDark = Hex(0x6E7C8B);
const Rgba skin = Hex(0xF4C9A0);
const Rgba skinShade = Hex(0xDDA27A);
// The alpha below 1 lets the skin show through the blush.
const Rgba cheek = Hex(0xF08A8A, 0.45f);
const Rgba white = Hex(0xFFFFFF);
// Carries its own alpha for direct use in Fill. Draw replaces that alpha with the one from the
// Look.
const Rgba shadow = Hex(0x0B1A2E, 0.32f);
}  // namespace ink

// The drop shadow of pictures the game tints, which must stay free of colour.
const Rgba kGreyShadow = Grey(0.04f, 0.32f);

// ---------------------------------------------------------------------------------------------
// Canvas

// An RGBA picture drawn at `ss` samples per pixel in each direction, premultiplied, then averaged.
class Canvas {
public:
    // All samples start fully transparent. The memory grows with the square of ss: a 256 by 256
    // picture at 4 samples holds 1024 * 1024 samples of four floats each, 16 MiB.
    Canvas(int width, int height, int ss)
        : width_(width), height_(height), ss_(ss), samples_(static_cast<std::size_t>(width * ss) * static_cast<std::size_t>(height * ss), Rgba{0, 0, 0, 0}) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    V2 Centre() const { return {width_ * 0.5f, height_ * 0.5f}; }

    // Paints the shape; `soft` > 0 blurs its edge over that many pixels (shadows, glows).
    void Fill(const Shape& shape, const Paint& paint, float soft = 0.0f) {
        // A soft edge reaches half of `soft` beyond the shape, and a hard one a fraction of a
        // pixel. The extra 1.5 pixels keep the loop from cutting off those partly covered samples.
        Box box = shape.box.Grown(soft + 1.5f);
        // Narrowing to the clips only saves work, because the coverage below already removes
        // whatever lies outside them.
        for (const auto& clip : clips_) box = Intersection(box, clip.box.Grown(1.5f));
        const int sw = width_ * ss_, sh = height_ * ss_;
        // Turns picture pixels into sample indices, rounded outwards and limited to the canvas.
        // Shapes may therefore hang over the border, as the shoulders of the portraits do.
        const int i0 = std::max(0, static_cast<int>(std::floor(box.x0 * ss_)));
        const int j0 = std::max(0, static_cast<int>(std::floor(box.y0 * ss_)));
        const int i1 = std::min(sw, static_cast<int>(std::ceil(box.x1 * ss_)));
        const int j1 = std::min(sh, static_cast<int>(std::ceil(box.y1 * ss_)));
        const float inv = 1.0f / static_cast<float>(ss_);
        for (int j = j0; j < j1; ++j) {
            for (int i = i0; i < i1; ++i) {
                // Samples are taken at their centres. With 4 samples per pixel the first one sits
                // at 0.125 of a pixel and the next at 0.375, which keeps shapes from shifting
                // towards a corner.
                const V2 p{(static_cast<float>(i) + 0.5f) * inv, (static_cast<float>(j) + 0.5f) * inv};
                float cover = Coverage(shape.distance(p), soft);
                // Coverages are multiplied, so nested clips leave only what all of them contain.
                // Clip edges are hard even when the shape itself is blurred, and the loop stops as
                // soon as nothing is left.
                for (const auto& clip : clips_) {
                    if (cover <= 0.0f) break;
                    cover *= Coverage(clip.distance(p), 0.0f);
                }
                // Skipped before the paint is evaluated, since a gradient costs more than a
                // comparison and many samples of the box lie outside the shape.
                if (cover <= 0.0f) continue;
                const Rgba c = paint(p);
                const float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
                Rgba& d = samples_[static_cast<std::size_t>(j) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(i)];
                // Lays the new colour over the old one, with the stored colours already multiplied
                // by alpha. Half-covering white over opaque black gives 0.5 * 1 + 0 * 0.5 = 0.5
                // for the colour and 0.5 + 1 * 0.5 = 1 for alpha. The order of fills therefore
                // decides what is on top.
                d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a)};
            }
        }
    }
    void Fill(const Shape& shape, Rgba color, float soft = 0.0f) { Fill(shape, Solid(color), soft); }

    // Later fills stay inside the shape until the matching PopClip.
    void PushClip(Shape shape) { clips_.push_back(std::move(shape)); }
    // Removes the most recent clip, so pushes and pops have to be paired and there must be one
    // left to remove. DrawLogo nests two: the shield's field and, inside it, the land.
    void PopClip() { clips_.pop_back(); }

    // The picture as 0xRRGGBBAA pixels with its transparent margin. Colours bleed a few pixels
    // into the transparent area so that filtered sampling shows no dark fringe.
    std::vector<std::uint32_t> Resolve() const {
        const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        std::vector<Rgba> pixels(count);
        const int sw = width_ * ss_;
        // Turns a sum over a pixel's samples into an average, a division by 16 for 4 samples in
        // each direction.
        const float norm = 1.0f / static_cast<float>(ss_ * ss_);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                Rgba sum{0, 0, 0, 0};
                for (int j = 0; j < ss_; ++j) {
                    for (int i = 0; i < ss_; ++i) {
                        const Rgba& s = samples_[static_cast<std::size_t>(y * ss_ + j) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x * ss_ + i)];
                        sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
                    }
                }
                Rgba& out = pixels[static_cast<std::size_t>(y * width_ + x)];
                // The right and bottom borders are counted from the far edge: in a picture 64
                // wide, columns 0, 1, 62 and 63 are cleared.
                const bool margin = x < kMargin || y < kMargin || x >= width_ - kMargin || y >= height_ - kMargin;
                const float a = margin ? 0.0f : sum.a * norm;
                // Dividing by the summed alpha undoes the multiplication. A pixel with 8 of 16
                // samples in opaque red sums to 8 for both red and alpha, which gives full red at
                // alpha 0.5 and not a darkened red. Almost empty pixels become zero, which avoids
                // dividing by next to nothing.
                out = a > 1e-4f ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Rgba{0, 0, 0, 0};
            }
        }
        // Runs after the margin has been cleared, so the border also receives colour while staying
        // transparent.
        BleedColours(pixels);
        std::vector<std::uint32_t> packed(count);
        // Clamps before rounding, so colours slightly out of range can't spill into the
        // neighbouring byte. A value of 0.5 becomes 127.5 and is rounded to 128.
        auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        for (std::size_t k = 0; k < count; ++k) {
            const Rgba& p = pixels[k];
            const std::uint32_t a = byte(p.a);
            // A transparent pixel that received colour from its neighbours keeps that colour with
            // alpha 0, while one that received none is written as plain zero. Opaque 0xF2B53A
            // becomes 0xF2B53AFF.
            packed[k] = a == 0 && p.r + p.g + p.b == 0.0f ? 0u : (byte(p.r) << 24) | (byte(p.g) << 16) | (byte(p.b) << 8) | a;
        }
        return packed;
    }

private:
    float Coverage(float distance, float soft) const {
        // The blur is a smooth ramp centred on the edge. With a soft width of 6 it is 0 at 3
        // pixels outside, 0.5 on the edge and 1 at 3 pixels inside; at 1.5 pixels inside, t is
        // 0.75 and the result about 0.84.
        if (soft > 0.0f) {
            const float t = std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        }
        // The hard edge is a ramp one sample wide: at 4 samples per pixel it runs from 0.125
        // pixels outside to 0.125 inside. Together with the averaging in Resolve this gives fine
        // steps along slanted edges.
        return std::clamp(0.5f - distance * static_cast<float>(ss_), 0.0f, 1.0f);
    }

    // Spreads colour outwards by one pixel in each of three passes. Alpha stays at 0, so the
    // picture looks the same until a renderer blends neighbouring pixels, when the hidden colour
    // is mixed in and not black.
    void BleedColours(std::vector<Rgba>& pixels) const {
        std::vector<char> known(pixels.size());
        for (std::size_t k = 0; k < pixels.size(); ++k) known[k] = pixels[k].a > 0.0f;
        for (int pass = 0; pass < 3; ++pass) {
            // Newly coloured pixels are noted in a copy and count from the next pass on. Marking
            // them at once would let colour run right and down through a whole row or column
            // within one pass, since that is the order of the loops.
            std::vector<char> next = known;
            for (int y = 0; y < height_; ++y) {
                for (int x = 0; x < width_; ++x) {
                    const std::size_t k = static_cast<std::size_t>(y * width_ + x);
                    if (known[k]) continue;
                    Rgba sum{0, 0, 0, 0};
                    int n = 0;
                    // Takes the plain average of those of the four direct neighbours that have a
                    // colour; neighbours outside the picture are left out.
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        const std::size_t nk = static_cast<std::size_t>(ny * width_ + nx);
                        if (!known[nk]) continue;
                        sum = {sum.r + pixels[nk].r, sum.g + pixels[nk].g, sum.b + pixels[nk].b, 0};
                        ++n;
                    }
                    // Too far from any colour for this pass; a later one may still reach the
                    // pixel.
                    if (n == 0) continue;
                    pixels[k] = {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n), 0.0f};
                    next[k] = 1;
                }
            }
            known = std::move(next);
        }
    }

    int width_;
    int height_;
    int ss_;
    // Stored row by row, ss_ rows and ss_ columns for each pixel, with colours multiplied by
    // alpha.
    std::vector<Rgba> samples_;
    // The clips in force, the newest last. Each one limits all fills made while it is here.
    std::vector<Shape> clips_;
};

// ---------------------------------------------------------------------------------------------
// Drawing styles

// A drawn shape: an optional soft drop shadow, an outline around it, its fill and a rim of light
// along its top edge and of shade along its bottom edge.
struct Look {
    // The defaults give a plain white shape without outline, shadow or rims. Callers name just the
    // fields they want, and the zero values switch the other steps of Draw off.
    Paint fill = Solid(ink::white);
    Rgba outline{0, 0, 0, 0};
    // The outline is added outside the shape, so a glyph needs this much free room around it in
    // addition to its shadow.
    float outlineWidth = 0.0f;
    float shadowDrop = 0.0f;   // pixels down
    float shadowBlur = 0.0f;
    float shadowAlpha = 0.0f;
    float rim = 0.0f;          // thickness of the light and shade rims
    float rimLight = 0.35f;
    float rimShade = 0.12f;
};

void Draw(Canvas& c, const Shape& s, const Look& look) {
    // The shadow is cast by the outlined shape, so it matches the silhouette that is seen.
    const Shape outer = look.outlineWidth > 0 ? Offset(s, look.outlineWidth) : s;
    if (look.shadowAlpha > 0) c.Fill(Move(outer, {0, look.shadowDrop}), WithAlpha(ink::shadow, look.shadowAlpha), look.shadowBlur);
    // Fills the whole grown shape and not just a ring; the fill on top then covers its middle. A
    // partly transparent fill would let the outline colour show through.
    if (look.outlineWidth > 0) c.Fill(outer, look.outline);
    c.Fill(s, look.fill);
    if (look.rim > 0) {
        // Removing a copy of the shape moved down leaves a strip along the edges that face up.
        // With a rim of 5 and a top edge at y = 50, the strip there reaches from 50 to 55. The
        // next line moves the copy up to get the shaded lower edge.
        c.Fill(Subtract(s, Move(s, {0, look.rim})), Grey(1.0f, look.rimLight));
        c.Fill(Subtract(s, Move(s, {0, -look.rim})), Grey(0.0f, look.rimShade));
    }
}

// The look of the interface icons: cream glyphs with a navy outline and a soft shadow.
Look GlyphLook(float size = 128.0f) {
    // Line widths and shadow scale with the picture, so a 64-pixel picture gets an outline of 2.5
    // where a 128-pixel one has 5.
    const float k = size / 128.0f;
    Look look;
    look.fill = Vertical(16 * k, 112 * k, ink::parchmentLight, Hex(0xEBD7AC));
    look.outline = ink::navy;
    look.outlineWidth = 5.0f * k;
    look.shadowDrop = 3.0f * k;
    look.shadowBlur = 4.0f * k;
    look.shadowAlpha = 0.30f;
    return look;
}
// A coloured object in the icon style (trophy, medal, crown...).
Look ColouredLook(Rgba light, Rgba dark, float y0, float y1, float size = 128.0f) {
    Look look = GlyphLook(size);
    // Replaces just the fill and keeps the outline and shadow of the glyphs, which ties coloured
    // icons to the cream ones. The heights are plain picture pixels and are not scaled by size.
    look.fill = Vertical(y0, y1, light, dark);
    return look;
}
Look GoldLook(float y0, float y1, float size = 128.0f) { return ColouredLook(ink::goldLight, ink::goldDark, y0, y1, size); }

Shape R(float x0, float y0, float x1, float y1, float radius = 0.0f) { return RoundRect({x0, y0}, {x1, y1}, radius); }
// Turns the rectangle around its own centre, so its position stays put whatever the angle.
Shape RotR(float x0, float y0, float x1, float y1, float radius, float degrees) {
    return Rotate(R(x0, y0, x1, y1, radius), {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, Deg(degrees));
}
Shape Star(V2 c, float outer, float inner, int tips = 5, float round = 0.0f) {
    // The star is built smaller by `round` and then grown by it, which rounds the tips without
    // making them longer. With outer 52 and round 4, the sharp star reaches 48 and the grown one
    // 52 again. The inner radius has to be larger than `round`.
    return Offset(Polygon(StarPoints(c, outer - round, inner - round, tips)), round);
}

// ---------------------------------------------------------------------------------------------
// Avatar portraits: a bust in a round gold frame, 256 x 256.

constexpr V2 kFace{128, 116};

// The round frame and background; the bust is drawn between Begin and End, clipped to the disc.
void BeginPortrait(Canvas& c, Rgba inner, Rgba outer) {
    // The frame is made of discs laid on each other from large to small, so what stays visible is
    // a navy ring from 119 to 122, a gold one from 107 to 119 and a navy one from 105 to 107. A
    // portrait drawn at another size would need all these radii changed together.
    const V2 o = c.Centre();
    c.Fill(Circle({o.x, o.y + 3}, 121), ink::shadow, 6);
    c.Fill(Circle(o, 122), ink::navy);
    c.Fill(Circle(o, 119), Vertical(8, 248, ink::goldLight, ink::goldDark));
    c.Fill(Circle(o, 107), ink::navy);
    c.Fill(Circle(o, 105), Radial({o.x, o.y - 30}, 150, {{0, inner}, {1, outer}}));
    // This clip stays in force when the function returns. Each portrait must finish with
    // EndPortrait, which removes it.
    c.PushClip(Circle(o, 105));
}
void EndPortrait(Canvas& c) {
    // The clip has to go first: the highlight below lies at radii 110 to 116, on the gold ring and
    // outside the portrait's disc.
    c.PopClip();
    const V2 o = c.Centre();
    // Light on the upper frame and a soft inner shade at the disc edge.
    c.Fill(Intersect(Outline(Circle(o, 113), 6), R(0, 0, 256, 110)), Grey(1, 0.28f));
    c.Fill(Outline(Circle(o, 105), 6), Grey(0, 0.10f), 6);
}

// Eyes, brows, nose, mouth and cheeks on a face centred at f; `patchLeft` covers the left eye.
void FaceFeatures(Canvas& c, V2 f, Rgba brow, bool patchLeft = false, bool lashes = false, bool smirk = false) {
    // Features are placed once and mirrored through `side`, -1 for the viewer's left and 1 for the
    // right.
    for (int side : {-1, 1}) {
        const V2 eye{f.x + 17.0f * static_cast<float>(side), f.y + 4};
        // Leaves out everything on that side, brow and cheek included, because the caller draws a
        // patch there afterwards.
        if (patchLeft && side < 0) continue;
        c.Fill(Ellipse(eye, 5.5f, 7), ink::navy);
        // The glint is shifted the same way in both eyes and is not mirrored, so both seem lit
        // from one direction.
        c.Fill(Circle({eye.x + 1.8f, eye.y - 2.5f}, 2.0f), ink::white);
        if (lashes) c.Fill(Segment({eye.x + 4.0f * static_cast<float>(side), eye.y - 5}, {eye.x + 8.0f * static_cast<float>(side), eye.y - 9}, 2.5f), ink::navy);
        // Straight up is 270 degrees. The left brow runs from 235 to 290 and the right one from
        // 250 to 305, so they mirror each other and reach farther outwards than inwards.
        c.Fill(Arc({eye.x, eye.y + 2}, 13, Deg(side < 0 ? 235 : 250), Deg(side < 0 ? 290 : 305), 4), brow);
        c.Fill(Circle({f.x + 26.0f * static_cast<float>(side), f.y + 20}, 8), ink::cheek);
    }
    c.Fill(Ellipse({f.x, f.y + 16}, 5, 4), ink::skinShade);
    if (smirk) {
        // A plain smile spans 25 to 155 degrees, evenly around straight down. Stopping at 130 and
        // moving the centre 3 pixels right shortens the left end and makes the mouth lopsided.
        c.Fill(Arc({f.x + 3, f.y + 20}, 13, Deg(25), Deg(130), 4), Hex(0x8A3A3A));
    } else {
        c.Fill(Arc({f.x, f.y + 21}, 12, Deg(25), Deg(155), 4), Hex(0x8A3A3A));
    }
}

void Head(Canvas& c, V2 f, float rx, float ry) {
    // Ears first, then the neck, then the face, so the face covers the inner halves of the ears
    // and the top of the neck. Hair and hats that should hide the head are drawn after this call.
    for (int side : {-1, 1}) c.Fill(Circle({f.x + rx * static_cast<float>(side) * 0.98f, f.y + 6}, 9), ink::skinShade);
    c.Fill(R(f.x - 15, f.y + 30, f.x + 15, f.y + 70, 6), Vertical(f.y + 30, f.y + 70, ink::skinShade, ink::skin));
    c.Fill(Ellipse(f, rx, ry), Radial({f.x - 10, f.y - 14}, rx * 1.6f, {{0, Hex(0xFBDDBE)}, {1, ink::skin}}));
}

// Shoulders of a bust in the given clothing colours.
Shape Shoulders(float top = 186) { return Ellipse({128, top + 66}, 96, 66); }

void DrawKnight(Canvas& c) {
    BeginPortrait(c, Hex(0xA9DAF2), Hex(0x3F86C2));
    const V2 f = kFace;
    // Armour: shoulders, pauldrons and a navy tabard with a gold chevron.
    c.Fill(Shoulders(184), Vertical(184, 256, ink::steel, ink::steelDark));
    // The armour is painted before the head, so that the neck and chin lie over it.
    for (int side : {-1, 1}) {
        const V2 p{128 + 66.0f * static_cast<float>(side), 206};
        c.Fill(Ellipse(p, 36, 26), Vertical(180, 232, Hex(0xE3E9EF), ink::steelDark));
        c.Fill(Outline(Ellipse(p, 36, 26), 2.5f), Grey(0.25f, 0.5f));
    }
    c.Fill(R(92, 200, 164, 256, 14), Vertical(200, 256, Hex(0x2D4F86), ink::navy));
    c.Fill(Polyline({{104, 228}, {128, 212}, {152, 228}}, 9), ink::gold);
    Head(c, f, 42, 48);
    FaceFeatures(c, f, Hex(0x6B4226));
    // Moustache.
    for (int side : {-1, 1}) c.Fill(Rotate(Ellipse({f.x + 9.0f * static_cast<float>(side), f.y + 25}, 10, 4.5f), {f.x + 9.0f * static_cast<float>(side), f.y + 25}, Deg(-12.0f * static_cast<float>(side))), Hex(0x7A4A2A));
    // Open helmet with a nose guard and a red plume.
    const Shape dome = Ellipse({f.x, f.y - 6}, 54, 60);
    // The opening reaches far below the chin, so subtracting it from the dome leaves the face free
    // all the way down. The two plates added in the union then close the sides.
    const Shape opening = R(f.x - 33, f.y - 20, f.x + 33, f.y + 80, 28);
    const Shape helmet = Union({Subtract(dome, opening), R(f.x - 55, f.y - 6, f.x - 33, f.y + 40, 10), R(f.x + 33, f.y - 6, f.x + 55, f.y + 40, 10)});
    const std::vector<V2> plume = Bezier({f.x - 4, f.y - 56}, {f.x + 20, f.y - 92}, {f.x + 62, f.y - 84}, {f.x + 78, f.y - 30});
    // Drawn before the helmet, which hides the root of the plume.
    Draw(c, Polyline(plume, 26), {.fill = Vertical(20, 100, Hex(0xF47A7A), ink::redDark), .outline = Hex(0x6E1420), .outlineWidth = 2.5f});
    c.Fill(Polyline(Bezier({f.x + 2, f.y - 62}, {f.x + 22, f.y - 86}, {f.x + 54, f.y - 80}, {f.x + 68, f.y - 44}), 5), Hex(0xFFB0B0, 0.8f));
    Draw(c, helmet, {.fill = Vertical(f.y - 66, f.y + 40, Hex(0xEEF2F6), ink::steelDark), .outline = Hex(0x3A4656), .outlineWidth = 3, .rim = 5, .rimLight = 0.5f});
    Draw(c, R(f.x - 4, f.y - 22, f.x + 4, f.y + 16, 3), {.fill = Vertical(f.y - 22, f.y + 16, ink::steel, ink::steelDark), .outline = Hex(0x3A4656), .outlineWidth = 2});
    c.Fill(R(f.x - 3, f.y - 64, f.x + 3, f.y - 22, 3), Grey(1, 0.35f));
    for (float y : {f.y + 8.0f, f.y + 24.0f}) {
        c.Fill(Circle({f.x - 44, y}, 3), ink::goldLight);
        c.Fill(Circle({f.x + 44, y}, 3), ink::goldLight);
    }
    EndPortrait(c);
}

void DrawQueen(Canvas& c) {
    BeginPortrait(c, Hex(0xF7C6D4), Hex(0xB2587F));
    const V2 f = kFace;
    const Rgba hair = Hex(0x8C3B24), hairDark = Hex(0x5C2415);
    // The hair mass goes in before the shoulders and head and so ends up behind both. The fringe
    // is a separate piece painted over the forehead later.
    c.Fill(Union({Ellipse({f.x, f.y - 2}, 60, 66), R(f.x - 64, f.y, f.x + 64, f.y + 100, 36)}), Vertical(50, 220, hair, hairDark));
    c.Fill(Shoulders(190), Vertical(190, 256, Hex(0x8A5CC4), Hex(0x4C2C7E)));
    Head(c, f, 41, 47);
    // Ermine collar and a necklace with a ruby.
    const Shape collar = Subtract(Ellipse({128, 204}, 70, 24), Ellipse({128, 190}, 30, 16));
    Draw(c, collar, {.fill = Vertical(180, 228, ink::white, Hex(0xE2E6EE)), .outline = Grey(0.6f, 0.6f), .outlineWidth = 1.5f});
    // The spots follow the curve of the collar: those near the middle sit at y = 218, the outer
    // ones 10 pixels higher.
    for (float x : {78.0f, 98.0f, 158.0f, 178.0f, 118.0f, 138.0f}) c.Fill(Ellipse({x, x < 100 || x > 150 ? 208.0f : 218.0f}, 2.5f, 4), Hex(0x222233));
    c.Fill(Arc({128, 150}, 30, Deg(30), Deg(150), 3), ink::gold);
    Draw(c, Ellipse({128, 181}, 6, 7), {.fill = Vertical(174, 188, Hex(0xFF7A8A), ink::redDark), .outline = ink::goldDark, .outlineWidth = 2});
    FaceFeatures(c, f, hairDark, false, true);
    // Fringe parted to one side.
    c.Fill(Subtract(Ellipse({f.x, f.y - 8}, 47, 50), Ellipse({f.x + 10, f.y + 22}, 56, 46)), Vertical(60, 110, hair, hairDark));
    // Crown.
    const float by = f.y - 52;
    // All crown parts are placed relative to `by`, which lets the whole crown be moved by changing
    // one number. The three balls sit 2 pixels above the polygon's tips, where the rounded tips
    // end.
    const Shape points = Offset(Polygon({{f.x - 38, by + 14}, {f.x - 42, by - 24}, {f.x - 20, by - 4}, {f.x, by - 34}, {f.x + 20, by - 4}, {f.x + 42, by - 24}, {f.x + 38, by + 14}}), 2);
    Draw(c, points, {.fill = Vertical(by - 36, by + 16, ink::goldLight, ink::goldDark), .outline = Hex(0x7A4E10), .outlineWidth = 3, .rim = 3});
    for (V2 tip : {V2{f.x - 42, by - 26}, V2{f.x, by - 36}, V2{f.x + 42, by - 26}}) Draw(c, Circle(tip, 5), {.fill = Solid(ink::goldLight), .outline = Hex(0x7A4E10), .outlineWidth = 2});
    Draw(c, Ellipse({f.x, by + 2}, 6, 7), {.fill = Vertical(by - 5, by + 9, Hex(0x8FD0FF), Hex(0x2E6FB8)), .outline = Hex(0x7A4E10), .outlineWidth = 1.5f});
    for (int side : {-1, 1}) Draw(c, Circle({f.x + 24.0f * static_cast<float>(side), by + 4}, 4), {.fill = Solid(Hex(0xE0485E)), .outline = Hex(0x7A4E10), .outlineWidth = 1.5f});
    EndPortrait(c);
}

void DrawWizard(Canvas& c) {
    BeginPortrait(c, Hex(0x7F86D6), Hex(0x2A2D6B));
    for (V2 s : {V2{50, 70}, V2{206, 96}, V2{196, 40}, V2{62, 150}, V2{214, 160}}) c.Fill(Star(s, 6, 2.5f, 4), Hex(0xFFF2B0, 0.9f));
    // The face lies 8 pixels lower than in the other portraits. The top of the tall hat then comes
    // to y = 26, still inside the round frame.
    const V2 f{128, 124};
    const Rgba robe = Hex(0x3C5DB8), robeDark = Hex(0x1F2F73);
    c.Fill(Shoulders(192), Vertical(192, 256, robe, robeDark));
    // This is the ellipse that Shoulders(192) returns, written out again: its centre is 192 + 66 =
    // 258. Changing the shoulders means changing this trim as well.
    c.Fill(Outline(Ellipse({128, 258}, 96, 66), 8), ink::gold);
    Head(c, f, 40, 44);
    // Round spectacles, bushy brows, the beard and the moustache.
    FaceFeatures(c, f, Hex(0xE8E8E8));
    for (int side : {-1, 1}) {
        const V2 eye{f.x + 17.0f * static_cast<float>(side), f.y + 4};
        c.Fill(Outline(Circle(eye, 11), 3), ink::goldDark);
        c.Fill(Rotate(Ellipse({eye.x, eye.y - 15}, 13, 5), {eye.x, eye.y - 15}, Deg(10.0f * static_cast<float>(side))), Hex(0xF2F2F2));
    }
    c.Fill(Segment({f.x - 6, f.y + 3}, {f.x + 6, f.y + 3}, 3), ink::goldDark);
    const Rgba beardTop = Hex(0xFFFFFF), beardBottom = Hex(0xC8CFDA);
    const Shape beard = Union({Ellipse({f.x, f.y + 48}, 40, 52), Ellipse({f.x - 26, f.y + 26}, 18, 24), Ellipse({f.x + 26, f.y + 26}, 18, 24)});
    // The beard is cut out around the nose and upper mouth, so the features drawn before it stay
    // visible there.
    Draw(c, Subtract(beard, Ellipse({f.x, f.y + 10}, 30, 18)), {.fill = Vertical(f.y + 10, f.y + 100, beardTop, beardBottom), .outline = Grey(0.55f, 0.5f), .outlineWidth = 1.5f});
    c.Fill(Ellipse({f.x, f.y + 16}, 5, 4), ink::skinShade);
    for (int side : {-1, 1}) {
        const V2 m{f.x + 12.0f * static_cast<float>(side), f.y + 26};
        Draw(c, Rotate(Ellipse(m, 14, 6), m, Deg(-15.0f * static_cast<float>(side))), {.fill = Solid(Hex(0xF4F4F4)), .outline = Grey(0.55f, 0.5f), .outlineWidth = 1.5f});
    }
    // Tall hat with a bent tip, a gold band and stars.
    const std::vector<V2> cone = Join(Join(Bezier({f.x - 50, f.y - 32}, {f.x - 34, f.y - 70}, {f.x - 4, f.y - 94}, {f.x + 26, f.y - 98}),
                                           Bezier({f.x + 26, f.y - 98}, {f.x + 44, f.y - 96}, {f.x + 58, f.y - 86}, {f.x + 64, f.y - 70})),
                                      Bezier({f.x + 64, f.y - 70}, {f.x + 46, f.y - 80}, {f.x + 30, f.y - 72}, {f.x + 52, f.y - 32}));
    // Shared by the cone and the brim. The gradient ends at the foot of the cone, so most of the
    // brim takes the dark end colour.
    const Look hatLook{.fill = Vertical(f.y - 120, f.y - 30, Hex(0x4E6FD0), robeDark), .outline = ink::navy, .outlineWidth = 3, .rim = 4, .rimLight = 0.25f};
    Draw(c, Polygon(cone), hatLook);
    // Cutting a plain rectangle with the cone gives a band that follows the cone's slanting sides
    // without computing where they are.
    c.Fill(Intersect(Polygon(cone), R(0, f.y - 52, 256, f.y - 38)), ink::gold);
    // The brim comes after the cone and covers its straight lower edge.
    Draw(c, Ellipse({f.x, f.y - 32}, 76, 14), hatLook);
    for (V2 s : {V2{f.x - 16, f.y - 64}, V2{f.x + 12, f.y - 82}, V2{f.x + 30, f.y - 58}}) c.Fill(Star(s, 8, 3.5f, 5), ink::goldLight);
    Draw(c, Star({f.x + 64, f.y - 68}, 9, 4, 5), {.fill = Solid(ink::goldLight), .outline = ink::goldDark, .outlineWidth = 1.5f});
    EndPortrait(c);
}

void DrawPirate(Canvas& c) {
    BeginPortrait(c, Hex(0x8FE0D2), Hex(0x1F7F86));
    const V2 f = kFace;
    const Rgba hair = Hex(0x3B2418), hairDark = Hex(0x22140C);
    c.Fill(Union({Ellipse({f.x, f.y + 4}, 56, 60), R(f.x - 58, f.y, f.x + 58, f.y + 92, 34)}), Vertical(60, 210, hair, hairDark));
    // A loose lock of hair that hangs over the shoulder region; the coat painted next covers most
    // of its lower end.
    c.Fill(Polyline(Bezier({f.x + 50, f.y + 40}, {f.x + 66, f.y + 70}, {f.x + 60, f.y + 96}, {f.x + 70, f.y + 116}), 14), hair);
    // Red coat, white shirt, gold buttons and epaulettes.
    c.Fill(Shoulders(190), Vertical(190, 256, Hex(0xD8434B), Hex(0x8A1F2B)));
    c.Fill(Polygon({{104, 192}, {152, 192}, {128, 250}}), Vertical(190, 250, ink::white, Hex(0xDCDCE4)));
    c.Fill(Polyline({{102, 194}, {128, 252}, {154, 194}}, 5), Hex(0x6E1420));
    for (float y : {224.0f, 244.0f}) {
        c.Fill(Circle({96, y}, 4.5f), ink::gold);
        c.Fill(Circle({160, y}, 4.5f), ink::gold);
    }
    for (int side : {-1, 1}) {
        const V2 p{128 + 70.0f * static_cast<float>(side), 204};
        Draw(c, Ellipse(p, 26, 12), {.fill = Vertical(192, 216, ink::goldLight, ink::goldDark), .outline = Hex(0x7A4E10), .outlineWidth = 2});
        // Five strands, 9 pixels apart, from 18 left of the middle to 18 right of it.
        for (int k = -2; k <= 2; ++k) c.Fill(Segment({p.x + 9.0f * static_cast<float>(k), p.y + 10}, {p.x + 9.0f * static_cast<float>(k), p.y + 22}, 4), ink::goldDark);
    }
    Head(c, f, 41, 47);
    FaceFeatures(c, f, hairDark, true, true, true);
    // Eye patch with its strap, a gold earring.
    c.Fill(Segment({f.x - 44, f.y - 22}, {f.x + 40, f.y - 4}, 4), Hex(0x1A1A24));
    // Centred on the left eye position used in FaceFeatures, 17 pixels left and 4 down from the
    // face centre. If the eyes move there, the patch has to move too.
    Draw(c, Ellipse({f.x - 17, f.y + 4}, 12, 10), {.fill = Vertical(f.y - 6, f.y + 14, Hex(0x3A3A4A), Hex(0x14141C)), .outline = Hex(0x0E0E14), .outlineWidth = 1.5f});
    c.Fill(Outline(Circle({f.x + 42, f.y + 22}, 6), 3), ink::gold);
    // Tricorn hat with a gold edge and a medallion.
    const float hy = f.y + 6;
    std::vector<V2> right = Join(Bezier({f.x, hy - 92}, {f.x + 30, hy - 96}, {f.x + 60, hy - 86}, {f.x + 88, hy - 52}),
                                 Bezier({f.x + 88, hy - 52}, {f.x + 60, hy - 40}, {f.x + 30, hy - 30}, {f.x, hy - 34}));
    std::vector<V2> outline = right;
    // Walks the right half backwards and mirrors each point, so the outline continues around the
    // left side without jumping. With the face at x = 128, the corner at 216 is mirrored to 40.
    // The points on the middle line occur twice, which the distance code tolerates.
    for (auto it = right.rbegin(); it != right.rend(); ++it) outline.push_back({2 * f.x - it->x, it->y});
    const Shape hat = Polygon(outline);
    Draw(c, hat, {.fill = Vertical(hy - 96, hy - 30, Hex(0x3A3A52), Hex(0x16161F)), .outline = Hex(0x0E0E14), .outlineWidth = 3, .rim = 4, .rimLight = 0.18f});
    c.Fill(Intersect(Outline(Offset(hat, -5), 4), hat), ink::gold);
    Draw(c, Circle({f.x, hy - 56}, 10), {.fill = Vertical(hy - 66, hy - 46, ink::goldLight, ink::goldDark), .outline = Hex(0x7A4E10), .outlineWidth = 2});
    c.Fill(Star({f.x, hy - 56}, 6, 2.6f, 5), ink::white);
    EndPortrait(c);
}

// A ring the size of the portrait frame, white so the game can tint it with a seat colour.
void DrawAvatarRing(Canvas& c) {
    // The band from radius 106 to 122 covers the gold and navy frame painted by BeginPortrait.
    // Greys alone are used here, because a tint multiplied over a coloured picture would shift its
    // hue.
    const V2 o = c.Centre();
    c.Fill(Outline(Circle({o.x, o.y + 3}, 114), 16), kGreyShadow, 5);
    c.Fill(Outline(Circle(o, 114), 16), Vertical(8, 248, ink::white, Grey(0.78f)));
    c.Fill(Intersect(Outline(Circle(o, 118), 5), R(0, 0, 256, 110)), Grey(1, 0.6f));
    c.Fill(Outline(Circle(o, 122), 1.5f), Grey(0.4f, 0.6f));
    c.Fill(Outline(Circle(o, 106), 1.5f), Grey(0.4f, 0.6f));
}
// A disc behind a portrait, white so the game can tint it.
void DrawAvatarDisc(Canvas& c) {
    const V2 o = c.Centre();
    c.Fill(Circle({o.x, o.y + 3}, 120), kGreyShadow, 5);
    // The light centre is 40 pixels above the middle, and the grey reaches 0.82 only at a radius
    // of 170, so after tinting the shading stays mild.
    c.Fill(Circle(o, 121), Radial({o.x, o.y - 40}, 170, {{0, ink::white}, {1, Grey(0.82f)}}));
}

// ---------------------------------------------------------------------------------------------
// Interface pieces

struct ButtonColours {
    // The face runs from `light` at its top to `mid` at its bottom; `lip` is the side seen below
    // it and `edge` the outline around both.
    Rgba light, mid, lip, edge;
};
const ButtonColours kGoldButton{ink::goldLight, ink::gold, Hex(0xB8791E), Hex(0x7A4E10)};
const ButtonColours kBlueButton{Hex(0x6FB0E6), ink::seaLight, ink::seaDark, ink::navy};

// A raised button: a darker lip under a shaded face, a soft outline and a gloss on top.
void RaisedButton(Canvas& c, Box b, float radius, const ButtonColours& k) {
    // The lip takes 8 percent of the height: for a box from 5 to 88 that is about 6.6 pixels. Base
    // and face have the same size, the base lying lower by that amount, and the part it sticks out
    // is the visible lip.
    const float lip = (b.y1 - b.y0) * 0.08f;
    const Shape base = R(b.x0, b.y0 + lip, b.x1, b.y1, radius);
    const Shape face = R(b.x0, b.y0, b.x1, b.y1 - lip, radius);
    c.Fill(Move(Offset(base, 1), {0, 2}), ink::shadow, 4);
    // Both outlines go down before either fill. If the face's outline came after the base, it
    // would draw a dark line across the lip.
    c.Fill(Offset(base, 2.5f), k.edge);
    c.Fill(Offset(face, 2.5f), k.edge);
    c.Fill(base, k.lip);
    c.Fill(face, Vertical(b.y0, b.y1 - lip, k.light, k.mid));
    // The gloss covers the upper 36 percent and fades from 45 to 8 percent white. It is inset by 4
    // pixels, which leaves a rim of the face colour around it.
    const float gloss = (b.y1 - b.y0) * 0.36f;
    c.Fill(Intersect(Offset(face, -4), R(b.x0, b.y0, b.x1, b.y0 + gloss)), Vertical(b.y0, b.y0 + gloss, Grey(1, 0.45f), Grey(1, 0.08f)));
}

void DrawButton(Canvas& c, const ButtonColours& k) {
    // Leaves room for the outline and, below, for the shadow, which needs more: 8 pixels at the
    // bottom against 5 at the top.
    RaisedButton(c, {6, 5, static_cast<float>(c.Width()) - 6, static_cast<float>(c.Height()) - 8}, 30, k);
}
void DrawRoundButton(Canvas& c, const ButtonColours& k) {
    // The centre lies 2 pixels above the middle of the picture, because the lip and the shadow
    // hang down from the disc by 4 pixels.
    const V2 o{64, 62};
    c.Fill(Circle({o.x, o.y + 4}, 58), ink::shadow, 5);
    c.Fill(Circle({o.x, o.y + 4}, 57), k.edge);
    c.Fill(Circle(o, 57), k.edge);
    c.Fill(Circle({o.x, o.y + 4}, 54.5f), k.lip);
    c.Fill(Circle(o, 54.5f), Vertical(8, 116, k.light, k.mid));
    c.Fill(Intersect(Circle(o, 50), R(0, 0, 128, 50)), Vertical(10, 50, Grey(1, 0.45f), Grey(1, 0.06f)));
}

void DrawPanel(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Shape body = R(8, 6, w - 8, h - 10, 34);
    c.Fill(Move(body, {0, 3}), ink::shadow, 6);
    c.Fill(Offset(body, 3), ink::brown);
    c.Fill(body, Vertical(6, h - 10, ink::parchmentLight, ink::parchment));
    // The inner lines are shrunken copies of the body, so their corners stay parallel to its own:
    // radius 34 becomes 25 at an inset of 9. The corners end 42 pixels from the left edge, within
    // the 64 pixels that the recipe keeps unstretched.
    c.Fill(Outline(Offset(body, -9), 3), ink::gold);
    c.Fill(Outline(Offset(body, -13), 1.5f), WithAlpha(ink::sandDark, 0.6f));
    // A strip of shade along the lower edge, made with the same moved-copy trick that Draw uses
    // for its rims.
    c.Fill(Subtract(body, Move(body, {0, -6})), WithAlpha(ink::sandDark, 0.35f));
}
void DrawDarkPanel(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Shape body = R(8, 6, w - 8, h - 10, 34);
    c.Fill(Move(body, {0, 3}), ink::shadow, 6);
    c.Fill(Offset(body, 3), ink::goldDark);
    // The gold shape beneath is filled whole, so the body's alpha of 0.95 mixes in a little of
    // that gold and the panel itself stays opaque.
    c.Fill(body, Vertical(6, h - 10, WithAlpha(ink::sea, 0.95f), WithAlpha(ink::navy, 0.95f)));
    c.Fill(Outline(Offset(body, -9), 2.5f), WithAlpha(ink::gold, 0.85f));
}

// A ribbon banner: a blue band with gold edges over two folded tails.
void DrawTitleBanner(Canvas& c) {
    const Rgba tail = Hex(0x174574), tailDark = Hex(0x0F2E50);
    for (int side : {-1, 1}) {
        // Both tails are described with the coordinates of the left one. On the right X mirrors
        // them in the 512-pixel width, so 8 becomes 504.
        auto X = [&](float x) { return side < 0 ? x : 512 - x; };
        // The last point pulls the middle of the outer edge inwards from 8 to 30, which gives the
        // ribbon its notched end.
        const Shape end = Polygon({{X(8), 40}, {X(92), 40}, {X(92), 112}, {X(8), 112}, {X(30), 76}});
        c.Fill(Move(Offset(end, 2), {0, 3}), ink::shadow, 4);
        c.Fill(Offset(end, 3), ink::navy);
        c.Fill(end, Vertical(40, 112, tail, tailDark));
        // A dark triangle below the band's lower edge, read as the fold where the ribbon turns
        // behind it.
        c.Fill(Polygon({{X(62), 96}, {X(92), 96}, {X(92), 112}}), ink::navy);
        c.Fill(Segment({X(24), 50}, {X(84), 50}, 3), WithAlpha(ink::gold, 0.7f));
        c.Fill(Segment({X(24), 102}, {X(62), 102}, 3), WithAlpha(ink::gold, 0.7f));
    }
    const Shape band = R(60, 14, 452, 96, 10);
    // The band is painted after the tails and hides their inner ends, from x = 60 onwards.
    c.Fill(Move(Offset(band, 2), {0, 3}), ink::shadow, 5);
    c.Fill(Offset(band, 3), ink::navy);
    c.Fill(band, Vertical(14, 96, ink::seaLight, ink::sea));
    c.Fill(Outline(Offset(band, -6), 4), ink::gold);
    c.Fill(Intersect(Offset(band, -8), R(0, 14, 512, 40)), Grey(1, 0.16f));
}

// A wide banner for the match announcements: navy with a gold border, stretchable.
void DrawInfoBanner(Canvas& c) {
    // The corners end at x = 6 + 40 = 46, just within the 48-pixel border that the recipe keeps
    // unstretched. A larger radius would need a larger slice.
    const Shape band = R(6, 6, 506, 118, 40);
    c.Fill(Move(band, {0, 3}), ink::shadow, 5);
    c.Fill(Offset(band, 2.5f), ink::goldDark);
    c.Fill(band, Vertical(6, 118, WithAlpha(ink::seaLight, 0.96f), WithAlpha(ink::seaDark, 0.96f)));
    c.Fill(Outline(Offset(band, -7), 3), ink::gold);
    c.Fill(Intersect(Offset(band, -10), R(0, 0, 512, 44)), Grey(1, 0.12f));
}
// A small parchment strip for the status line under the banner, stretchable.
void DrawStrip(Canvas& c) {
    const Shape band = R(5, 5, 251, 57, 24);
    c.Fill(Move(band, {0, 2}), ink::shadow, 4);
    c.Fill(Offset(band, 2.5f), ink::brown);
    c.Fill(band, Vertical(5, 57, ink::parchmentLight, ink::sand));
    c.Fill(Outline(Offset(band, -5), 2), WithAlpha(ink::gold, 0.9f));
}

// A stage curtain of deep blue velvet with a scalloped gold valance and a fringe.
void DrawCurtain(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    auto velvet = [w, h](V2 p) {
        // The cosine makes seven folds across the width, and the sine shifts them sideways, most
        // at half height, so that they don't hang perfectly straight.
        const float fold = 0.5f + 0.5f * std::cos(p.x / w * 2 * kPi * 7 + 0.6f * std::sin(p.y / h * kPi));
        // Keeps the darkest part of a fold at a quarter of the way to the bright blue, so valleys
        // don't fall to the flat dark colour.
        const float depth = 0.25f + 0.75f * std::pow(fold, 0.8f);
        Rgba col = Mix(Hex(0x0C2340), Hex(0x2C6BA8), depth);
        // Darkens the lower part. The shade starts at 60 percent of the height and reaches its
        // limit of 0.45 at 82.5 percent, from about y = 614 to 845 in a picture 1024 high.
        return Mix(col, Hex(0x081A30), std::clamp((p.y - h * 0.6f) / (h * 0.5f), 0.0f, 0.45f));
    };
    c.Fill(R(0, 0, w, h), velvet);
    // Fringe and braid at the bottom.
    const float fy = h - 64;
    // Strands 6 pixels wide with 6 pixels between them. They start 10 pixels below `fy`, so the
    // braid painted next, which reaches 16 below it, covers their upper ends.
    for (float x = 10; x < w - 6; x += 12) c.Fill(R(x, fy + 10, x + 6, h - 6, 3), Vertical(fy, h, ink::gold, ink::goldDark));
    c.Fill(R(0, fy - 6, w, fy + 16), Vertical(fy - 6, fy + 16, ink::goldLight, ink::goldDark));
    c.Fill(Segment({0, fy + 5}, {w, fy + 5}, 2), WithAlpha(Hex(0x7A4E10), 0.7f));
    // Valance: a band with swags hanging from it.
    const float vy = 70;
    std::vector<Shape> swags;
    // Four half-hanging ellipses centred at eighths of the width: 64, 192, 320 and 448 for a width
    // of 512. Each reaches about 72 pixels to both sides, more than the 64 to the midpoint, so
    // neighbours overlap and leave no gap.
    for (int i = 0; i < 4; ++i) swags.push_back(Ellipse({w * (0.125f + 0.25f * static_cast<float>(i)), vy}, w * 0.14f, 56));
    const Shape valance = Union({R(0, 0, w, vy), Union(swags)});
    c.Fill(Move(valance, {0, 6}), ink::shadow, 10);
    c.Fill(valance, Vertical(0, vy + 56, Hex(0x2E6CA8), Hex(0x123A66)));
    // Keeps the gold trim to the hanging curves. Without this limit the line would also run along
    // the top and the sides of the valance.
    const Shape swagEdge = Intersect(Offset(valance, -2), R(12, vy - 6, w - 12, h));
    c.Fill(Intersect(Outline(Offset(valance, -8), 8), swagEdge), Solid(ink::gold));
    c.Fill(Intersect(Outline(Offset(valance, -8), 2), swagEdge), WithAlpha(Hex(0x7A4E10), 0.6f));
    // Tassels hang at the three places where two swags meet, at x = 128, 256 and 384, and cover
    // the joints of the trim.
    for (int i = 1; i < 4; ++i) {
        const V2 t{w * 0.25f * static_cast<float>(i), vy + 14};
        Draw(c, Ellipse(t, 10, 14), {.fill = Vertical(t.y - 14, t.y + 14, ink::goldLight, ink::goldDark), .outline = Hex(0x7A4E10), .outlineWidth = 2});
        Draw(c, Polygon({{t.x - 7, t.y + 10}, {t.x + 7, t.y + 10}, {t.x + 12, t.y + 46}, {t.x - 12, t.y + 46}}),
             {.fill = Vertical(t.y + 10, t.y + 46, ink::gold, ink::goldDark), .outline = Hex(0x7A4E10), .outlineWidth = 2});
    }
}

void DrawToggle(Canvas& c, bool on) {
    const Shape track = R(6, 8, 122, 56, 24);
    c.Fill(Move(track, {0, 2}), ink::shadow, 4);
    c.Fill(Offset(track, 2.5f), on ? ink::greenDark : Hex(0x56606B));
    c.Fill(track, Vertical(8, 56, on ? Hex(0x4C9A49) : Hex(0x8A95A1), on ? ink::green : Hex(0xAEB7C1)));
    // Shade along the upper inside edge makes the track look sunken; a raised shape gets its shade
    // at the bottom.
    c.Fill(Subtract(track, Move(track, {0, 5})), Grey(0, 0.18f));
    // The two knob positions are the centres of the track's round ends: 6 + 24 = 30 and 122 - 24 =
    // 98. The knob therefore keeps the same distance to the edge in either state.
    const V2 knob{on ? 98.0f : 30.0f, 31};
    c.Fill(Circle({knob.x, knob.y + 3}, 22), ink::shadow, 4);
    Draw(c, Circle(knob, 20), {.fill = Vertical(11, 51, ink::white, Hex(0xDDE3EA)), .outline = on ? ink::greenDark : Hex(0x56606B), .outlineWidth = 2.5f, .rim = 3});
}

void DrawInputField(Canvas& c) {
    const Shape field = R(5, 5, 251, 59, 14);
    c.Fill(Offset(field, 2.5f), ink::sandDark);
    // The gradient runs from the darker tone at the top to the lighter one below, the reverse of
    // the panels. With the soft shade on the next line this makes the field look recessed.
    c.Fill(field, Vertical(5, 59, ink::parchment, ink::parchmentLight));
    c.Fill(Subtract(field, Move(field, {0, 5})), Grey(0, 0.14f), 2);
}

void DrawSliderTrack(Canvas& c) {
    // The radius is half of the height of 18, so the ends are full half circles. They end at x =
    // 14, exactly the width of the recipe's unstretched border.
    const Shape track = R(5, 7, 251, 25, 9);
    c.Fill(Offset(track, 2), ink::navy);
    c.Fill(track, Vertical(7, 25, Hex(0x0F2642), ink::sea));
    c.Fill(Subtract(track, Move(track, {0, 4})), Grey(0, 0.25f));
}
void DrawSliderHandle(Canvas& c) {
    const V2 o{32, 30};
    c.Fill(Circle({o.x, o.y + 3}, 25), ink::shadow, 4);
    Draw(c, Circle(o, 24), {.fill = Vertical(6, 54, ink::goldLight, ink::goldDark), .outline = Hex(0x7A4E10), .outlineWidth = 2.5f, .rim = 3, .rimLight = 0.5f});
    // Three short grip lines, 7 pixels apart.
    for (float dx : {-7.0f, 0.0f, 7.0f}) c.Fill(Segment({o.x + dx, o.y - 9}, {o.x + dx, o.y + 9}, 3), WithAlpha(Hex(0x7A4E10), 0.7f));
}

// Card of the profile's avatar grid; the selected variant glows.
void DrawAvatarCard(Canvas& c, bool selected) {
    const Shape card = R(10, 8, 118, 182, 16);
    // Painted first, so the card covers its middle and just a glow remains around the edge.
    if (selected) c.Fill(Offset(card, 7), WithAlpha(ink::goldLight, 0.9f), 8);
    c.Fill(Move(card, {0, 3}), ink::shadow, 4);
    c.Fill(Offset(card, selected ? 4.0f : 2.5f), selected ? ink::goldDark : ink::brown);
    c.Fill(card, Vertical(8, 182, ink::parchmentLight, ink::sand));
    c.Fill(Outline(Offset(card, -6), selected ? 4.0f : 2.0f), selected ? ink::gold : WithAlpha(ink::sandDark, 0.8f));
    // A faint box in the lower part of the card, left empty here.
    c.Fill(R(22, 136, 106, 166, 10), WithAlpha(ink::sandDark, 0.28f));
}

// Podium for the final ranking: second, first and third place steps (numbers drawn by the game).
void DrawPodium(Canvas& c) {
    struct Step {
        float x0, x1, top;
        Rgba cap, capDark;
    };
    // The first place comes last in the list, because it is 4 pixels wider than the gap between
    // the other two on each side and has to lie over them. All steps stand on y = 246, so a
    // smaller `top` means a higher step.
    const Step steps[] = {{34, 184, 110, Hex(0xE6EBF0), Hex(0x9AA6B2)}, {328, 478, 146, Hex(0xE8A66A), Hex(0xA0602E)}, {180, 332, 56, ink::goldLight, ink::goldDark}};
    for (const Step& s : steps) {
        const Shape block = R(s.x0, s.top, s.x1, 246, 10);
        c.Fill(Move(block, {0, 3}), ink::shadow, 5);
        c.Fill(Offset(block, 3), ink::navy);
        c.Fill(block, Vertical(s.top, 246, ink::parchmentLight, ink::sand));
        c.Fill(R(s.x0, s.top, s.x1, s.top + 22, 10), Vertical(s.top, s.top + 22, s.cap, s.capDark));
        c.Fill(Segment({s.x0, s.top + 22}, {s.x1, s.top + 22}, 2.5f), WithAlpha(ink::navy, 0.8f));
    }
}

// Gold rays behind the winner, fading outwards.
void DrawVictoryRays(Canvas& c) {
    const V2 o = c.Centre();
    std::vector<Shape> rays;
    // Sixteen triangles, 22.5 degrees apart and 12 degrees wide, so the gaps are a little narrower
    // than the rays.
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 16.0f;
        rays.push_back(Polygon({o, Polar(o, 130, a - Deg(6)), Polar(o, 130, a + Deg(6))}));
    }
    // The triangles reach out to 130 and the clip ends them at 124, which replaces their straight
    // outer edges by a circle. The paint reaches alpha 0 at the same radius, so no edge is seen
    // there.
    c.PushClip(Circle(o, 124));
    c.Fill(Union(rays), Radial(o, 124, {{0, WithAlpha(ink::goldLight, 0.95f)}, {0.6f, WithAlpha(ink::gold, 0.55f)}, {1, WithAlpha(ink::gold, 0.0f)}}));
    c.PopClip();
    c.Fill(Circle(o, 70), Radial(o, 70, {{0, WithAlpha(ink::white, 0.6f)}, {1, WithAlpha(ink::goldLight, 0.0f)}}));
}

// ---------------------------------------------------------------------------------------------
// Icons, 128 x 128: cream glyphs with a navy outline, or coloured objects in the same style.

const Rgba kDetail = ink::navy;

// Parts that should look like one piece are joined with Union before this call. Drawn one by one,
// each would get its own outline and shadow over its neighbours.
void Glyph(Canvas& c, const Shape& s) { Draw(c, s, GlyphLook()); }

void IconPlay(Canvas& c) { Glyph(c, Offset(Polygon({{46, 30}, {100, 64}, {46, 98}}), 7)); }

void IconBook(Canvas& c) {
    std::vector<Shape> pages;
    for (int side : {-1, 1}) {
        // Mirrors around the spine at x = 64: X(16) is 16 for side 1 and 112 for side -1, so both
        // pages come from one description.
        auto X = [&](float x) { return 64 + (x - 64) * static_cast<float>(side); };
        std::vector<V2> page = Bezier({X(61), 38}, {X(50), 30}, {X(32), 28}, {X(16), 34});
        page = Join(page, Bezier({X(16), 92}, {X(32), 86}, {X(50), 88}, {X(61), 98}));
        pages.push_back(Polygon(page));
    }
    Draw(c, R(14, 44, 114, 104, 8), {.fill = Solid(ink::sea), .outline = ink::navy, .outlineWidth = 5, .shadowDrop = 3, .shadowBlur = 4, .shadowAlpha = 0.3f});
    Glyph(c, Union(pages));
    for (int side : {-1, 1}) {
        for (int k = 0; k < 3; ++k) {
            const float y = 48 + 13.0f * static_cast<float>(k);
            c.Fill(Segment({64 + 10.0f * static_cast<float>(side), y}, {64 + 38.0f * static_cast<float>(side), y - 4}, 3.5f), WithAlpha(kDetail, 0.55f));
        }
    }
    // The spine line goes over the finished pages and hides the narrow gap between them; the
    // bookmark is added last.
    c.Fill(Segment({64, 38}, {64, 96}, 4), kDetail);
    Draw(c, Polygon({{74, 92}, {86, 92}, {86, 118}, {80, 112}, {74, 118}}), {.fill = Solid(ink::red), .outline = ink::navy, .outlineWidth = 3});
}

Shape Gear(V2 o, float body, float tooth, float hole, int teeth) {
    std::vector<Shape> parts{Circle(o, body)};
    for (int i = 0; i < teeth; ++i) {
        const float a = 360.0f * static_cast<float>(i) / static_cast<float>(teeth);
        // Each tooth is built at the top and turned into place around the gear's centre. Its inner
        // end reaches 4 pixels into the body, so no seam is left between the flat tooth and the
        // round rim.
        parts.push_back(Rotate(R(o.x - 9, o.y - tooth, o.x + 9, o.y - body + 4, 4), o, Deg(a)));
    }
    // The hole is cut from the finished union, so it goes through whatever part reaches the
    // middle.
    return Subtract(Union(parts), Circle(o, hole));
}
void IconSettings(Canvas& c) { Glyph(c, Gear({64, 64}, 34, 50, 14, 8)); }

void IconProfile(Canvas& c) {
    // The shoulders are an ellipse cut flat at y = 106. The head is a second glyph drawn over
    // them, so its outline separates the two.
    Glyph(c, Intersect(Ellipse({64, 112}, 42, 40), R(0, 0, 128, 106)));
    Glyph(c, Circle({64, 44}, 22));
}

void IconRate(Canvas& c) {
    Draw(c, Star({64, 70}, 44, 20, 5, 4), GoldLook(26, 110));
    // Three short strokes above the star, fanned 55 degrees to each side of straight up. They are
    // measured from a point slightly below the star's centre.
    for (float a : {-145.0f, -90.0f, -35.0f}) {
        const V2 o{64, 72};
        Draw(c, Segment(Polar(o, 50, Deg(a)), Polar(o, 58, Deg(a)), 6), GoldLook(6, 40));
    }
}
void IconStar(Canvas& c) { Draw(c, Star({64, 68}, 52, 24, 5, 4), GoldLook(16, 116)); }

void IconLobby(Canvas& c) {
    const V2 o{64, 66};
    std::vector<Shape> parts{Circle(o, 15)};
    // Three nodes 120 degrees apart. The links start at the middle and end at the node centres, so
    // the circles cover their ends.
    for (float a : {-90.0f, 30.0f, 150.0f}) {
        const V2 n = Polar(o, 40, Deg(a));
        parts.push_back(Segment(o, n, 8));
        parts.push_back(Circle(n, 12));
    }
    Glyph(c, Union(parts));
    c.Fill(Circle(o, 6), WithAlpha(ink::sea, 0.9f));
}

Shape Notes() {
    const Shape heads = Union({Rotate(Ellipse({40, 92}, 16, 12), {40, 92}, Deg(-20)), Rotate(Ellipse({92, 82}, 16, 12), {92, 82}, Deg(-20))});
    const Shape stems = Union({R(47, 30, 56, 92, 2), R(99, 20, 108, 82, 2)});
    const Shape beam = Polygon({{47, 28}, {108, 16}, {108, 34}, {47, 46}});
    return Union({heads, stems, beam});
}
Shape Speaker() { return Offset(Polygon({{20, 50}, {40, 50}, {62, 30}, {62, 98}, {40, 78}, {20, 78}}), 3); }
void Slash(Canvas& c) {
    // The wide dark stroke under the narrower red one leaves a border of 5 pixels, which separates
    // the slash from the cream notes below it.
    c.Fill(Segment({26, 26}, {102, 102}, 22), ink::navy);
    c.Fill(Segment({26, 26}, {102, 102}, 12), Vertical(20, 108, Hex(0xF06A7A), ink::redDark));
}
void IconMusic(Canvas& c, bool on) {
    Glyph(c, Notes());
    if (!on) Slash(c);
}
void IconSound(Canvas& c, bool on) {
    Glyph(c, Speaker());
    if (on) {
        // Both waves are arcs around a point at the speaker's mouth, open to the right. In the off
        // state a cross takes their place, in the same area.
        Glyph(c, Arc({62, 64}, 22, Deg(-50), Deg(50), 9));
        Glyph(c, Arc({62, 64}, 42, Deg(-45), Deg(45), 9));
    } else {
        Glyph(c, Union({Segment({78, 48}, {106, 80}, 9), Segment({106, 48}, {78, 80}, 9)}));
    }
}

void IconGlobe(Canvas& c) {
    const V2 o{64, 64};
    Draw(c, Circle(o, 46), ColouredLook(Hex(0x7CC0EA), ink::sea, 18, 110));
    // The land patches and grid lines run past the disc, and the clip trims them to it.
    c.PushClip(Circle(o, 46));
    c.Fill(Offset(Polygon({{40, 34}, {62, 30}, {66, 52}, {48, 62}, {36, 52}}), 4), WithAlpha(ink::parchment, 0.95f));
    c.Fill(Offset(Polygon({{70, 66}, {92, 62}, {96, 84}, {78, 98}, {68, 84}}), 4), WithAlpha(ink::parchment, 0.95f));
    c.Fill(Outline(Ellipse(o, 20, 46), 4), kDetail);
    c.Fill(Segment({10, 64}, {118, 64}, 4), kDetail);
    c.Fill(Segment({14, 42}, {114, 42}, 3.5f), kDetail);
    c.Fill(Segment({14, 86}, {114, 86}, 3.5f), kDetail);
    c.PopClip();
    c.Fill(Segment({64, 18}, {64, 110}, 4), kDetail);
}

void IconWeb(Canvas& c) {
    Glyph(c, R(14, 24, 114, 104, 12));
    // The title bar is the window cut at y = 44, so its upper corners keep the window's rounding.
    c.Fill(Intersect(R(14, 24, 114, 104, 12), R(0, 0, 128, 44)), ink::sea);
    c.Fill(Segment({14, 44}, {114, 44}, 4), kDetail);
    for (float x : {28.0f, 40.0f, 52.0f}) c.Fill(Circle({x, 34}, 4), ink::parchmentLight);
    // The third line stops at x = 70 and not at 100, like the short last line of a paragraph.
    for (int k = 0; k < 3; ++k) c.Fill(Segment({28, 60 + 14.0f * static_cast<float>(k)}, {k == 2 ? 70.0f : 100.0f, 60 + 14.0f * static_cast<float>(k)}, 5), WithAlpha(kDetail, 0.5f));
}

void IconShare(Canvas& c) {
    const V2 a{88, 34}, b{38, 64}, d{88, 94};
    Glyph(c, Union({Segment(a, b, 8), Segment(b, d, 8), Circle(a, 15), Circle(b, 15), Circle(d, 15)}));
}

void IconMail(Canvas& c) {
    Glyph(c, R(16, 32, 112, 96, 9));
    c.Fill(Polyline({{22, 38}, {64, 70}, {106, 38}}, 5), kDetail);
    c.Fill(Polyline({{22, 90}, {52, 64}}, 4), WithAlpha(kDetail, 0.5f));
    c.Fill(Polyline({{106, 90}, {76, 64}}, 4), WithAlpha(kDetail, 0.5f));
}

void IconCamera(Canvas& c) {
    Glyph(c, Union({R(14, 40, 114, 102, 14), R(42, 26, 86, 48, 7)}));
    c.Fill(Circle({64, 71}, 23), kDetail);
    c.Fill(Circle({64, 71}, 17), Radial({58, 64}, 24, {{0, ink::seaLight}, {1, ink::seaDark}}));
    c.Fill(Circle({58, 65}, 5), Grey(1, 0.7f));
    c.Fill(Circle({98, 52}, 4), kDetail);
}

void IconVideo(Canvas& c) {
    const Shape board = R(16, 52, 112, 104, 8);
    Glyph(c, board);
    const Shape clapper = RotR(16, 28, 112, 46, 5, -10);
    Draw(c, clapper, {.fill = Solid(ink::navy), .outline = ink::navy, .outlineWidth = 5, .shadowDrop = 3, .shadowBlur = 4, .shadowAlpha = 0.3f});
    // The stripes are slanted pieces longer than the board; clipping to the tilted board trims
    // their ends along its edges.
    c.PushClip(clapper);
    for (float x = 10; x < 120; x += 22) c.Fill(Polygon({{x, 50}, {x + 10, 50}, {x + 22, 20}, {x + 12, 20}}), ink::parchmentLight);
    c.PopClip();
    c.Fill(Offset(Polygon({{54, 66}, {78, 78}, {54, 90}}), 2), ink::sea);
}

void IconMoreGames(Canvas& c) {
    for (float y : {20.0f, 68.0f}) {
        for (float x : {20.0f, 68.0f}) Glyph(c, R(x, y, x + 40, y + 40, 10));
    }
    c.Fill(Star({88, 88}, 12, 5, 5), ink::gold);
}

void IconTrophy(Canvas& c) {
    const Look gold = GoldLook(16, 110);
    // The handles are ring pieces kept on the outer sides only. They are drawn first, so the cup
    // covers the places where they join it.
    Draw(c, Union({Intersect(Outline(Circle({34, 44}, 15), 8), R(0, 0, 44, 128)), Intersect(Outline(Circle({94, 44}, 15), 8), R(84, 0, 128, 128))}), gold);
    Draw(c, Union({R(40, 92, 88, 108, 5), R(50, 84, 78, 96, 4), R(57, 68, 71, 88, 3)}), gold);
    // The bowl is the lower part of a tall ellipse, cut flat at y = 20.
    Draw(c, Intersect(Ellipse({64, 26}, 34, 50), R(0, 20, 128, 128)), gold);
    c.Fill(Star({64, 44}, 13, 6, 5), ink::goldLight);
    c.Fill(Intersect(Ellipse({64, 26}, 28, 44), R(0, 22, 52, 128)), Grey(1, 0.25f));
}

std::vector<V2> ShieldOutline(V2 top, float halfWidth, float height) {
    // Builds the right half from the top middle down to the bottom tip: a flat top, a small
    // rounded corner and a long curve to the point. Each curve starts where the one before it
    // ended, so Join keeps a single point per joint.
    std::vector<V2> right{{top.x, top.y}, {top.x + halfWidth - 8, top.y}};
    right = Join(right, Bezier({top.x + halfWidth - 8, top.y}, {top.x + halfWidth, top.y}, {top.x + halfWidth, top.y + 4}, {top.x + halfWidth, top.y + 10}));
    right = Join(right, Bezier({top.x + halfWidth, top.y + 10}, {top.x + halfWidth, top.y + height * 0.55f}, {top.x + halfWidth * 0.6f, top.y + height * 0.85f}, {top.x, top.y + height}));
    std::vector<V2> all = right;
    // Mirrors the right half while walking back up. The first and the last point lie on the middle
    // line and would be repeated, so both are left out. With the top at x = 64 and a half width of
    // 42, the right side at 106 is mirrored to 22.
    for (auto it = right.rbegin() + 1; it + 1 != right.rend(); ++it) all.push_back({2 * top.x - it->x, it->y});
    return all;
}

void IconDefeat(Canvas& c) {
    const Shape shield = Polygon(ShieldOutline({64, 18}, 42, 94));
    // The crack runs from above the shield to below it. Both halves use the same points, so their
    // broken edges match exactly before they are moved apart.
    const std::vector<V2> crack{{60, 10}, {70, 40}, {56, 58}, {72, 80}, {62, 118}};
    std::vector<V2> left{{0, 0}};
    left.insert(left.end(), crack.begin(), crack.end());
    left.push_back({0, 128});
    std::vector<V2> right{{128, 0}};
    right.insert(right.end(), crack.begin(), crack.end());
    right.push_back({128, 128});
    const Look steel = ColouredLook(Hex(0xC9D3DD), ink::steelDark, 18, 112);
    // Each half moves 6 pixels outwards and turns 7 degrees around a point near the bottom, so the
    // gap is widest at the top. The decorative band below has to go through the same steps with
    // the same numbers to stay aligned with its half.
    const Shape l = Rotate(Move(Intersect(shield, Polygon(left)), {-6, 2}), {60, 112}, Deg(-7));
    const Shape r = Rotate(Move(Intersect(shield, Polygon(right)), {6, 2}), {66, 112}, Deg(7));
    const Shape bandLeft = Rotate(Move(Outline(Offset(shield, -10), 5), {-6, 2}), {60, 112}, Deg(-7));
    const Shape bandRight = Rotate(Move(Outline(Offset(shield, -10), 5), {6, 2}), {66, 112}, Deg(7));
    for (const auto& [half, band] : {std::pair{l, bandLeft}, std::pair{r, bandRight}}) {
        Draw(c, half, steel);
        // The band was made from the whole shield, so it is clipped to the half it belongs to.
        c.PushClip(half);
        c.Fill(band, WithAlpha(ink::steelDark, 0.9f));
        c.PopClip();
    }
}

void IconFlag(Canvas& c) {
    Draw(c, Segment({34, 22}, {34, 112}, 8), ColouredLook(Hex(0xA8743F), ink::brown, 20, 112));
    // Three curves form the waving upper edge, the free end and the lower edge. The outline's
    // closing edge is the straight side along the pole.
    std::vector<V2> cloth = Bezier({38, 28}, {60, 16}, {80, 40}, {106, 26});
    cloth = Join(cloth, Bezier({106, 26}, {108, 40}, {106, 56}, {106, 70}));
    cloth = Join(cloth, Bezier({106, 70}, {80, 84}, {60, 60}, {38, 72}));
    Draw(c, Polygon(cloth), ColouredLook(ink::white, Hex(0xC9D0DA), 20, 80));
    c.Fill(Polyline(Bezier({50, 40}, {66, 34}, {76, 50}, {94, 42}), 3), WithAlpha(kDetail, 0.2f));
    Draw(c, Circle({34, 18}, 7), GoldLook(11, 25));
}

void IconPause(Canvas& c) { Glyph(c, Union({R(34, 26, 58, 102, 7), R(70, 26, 94, 102, 7)})); }

void IconUndo(Canvas& c) {
    std::vector<V2> path{{44, 42}, {70, 42}};
    // The arc begins at the end of the upper stroke, at {70, 42}, so Join drops the repeated
    // point. It then turns clockwise through the right side to {70, 94}, where the lower stroke
    // leaves to the left.
    path = Join(path, ArcPoints({70, 68}, 26, 26, Deg(-90), Deg(90)));
    path.push_back({46, 94});
    Glyph(c, Union({Polyline(path, 15), Offset(Polygon({{18, 42}, {46, 18}, {46, 66}}), 4)}));
}

void IconHourglass(Canvas& c) {
    const Look wood = ColouredLook(Hex(0xC08A52), ink::brown, 14, 114);
    // The left profile of the glass from top to bottom. It is then walked back mirrored at x = 64,
    // and since the narrowest points are 60 and 68, the neck is 8 pixels wide.
    std::vector<V2> glass = Bezier({40, 28}, {40, 50}, {60, 56}, {60, 64});
    glass = Join(glass, Bezier({60, 64}, {60, 72}, {40, 78}, {40, 100}));
    std::vector<V2> full = glass;
    for (auto it = glass.rbegin(); it != glass.rend(); ++it) full.push_back({128 - it->x, it->y});
    const Shape bulbs = Polygon(full);
    Draw(c, Union({Segment({32, 26}, {32, 102}, 7), Segment({96, 26}, {96, 102}, 7)}), wood);
    Draw(c, bulbs, ColouredLook(Hex(0xEAF6FF), Hex(0xB9D8EE), 28, 100));
    // The sand is drawn as plain shapes larger than the space they fill, and the clip gives them
    // the curve of the glass.
    c.PushClip(bulbs);
    c.Fill(Polygon({{36, 100}, {92, 100}, {64, 78}}), Vertical(78, 100, ink::goldLight, ink::gold));
    c.Fill(R(0, 44, 128, 64), Vertical(44, 64, ink::goldLight, ink::gold));
    c.Fill(Segment({64, 60}, {64, 96}, 2.5f), ink::gold);
    c.PopClip();
    // The two plates come last and cover the ends of the posts and the flat ends of the glass.
    Draw(c, R(24, 16, 104, 30, 5), wood);
    Draw(c, R(24, 98, 104, 112, 5), wood);
}

void IconInfo(Canvas& c) {
    Draw(c, Circle({64, 64}, 46), ColouredLook(Hex(0x6FB0E6), ink::sea, 18, 110));
    c.Fill(Circle({64, 40}, 8), ink::parchmentLight);
    c.Fill(R(57, 54, 71, 94, 5), ink::parchmentLight);
}

void IconClose(Canvas& c) {
    // One upright bar turned 45 degrees each way, joined so that a single outline runs around the
    // cross.
    const Shape cross = Union({RotR(54, 16, 74, 112, 9, 45), RotR(54, 16, 74, 112, 9, -45)});
    Draw(c, cross, ColouredLook(Hex(0xF06A7A), ink::redDark, 20, 108));
}

void IconBack(Canvas& c) { Glyph(c, Union({R(44, 53, 106, 75, 8), Offset(Polygon({{18, 64}, {56, 28}, {56, 100}}), 5)})); }
void IconChevron(Canvas& c, bool right) {
    const Shape left = Polyline({{80, 24}, {42, 64}, {80, 104}}, 22);
    // Mirroring at x = 64, the middle of the picture, keeps both arrows equal in size and distance
    // from the border.
    Glyph(c, right ? MirrorX(left, 64) : left);
}
void IconCheck(Canvas& c) { Draw(c, Polyline({{24, 66}, {52, 94}, {104, 34}}, 22), ColouredLook(Hex(0x8FD98A), ink::greenDark, 28, 100)); }

void IconMedal(Canvas& c) {
    Draw(c, Polygon({{30, 8}, {54, 8}, {76, 58}, {52, 58}}), ColouredLook(Hex(0xE9646F), ink::redDark, 8, 58));
    Draw(c, Polygon({{98, 8}, {74, 8}, {52, 58}, {76, 58}}), ColouredLook(ink::seaLight, ink::seaDark, 8, 58));
    // The disc covers the lower ends of the two crossed ribbons, which reach 8 pixels into it.
    Draw(c, Circle({64, 82}, 32), GoldLook(50, 114));
    c.Fill(Outline(Circle({64, 82}, 24), 3), WithAlpha(ink::goldDark, 0.9f));
    c.Fill(Star({64, 83}, 15, 7, 5, 1), ink::goldLight);
}

Shape CrownShape(float y = 0) {
    // The y parameter shifts the whole crown down; the icon uses the default of 0.
    return Offset(Polygon({{24, 98 + y}, {18, 42 + y}, {44, 64 + y}, {64, 28 + y}, {84, 64 + y}, {110, 42 + y}, {104, 98 + y}}), 4);
}
void IconCrown(Canvas& c) {
    Draw(c, CrownShape(), GoldLook(24, 104));
    Draw(c, R(24, 86, 104, 106, 5), GoldLook(86, 106));
    // The balls sit 2 pixels above the polygon's corners, where the tips end up after rounding. If
    // the crown's corners are changed, these points need the same change.
    for (V2 tip : {V2{18, 40}, V2{64, 26}, V2{110, 40}}) Draw(c, Circle(tip, 7), GoldLook(tip.y - 7, tip.y + 7));
    c.Fill(Ellipse({64, 96}, 7, 6), Vertical(90, 102, Hex(0xFF8A9A), ink::redDark));
    for (float x : {40.0f, 88.0f}) c.Fill(Circle({x, 96}, 5), Vertical(91, 101, Hex(0x9AD6FF), ink::sea));
}

void IconDice(Canvas& c) {
    Glyph(c, RotR(24, 24, 104, 104, 18, -8));
    // The dots are turned by the same -8 degrees around the same centre as the tile, so the five
    // stay square to its edges.
    for (V2 p : {V2{64, 64}, V2{44, 44}, V2{84, 44}, V2{44, 84}, V2{84, 84}}) c.Fill(Circle({64 + Turn(p - V2{64, 64}, Deg(-8)).x, 64 + Turn(p - V2{64, 64}, Deg(-8)).y}, 8), kDetail);
}

void IconZoom(Canvas& c, bool in) {
    // The handle is drawn before the lens, which hides its inner end.
    Glyph(c, Segment({82, 82}, {106, 106}, 20));
    Glyph(c, Circle({54, 54}, 38));
    c.Fill(Circle({54, 54}, 27), Radial({46, 44}, 40, {{0, Hex(0xDFF2FC)}, {1, Hex(0x9CCDEB)}}));
    c.Fill(Outline(Circle({54, 54}, 27), 4), kDetail);
    c.Fill(Segment({40, 54}, {68, 54}, 8), kDetail);
    // The horizontal bar alone is a minus; adding the vertical one makes it a plus.
    if (in) c.Fill(Segment({54, 40}, {54, 68}, 8), kDetail);
}

void IconExit(Canvas& c) {
    Glyph(c, R(18, 16, 76, 112, 8));
    c.Fill(R(28, 26, 66, 112, 4), ink::navy);
    // The slanted upper and lower edges make the door look opened towards the viewer, in front of
    // the dark doorway.
    Draw(c, Polygon({{28, 26}, {58, 34}, {58, 108}, {28, 112}}), ColouredLook(Hex(0xC08A52), ink::brown, 26, 112));
    c.Fill(Circle({50, 72}, 4), ink::gold);
    Draw(c, Union({R(66, 56, 96, 72, 5), Offset(Polygon({{92, 42}, {112, 64}, {92, 86}}), 3)}), GoldLook(40, 88));
}

Shape Sword(float angle) {
    const V2 o{64, 64};
    // The sword is built upright with its point at the top, as one union of blade, guard, grip and
    // pommel, and turned as a whole afterwards.
    const Shape blade = Union({Polygon({{58, 18}, {64, 6}, {70, 18}, {70, 84}, {58, 84}}), R(40, 82, 88, 92, 4), R(59, 92, 69, 112, 3), Circle({64, 116}, 7)});
    return Rotate(blade, o, Deg(angle));
}
void IconSwords(Canvas& c) {
    for (float a : {-42.0f, 42.0f}) {
        const Shape s = Sword(a);
        Draw(c, s, ColouredLook(Hex(0xF2F6FA), ink::steelDark, 10, 118));
        // The whole sword is first drawn in steel. The hilt is then recoloured inside the sword's
        // own shape, so rough rectangles are enough and the outline outside the clip stays dark.
        // They must be turned by the same angle as the sword.
        c.PushClip(s);
        c.Fill(Rotate(Union({R(36, 80, 92, 94), R(56, 92, 72, 128)}), {64, 64}, Deg(a)), Vertical(80, 124, ink::goldLight, ink::goldDark));
        c.PopClip();
    }
}

// A hand pointing up with its index finger, for the tutorial hints.
void DrawHand(Canvas& c) {
    const Look skin = ColouredLook(Hex(0xFCE0C4), ink::skinShade, 14, 104);
    Draw(c, R(50, 98, 94, 116, 5), ColouredLook(ink::seaLight, ink::sea, 98, 116));
    const Shape hand = Union({R(38, 10, 60, 72, 11), R(38, 52, 98, 102, 18), Circle({70, 58}, 10), Circle({86, 62}, 10)});
    // Back to front: cuff, hand, finger lines and thumb. The thumb is a separate piece, so its
    // outline crosses the palm.
    Draw(c, hand, skin);
    for (float x : {78.0f, 94.0f}) c.Fill(Segment({x, 64}, {x, 74}, 2.5f), WithAlpha(ink::skinShade, 0.9f));
    Draw(c, Rotate(R(36, 72, 80, 90, 9), {58, 81}, Deg(-16)), skin);
    c.Fill(Arc({49, 22}, 6, Deg(200), Deg(340), 3), Grey(1, 0.5f));
}

// Pointer under the human seat's icon.
void DrawYouMarker(Canvas& c) {
    // The last argument is the picture size of 64, which halves the line width and shadow of the
    // icon style.
    Draw(c, Offset(Polygon({{14, 16}, {50, 16}, {32, 46}}), 5), GoldLook(10, 52, 64));
}

// ---------------------------------------------------------------------------------------------
// Map pieces. White or grey pictures are tinted by the game with a seat's colour.

const Rgba kFigureLine = Grey(0.2f);

void DrawBadge(Canvas& c) {
    // The badge is painted in greys alone, so multiplying by the owner's colour keeps its shading
    // and gives the hue of that colour.
    const V2 o{64, 62};
    c.Fill(Circle({o.x, o.y + 4}, 54), kGreyShadow, 6);
    c.Fill(Circle(o, 54), Grey(0.28f));
    c.Fill(Circle(o, 50), Radial({o.x - 12, o.y - 18}, 80, {{0, ink::white}, {1, Grey(0.80f)}}));
    c.Fill(Outline(Circle(o, 42), 2.5f), Grey(0.6f, 0.5f));
    c.Fill(Intersect(Outline(Circle(o, 47), 5), R(0, 0, 128, 50)), Grey(1, 0.7f));
}

void DrawTargetMarker(Canvas& c) {
    const V2 o = c.Centre();
    std::vector<Shape> ticks;
    // One triangle is built at the top, pointing inwards, and turned to the four diagonals. Its
    // tip at y = 24 lies 40 pixels from the centre, on the ring's middle line, so ticks and ring
    // join.
    for (int i = 0; i < 4; ++i) ticks.push_back(Rotate(Offset(Polygon({{55, 10}, {73, 10}, {64, 24}}), 2.5f), o, Deg(45.0f + 90.0f * static_cast<float>(i))));
    const Shape marker = Union({Outline(Circle(o, 40), 9), Union(ticks)});
    c.Fill(Move(Offset(marker, 2.5f), {0, 2}), kGreyShadow, 4);
    c.Fill(Offset(marker, 2.5f), Grey(0.3f, 0.85f));
    c.Fill(marker, Vertical(10, 118, ink::white, Grey(0.85f)));
}

void DrawCapitalMarker(Canvas& c) {
    const Look stone = ColouredLook(ink::parchmentLight, ink::sand, 20, 110);
    auto crenels = [](float x0, float x1, float y, int n) {
        std::vector<Shape> parts;
        // n teeth and n - 1 gaps of equal width fill the span. From 18 to 44 with three teeth the
        // width is 26 / 5 = 5.2, so teeth start at 18, 28.4 and 38.8. They reach 2 pixels below y
        // to overlap the wall.
        const float w = (x1 - x0) / static_cast<float>(2 * n - 1);
        for (int i = 0; i < n; ++i) parts.push_back(R(x0 + w * 2 * static_cast<float>(i), y - 8, x0 + w * (2 * static_cast<float>(i) + 1), y + 2, 1.5f));
        return Union(parts);
    };
    const Shape castle = Union({R(30, 58, 98, 108, 3), R(18, 42, 44, 108, 3), R(84, 42, 110, 108, 3), R(48, 30, 80, 70, 3),
                                crenels(18, 44, 42, 3), crenels(84, 110, 42, 3), crenels(48, 80, 30, 3), crenels(30, 98, 58, 5)});
    Draw(c, castle, stone);
    // The second rectangle has square corners and covers the rounded lower ones of the first, so
    // the gate is arched at the top and flat at the ground.
    c.Fill(Union({R(57, 80, 71, 108, 7), R(57, 94, 71, 108)}), ink::navy);
    for (V2 w : {V2{31, 64}, V2{97, 64}, V2{64, 46}}) c.Fill(R(w.x - 3, w.y - 6, w.x + 3, w.y + 6, 3), ink::navy);
    for (float y : {80.0f, 94.0f}) c.Fill(Segment({22, y}, {40, y}, 2), WithAlpha(ink::sandDark, 0.8f));
    c.Fill(Segment({64, 24}, {64, 6}, 4), ink::navy);
    Draw(c, Polygon({{66, 6}, {88, 12}, {66, 18}}), {.fill = Solid(ink::red), .outline = ink::navy, .outlineWidth = 2.5f});
}

void DrawArrowHead(Canvas& c) {
    // The fourth corner lies between the two lower ones but higher, at y = 44, which gives the
    // head its notched back.
    const Shape head = Offset(Polygon({{32, 8}, {56, 54}, {32, 44}, {8, 54}}), 2.5f);
    c.Fill(Offset(head, 2), Grey(0.3f, 0.8f));
    c.Fill(head, Vertical(6, 58, ink::white, Grey(0.85f)));
}
void DrawNeighbourArrow(Canvas& c) {
    const Shape chevron = Polyline({{14, 42}, {32, 22}, {50, 42}}, 11);
    c.Fill(Offset(chevron, 2), Grey(0.3f, 0.7f));
    c.Fill(chevron, Vertical(14, 48, ink::white, Grey(0.85f)));
}

Look FigureLook(float y0, float y1) {
    // White to mid grey, so a seat colour multiplied over a figure keeps the light and dark. No
    // shadow is set here, as FigureBase paints one on the ground.
    Look look;
    look.fill = Vertical(y0, y1, ink::white, Grey(0.72f));
    look.outline = kFigureLine;
    look.outlineWidth = 3;
    return look;
}
void FigureBase(Canvas& c, float cx, float rx) {
    // The figures call this first and stand on it. The shadow is 4 pixels wider than the base on
    // each side and lies slightly lower.
    c.Fill(Ellipse({cx, 112}, rx + 4, 10), Grey(0, 0.25f), 4);
    Draw(c, Ellipse({cx, 108}, rx, 9), FigureLook(100, 118));
}

void DrawSoldier(Canvas& c) {
    FigureBase(c, 62, 34);
    const Look body = FigureLook(20, 108);
    // The parts go from back to front: the spear before the arm that holds it, then the head, and
    // the shield last because it covers part of the body.
    Draw(c, Segment({88, 14}, {88, 104}, 5), FigureLook(14, 104));
    Draw(c, Offset(Polygon({{88, 6}, {94, 20}, {82, 20}}), 1.5f), FigureLook(6, 20));
    Draw(c, Union({R(50, 90, 61, 108, 4), R(64, 90, 75, 108, 4)}), body);
    // `body` keeps one gradient from y = 20 to 108 for several parts, so they darken together
    // towards the ground and not each for itself.
    Draw(c, R(46, 54, 80, 96, 11), body);
    Draw(c, Segment({74, 64}, {88, 72}, 9), body);
    Draw(c, Circle({63, 42}, 14), FigureLook(28, 56));
    // The hat is the upper half of a circle, cut at y = 38, with a flat brim added across the cut.
    Draw(c, Union({Intersect(Circle({63, 38}, 16), R(0, 0, 128, 38)), R(44, 34, 82, 39, 2.5f)}), FigureLook(20, 40));
    c.Fill(Circle({70, 46}, 2.4f), kFigureLine);
    Draw(c, Circle({46, 76}, 17), FigureLook(58, 94));
    c.Fill(Circle({46, 76}, 6), Grey(0.55f));
}

void DrawHorse(Canvas& c) {
    FigureBase(c, 62, 44);
    const Look body = FigureLook(20, 108);
    const Look shade = FigureLook(40, 120);
    // Far legs, tail, body, near legs, neck and head.
    Draw(c, Union({R(44, 74, 53, 104, 4), RotR(82, 74, 91, 104, 4, -6)}), shade);
    Draw(c, Polyline(Bezier({26, 62}, {14, 66}, {12, 82}, {18, 96}), 10), FigureLook(60, 96));
    // The trunk covers the upper ends of the far legs and the root of the tail; the near legs are
    // then drawn over it.
    Draw(c, Ellipse({58, 70}, 36, 17), body);
    Draw(c, Union({RotR(28, 74, 38, 106, 4, 6), RotR(72, 74, 82, 106, 4, -4)}), body);
    Draw(c, Polyline({{84, 66}, {98, 36}}, 20), body);
    Draw(c, Rotate(Ellipse({106, 44}, 17, 9), {106, 44}, Deg(38)), body);
    Draw(c, Offset(Polygon({{92, 22}, {96, 14}, {100, 26}}), 1), body);
    c.Fill(Polyline({{90, 30}, {84, 46}, {78, 58}}, 6), Grey(0.55f));
    c.Fill(Circle({104, 38}, 2.4f), kFigureLine);
    // Rider with a raised lance and its pennant.
    Draw(c, R(52, 50, 62, 80, 5), shade);
    // The lance is drawn before the rider's body and arm, so it passes behind them.
    Draw(c, Segment({40, 70}, {100, 8}, 4), FigureLook(8, 70));
    Draw(c, Polygon({{96, 12}, {84, 14}, {90, 22}}), FigureLook(8, 24));
    Draw(c, R(48, 30, 68, 58, 8), body);
    Draw(c, Segment({62, 40}, {72, 46}, 8), body);
    Draw(c, Circle({58, 22}, 11), FigureLook(11, 33));
    Draw(c, Union({Intersect(Circle({58, 19}, 12.5f), R(0, 0, 128, 21)), R(44, 18, 72, 23, 2.5f)}), FigureLook(6, 23));
}

void DrawCannon(Canvas& c) {
    FigureBase(c, 62, 42);
    const Look body = FigureLook(20, 108);
    Draw(c, Polygon({{22, 100}, {30, 90}, {82, 72}, {88, 82}, {34, 102}}), body);
    // Every part of the barrel is turned by -14 degrees around the same point, which raises the
    // muzzle on the right and keeps the pieces lined up. A new part needs the same centre and
    // angle.
    Draw(c, Rotate(Polygon({{24, 62}, {104, 54}, {104, 78}, {24, 84}}), {64, 70}, Deg(-14)), FigureLook(44, 92));
    Draw(c, Rotate(R(98, 50, 110, 82, 4), {64, 70}, Deg(-14)), FigureLook(44, 92));
    Draw(c, Rotate(Circle({22, 73}, 7), {64, 70}, Deg(-14)), FigureLook(60, 86));
    c.Fill(Rotate(R(30, 60, 96, 64, 2), {64, 70}, Deg(-14)), Grey(1, 0.6f));
    const V2 w{62, 88};
    Draw(c, Circle(w, 19), FigureLook(68, 108));
    c.Fill(Circle(w, 13), Grey(0.6f));
    // Four bars across the whole wheel, 45 degrees apart, appear as eight spokes. The hub drawn
    // next covers their crossing.
    for (int i = 0; i < 4; ++i) c.Fill(Rotate(R(w.x - 2, w.y - 14, w.x + 2, w.y + 14), w, Deg(45.0f * static_cast<float>(i))), kFigureLine);
    Draw(c, Circle(w, 5), FigureLook(82, 94));
}

void DrawFightSpark(Canvas& c) {
    const V2 o = c.Centre();
    c.Fill(Circle(o, 24), WithAlpha(Hex(0xFFB347), 0.55f), 16);
    // A star of eight tips, turned 8 degrees off the upright, whose colour goes from white at the
    // centre to orange at the tips. A smaller white one of four tips at another angle breaks up
    // its regularity.
    c.Fill(Polygon(StarPoints(o, 28, 11, 8, Deg(-8))), Radial(o, 28, {{0, ink::white}, {0.35f, Hex(0xFFF1A0)}, {0.75f, ink::gold}, {1, Hex(0xF07A2A)}}));
    c.Fill(Polygon(StarPoints(o, 14, 6, 4, Deg(40))), ink::white);
}

void DrawFightPuff(Canvas& c) {
    const Shape cloud = Union({Circle({24, 38}, 15), Circle({40, 32}, 17), Circle({33, 22}, 13), Circle({46, 42}, 11), Circle({18, 28}, 9)});
    c.Fill(Move(cloud, {0, 2}), Grey(0.35f, 0.35f), 4);
    // Alpha of 0.95 leaves the puff slightly transparent.
    c.Fill(cloud, Vertical(8, 56, Hex(0xFFFBF0, 0.95f), Hex(0xC9BFAE, 0.95f)));
    c.Fill(Circle({30, 20}, 6), Grey(1, 0.5f), 4);
}

void DrawSparkle(Canvas& c) {
    const V2 o = c.Centre();
    c.Fill(Circle(o, 18), WithAlpha(ink::goldLight, 0.6f), 18);
    // An inner radius of 5 against an outer one of 28 makes four long thin rays; growing by 1
    // keeps their tips from becoming thinner than a sample.
    c.Fill(Offset(Polygon(StarPoints(o, 28, 5, 4)), 1), Radial(o, 28, {{0, ink::white}, {0.5f, Hex(0xFFF6C8)}, {1, ink::gold}}));
    c.Fill(Circle(o, 4), ink::white);
}

// Wave crests on the sea; white and sparse, so the sea colour shows through and tiles cleanly.
void DrawSeaPattern(Canvas& c) {
    auto crest = [](V2 o, float w) {
        std::vector<V2> points;
        for (int i = 0; i <= 24; ++i) {
            const float t = static_cast<float>(i) / 24.0f;
            // One full wave of the sine, starting and ending at height o.y. The minus sign makes
            // the first half rise on screen.
            points.push_back({o.x - w * 0.5f + w * t, o.y - 3.5f * std::sin(t * 2 * kPi)});
        }
        return Polyline(points, 3);
    };
    // Both crests end well inside the tile, the first from x = 9 to 31 and the second from 34 to
    // 58, so none is cut at a border where two tiles meet.
    c.Fill(Union({crest({20, 18}, 22), crest({46, 44}, 24)}), Grey(1, 0.55f));
    c.Fill(Union({Circle({46, 16}, 1.6f), Circle({18, 46}, 1.6f)}), Grey(1, 0.4f));
}
// A subtle speckle of tufts for land fills.
void DrawLandPattern(Canvas& c) {
    // Three short blades that start at one point, the middle one a pixel taller than the others.
    auto tuft = [](V2 o) { return Union({Segment(o, {o.x - 3, o.y - 6}, 2), Segment(o, {o.x, o.y - 7}, 2), Segment(o, {o.x + 3, o.y - 6}, 2)}); };
    c.Fill(Union({tuft({18, 22}), tuft({44, 48}), Circle({46, 18}, 1.8f), Circle({20, 46}, 1.8f), Circle({32, 34}, 1.2f)}), Grey(0.25f, 0.28f));
}

// Recruit card: a white card the game tints with the player's colour, and its two faces.
Shape CardShape() { return R(8, 6, 120, 184, 16); }
void DrawRecruitCard(Canvas& c) {
    const Shape card = CardShape();
    // This picture is tinted, so its shadow is the neutral grey one.
    c.Fill(Move(card, {0, 3}), kGreyShadow, 5);
    c.Fill(Offset(card, 2.5f), Grey(0.3f));
    c.Fill(card, Vertical(6, 184, ink::white, Grey(0.78f)));
    c.Fill(Outline(Offset(card, -6), 2.5f), Grey(1, 0.8f));
    c.Fill(Subtract(card, Move(card, {0, -5})), Grey(0, 0.12f));
}
void CardFace(Canvas& c) {
    // The face is inset by 10 pixels from the card's outline in a picture of the same size. Laid
    // over the recruit card, it leaves a tinted rim visible all around.
    const Shape face = R(18, 16, 110, 174, 10);
    c.Fill(Offset(face, 2), WithAlpha(ink::brown, 0.8f));
    c.Fill(face, Vertical(16, 174, ink::parchmentLight, ink::parchment));
    c.Fill(Outline(Offset(face, -4), 2), WithAlpha(ink::gold, 0.9f));
    c.Fill(R(26, 118, 102, 164, 10), WithAlpha(ink::sandDark, 0.25f));
}
void SoldierMark(Canvas& c, V2 o, float k) {
    // The mark is scaled by k, line width included: the size passed on gives an outline of 4
    // pixels at k = 1 and 3 at 0.75.
    const Look look = ColouredLook(ink::seaLight, ink::sea, o.y - 30 * k, o.y + 30 * k, 128 * k * 0.8f);
    // The body is an ellipse cut at its own centre, which leaves the upper half as shoulders with
    // a flat base.
    Draw(c, Union({Circle({o.x, o.y - 18 * k}, 10 * k), Intersect(Ellipse({o.x, o.y + 22 * k}, 22 * k, 26 * k), R(0, 0, 256, o.y + 22 * k))}), look);
}
void DrawTroopsCard(Canvas& c) {
    CardFace(c);
    Draw(c, Circle({64, 64}, 34), GoldLook(30, 98));
    SoldierMark(c, {64, 66}, 1.0f);
    Draw(c, Union({R(86, 22, 94, 46, 3), R(78, 30, 102, 38, 3)}), ColouredLook(Hex(0x8FD98A), ink::greenDark, 22, 46));
}
void DrawAllCard(Canvas& c) {
    CardFace(c);
    Draw(c, Circle({64, 64}, 38), GoldLook(26, 102));
    // The two smaller figures go first, so the larger one in the middle stands in front of them.
    SoldierMark(c, {46, 70}, 0.75f);
    SoldierMark(c, {82, 70}, 0.75f);
    SoldierMark(c, {64, 64}, 0.95f);
    for (float x : {36.0f, 64.0f, 92.0f}) c.Fill(Star({x, 20}, 8, 3.5f, 5), ink::gold);
}

// ---------------------------------------------------------------------------------------------
// Logo mark: a gold-rimmed shield holding a small map of lands in a deep blue sea.

std::vector<V2> Blob(V2 o, float r, std::initializer_list<std::pair<float, float>> waves, float squash = 1.0f) {
    std::vector<V2> points;
    for (int i = 0; i < 96; ++i) {
        // The 96 points go once around. Adding the wave terms to the radius, and not to x and y,
        // keeps the outline from crossing itself as long as the amplitudes add up to less than 1.
        const float a = 2 * kPi * static_cast<float>(i) / 96.0f;
        float k = 1.0f;
        int n = 2;
        // The waves have 2, 3, 4 and so on full periods around the circle, so the outline closes
        // without a jump. The main land's amplitudes add up to 0.35, which keeps its radius
        // between 0.65 and 1.35 times r. `squash` then flattens the height alone.
        for (auto [amp, phase] : waves) k += amp * std::sin(static_cast<float>(n++) * a + phase);
        points.push_back({o.x + r * k * std::cos(a), o.y + r * k * squash * std::sin(a)});
    }
    return points;
}

void DrawLogo(Canvas& c) {
    // The shield spans x = 60 to 452 and y = 34 to 478, the same heights as the gold gradient
    // below.
    const Shape shield = Polygon(ShieldOutline({256, 34}, 196, 444));
    c.Fill(Move(Offset(shield, 10), {0, 8}), WithAlpha(ink::shadow, 0.4f), 14);
    c.Fill(Offset(shield, 10), ink::navy);
    c.Fill(shield, Vertical(34, 478, ink::goldLight, ink::goldDark));
    c.Fill(Intersect(Outline(Offset(shield, -4), 5), R(0, 0, 512, 200)), Grey(1, 0.45f));
    // The sea area is the shield shrunk by 24, which leaves the gold rim around it at an even
    // width. It serves as fill, as clip and as the path of the final inner line.
    const Shape field = Offset(shield, -24);
    c.Fill(Offset(field, 4), Hex(0x7A4E10));
    c.Fill(field, Radial({230, 180}, 360, {{0, ink::seaLight}, {0.6f, ink::sea}, {1, ink::seaDark}}));
    c.PushClip(field);
    for (V2 w : {V2{120, 120}, V2{380, 300}, V2{150, 380}, V2{330, 110}, V2{250, 420}}) {
        std::vector<V2> crest;
        for (int i = 0; i <= 24; ++i) {
            const float t = static_cast<float>(i) / 24.0f;
            crest.push_back({w.x - 22 + 44 * t, w.y - 5 * std::sin(t * 2 * kPi)});
        }
        c.Fill(Polyline(crest, 5), Grey(1, 0.35f));
    }
    // The main land, split into three regions, and a small island.
    const Shape land = Polygon(Blob({236, 222}, 118, {{0.13f, 0.3f}, {0.10f, 1.7f}, {0.07f, 2.9f}, {0.05f, 0.9f}}, 0.8f));
    const Shape island = Union({Polygon(Blob({304, 376}, 36, {{0.14f, 1.0f}, {0.08f, 2.0f}}, 0.8f)), Polygon(Blob({196, 398}, 20, {{0.12f, 0.4f}}, 0.8f))});
    c.Fill(Move(Union({land, island}), {0, 8}), Grey(0, 0.22f), 8);
    // Foam grown by 6 and then a brown coast grown by 3 leave bands of 3 pixels each once the land
    // is painted on top.
    c.Fill(Offset(Union({land, island}), 6), WithAlpha(ink::foam, 0.55f));
    c.Fill(Offset(Union({land, island}), 3), ink::brown);
    c.Fill(land, ink::parchment);
    // The two region polygons are much larger than the land and are trimmed to its coast here. The
    // third region is the parchment left uncovered.
    c.PushClip(land);
    c.Fill(Polygon({{230, 0}, {512, 0}, {512, 230}, {262, 236}, {250, 150}}), Hex(0xE9D29C));
    c.Fill(Polygon({{0, 512}, {0, 260}, {200, 246}, {262, 236}, {300, 512}}), Hex(0xD8E4A8));
    // The borders follow the corners shared by the region polygons, such as {250, 150} and {262,
    // 236}, and hide the seams between them. Moving a corner means changing it in the polygons as
    // well.
    c.Fill(Polyline({{230, 60}, {250, 150}, {262, 236}, {200, 246}, {60, 262}}, 5), WithAlpha(ink::brown, 0.8f));
    c.Fill(Polyline({{262, 236}, {300, 400}}, 5), WithAlpha(ink::brown, 0.8f));
    c.Fill(Subtract(land, Move(land, {0, -8})), Grey(0, 0.12f));
    c.PopClip();
    c.Fill(island, Hex(0xE9D29C));
    // A route of dashes from one region to the island, and a gold star on the capital.
    const std::vector<V2> route = Bezier({180, 196}, {250, 250}, {310, 280}, {304, 358}, 40);
    // The curve has 41 points. Each dash covers two steps out of five, so i takes 0, 5, 10 up to
    // 35 and gives eight dashes; the limit of i + 3 keeps route[i + 2] inside the list.
    for (std::size_t i = 0; i + 3 < route.size(); i += 5) c.Fill(Segment(route[i], route[i + 2], 7), ink::redDark);
    Draw(c, Offset(Polygon({{304, 374}, {291, 350}, {317, 350}}), 2), {.fill = Solid(ink::redDark)});
    // Drawn after the route, which begins at this centre, so the star covers the first dash's
    // start.
    Draw(c, Star({180, 196}, 30, 13, 5, 3), {.fill = Vertical(166, 226, ink::goldLight, ink::goldDark), .outline = ink::navy, .outlineWidth = 4});
    // Removes the clip to the sea area. The compass rose reaches over the shield's top edge and
    // would otherwise be cut off.
    c.PopClip();
    c.Fill(Outline(field, 4), WithAlpha(ink::navy, 0.6f));
    // Compass rose on the shield's top edge.
    const V2 rose{256, 44};
    Draw(c, Circle(rose, 30), {.fill = Vertical(14, 74, ink::parchmentLight, ink::sand), .outline = ink::navy, .outlineWidth = 4});
    c.Fill(Polygon(StarPoints(rose, 24, 6, 4)), ink::sea);
    // A red triangle over the upper point of the blue star marks its north direction.
    c.Fill(Polygon({{rose.x, rose.y - 24}, {rose.x + 6, rose.y}, {rose.x - 6, rose.y}}), ink::red);
}

// ---------------------------------------------------------------------------------------------
// The list of pictures

struct PictureRecipe {
    // Also used as the file name, with .png added, and as the text that the name filter searches.
    // It must be unique, or a later picture would overwrite an earlier one.
    std::string name;
    int width;
    int height;
    std::string use;
    // Receives a fresh, transparent canvas of the size given above. Several functions use fixed
    // coordinates, so a change of size here needs a matching change in the drawing.
    std::function<void(Canvas&)> draw;
    bool tintable = false;  // white or grey, meant to be tinted with a seat colour
    int slice = 0;          // border in pixels that stays unstretched when drawn as nine slices
    // Time and memory grow with the square of this value. The curtain uses 2, which gives 1024 *
    // 2048 samples where 4 would give four times as many.
    int samples = 4;        // samples per pixel in each direction
};

std::vector<PictureRecipe> AllPictures() {
    using C = Canvas&;
    // The order here is the order in pictures.json and on the contact sheet. The last three fields
    // are filled by position, so an entry that sets the slice must also state tintable, and one
    // that sets the samples must state both. Lambdas wrap functions that need an extra argument.
    return {
        {"avatar_1", 256, 256, "portrait of avatar 1 (brastok, the knight): avatar cards, seat icons, capital badges, podium", DrawKnight},
        {"avatar_2", 256, 256, "portrait of avatar 2 (ysmerai, the queen): avatar cards, seat icons, capital badges, podium", DrawQueen},
        {"avatar_3", 256, 256, "portrait of avatar 3 (dorwent, the wizard): avatar cards, seat icons, capital badges, podium", DrawWizard},
        {"avatar_4", 256, 256, "portrait of avatar 4 (halvira, the pirate captain): avatar cards, seat icons, capital badges, podium", DrawPirate},
        {"avatar_ring", 256, 256, "border over a portrait in the seat's colour (capital badge, seat icon, podium)", DrawAvatarRing, true},
        {"avatar_disc", 256, 256, "background behind a portrait in the seat's colour", DrawAvatarDisc, true},

        {"button", 256, 96, "rounded gold button (normal state), stretchable", [](C c) { DrawButton(c, kGoldButton); }, false, 40},
        {"button_blue", 256, 96, "rounded blue button for secondary actions, stretchable", [](C c) { DrawButton(c, kBlueButton); }, false, 40},
        {"button_round", 128, 128, "small round gold button under an icon", [](C c) { DrawRoundButton(c, kGoldButton); }},
        {"button_round_blue", 128, 128, "small round blue button under an icon", [](C c) { DrawRoundButton(c, kBlueButton); }},
        {"panel", 256, 256, "parchment panel and popup background (settings, profile, rating, exit, end of match), stretchable", DrawPanel, false, 64},
        {"panel_dark", 256, 256, "deep blue panel for the match interface (standings bar, pause), stretchable", DrawDarkPanel, false, 64},
        {"banner_title", 512, 128, "ribbon banner under screen titles", DrawTitleBanner},
        {"banner_info", 512, 128, "info banner announcing each phase of the round, stretchable", DrawInfoBanner, false, 48},
        {"strip", 256, 64, "status strip under the info banner (instruction, recruits left), stretchable", DrawStrip, false, 28},
        {"curtain", 512, 1024, "full-screen curtain of the scene transition", DrawCurtain, false, 0, 2},
        {"toggle_on", 128, 64, "switch in the on position (music, sound)", [](C c) { DrawToggle(c, true); }},
        {"toggle_off", 128, 64, "switch in the off position (music, sound)", [](C c) { DrawToggle(c, false); }},
        {"input_field", 256, 64, "text input background (player name), stretchable", DrawInputField, false, 24},
        {"slider_track", 256, 32, "track of a slider or scroll bar, stretchable", DrawSliderTrack, false, 14},
        {"slider_handle", 64, 64, "handle of a slider or scroll bar (troop-count selector)", DrawSliderHandle},
        {"card_avatar", 128, 192, "avatar card of the profile grid", [](C c) { DrawAvatarCard(c, false); }},
        {"card_avatar_selected", 128, 192, "avatar card of the profile grid, chosen", [](C c) { DrawAvatarCard(c, true); }},
        {"podium", 512, 256, "end-of-match podium: second, first and third place steps", DrawPodium},
        {"victory_rays", 256, 256, "gold rays behind the winner on the end-of-match screen", DrawVictoryRays},
        {"hand_pointer", 128, 128, "tutorial pointing hand (tap and drag hints)", DrawHand},
        {"marker_you", 64, 64, "pointer that marks the human seat in the standings bar", DrawYouMarker},

        {"icon_close", 128, 128, "close (X) button", IconClose},
        {"icon_back", 128, 128, "back arrow (settings back)", IconBack},
        {"icon_arrow_left", 128, 128, "previous (language selector, previous capital)", [](C c) { IconChevron(c, false); }},
        {"icon_arrow_right", 128, 128, "next (language selector, next capital)", [](C c) { IconChevron(c, true); }},
        {"icon_check", 128, 128, "checkmark (confirm capital, confirm)", IconCheck},
        {"icon_star", 128, 128, "star: one per capital held, in the standings bar", IconStar},
        {"icon_medal", 128, 128, "first-place medal worn by the leader in the standings bar", IconMedal},
        {"icon_crown", 128, 128, "crown of the winner", IconCrown},
        {"icon_play", 128, 128, "play (main menu)", IconPlay},
        {"icon_tutorial", 128, 128, "tutorial book (main menu)", IconBook},
        {"icon_settings", 128, 128, "settings gear (main menu)", IconSettings},
        {"icon_profile", 128, 128, "profile person (main menu)", IconProfile},
        {"icon_rate", 128, 128, "rate the game (main menu, settings, rating popup)", IconRate},
        {"icon_lobby", 128, 128, "online test lobby (main menu)", IconLobby},
        {"icon_music_on", 128, 128, "music on marker (settings)", [](C c) { IconMusic(c, true); }},
        {"icon_music_off", 128, 128, "music off marker (settings)", [](C c) { IconMusic(c, false); }},
        {"icon_sound_on", 128, 128, "sound on marker (settings)", [](C c) { IconSound(c, true); }},
        {"icon_sound_off", 128, 128, "sound off marker (settings)", [](C c) { IconSound(c, false); }},
        {"icon_language", 128, 128, "language selector globe (settings)", IconGlobe},
        {"icon_web", 128, 128, "link to the makers' web page (settings)", IconWeb},
        {"icon_share", 128, 128, "link to a social network page (settings)", IconShare},
        {"icon_mail", 128, 128, "link to a messaging page (settings)", IconMail},
        {"icon_camera", 128, 128, "link to a photo network page (settings)", IconCamera},
        {"icon_video", 128, 128, "link to a video network page (settings)", IconVideo},
        {"icon_more_games", 128, 128, "more games by the makers (settings)", IconMoreGames},
        {"icon_trophy", 128, 128, "victory (end-of-match win panel)", IconTrophy},
        {"icon_defeat", 128, 128, "defeat, a broken shield (end-of-match lose panel)", IconDefeat},
        {"icon_eliminated", 128, 128, "elimination notice, a white flag", IconFlag},
        {"icon_pause", 128, 128, "pause, opens the exit popup (match)", IconPause},
        {"icon_exit", 128, 128, "leave the match (exit popup)", IconExit},
        {"icon_undo", 128, 128, "undo the last recruit drop (recruit cards)", IconUndo},
        {"icon_end_turn", 128, 128, "end turn hourglass (match)", IconHourglass},
        {"icon_battle", 128, 128, "crossed swords shown when the orders start (match)", IconSwords},
        {"icon_info", 128, 128, "information", IconInfo},
        {"icon_random", 128, 128, "random capital pick, a die (capital choice)", IconDice},
        {"icon_zoom_in", 128, 128, "zoom the map in (match)", [](C c) { IconZoom(c, true); }},
        {"icon_zoom_out", 128, 128, "zoom the map out (match)", [](C c) { IconZoom(c, false); }},

        {"badge", 128, 128, "number badge background of a land, tinted with the owner's colour", DrawBadge, true},
        {"target_marker", 128, 128, "target marker ring around a land's badge (white or the capital colour)", DrawTargetMarker, true},
        {"capital_marker", 128, 128, "castle that marks a capital on the map", DrawCapitalMarker},
        {"arrow_head", 64, 64, "head of an order arrow, pointing up, tinted with the seat's arrow colour", DrawArrowHead, true},
        {"neighbour_arrow", 64, 64, "chevron pointing up from a selected land to a neighbour, tinted", DrawNeighbourArrow, true},
        {"unit_soldier", 128, 128, "marching figure worth 1 troop, side view facing right, tinted with the seat's colour", DrawSoldier, true},
        {"unit_horse", 128, 128, "marching figure worth 5 troops (cavalry), side view facing right, tinted", DrawHorse, true},
        {"unit_cannon", 128, 128, "marching figure worth 10 troops (cannon), side view facing right, tinted", DrawCannon, true},
        {"fight_spark", 64, 64, "fight effect particle: a spark", DrawFightSpark},
        {"fight_puff", 64, 64, "fight effect particle: a puff of dust", DrawFightPuff},
        {"sparkle", 64, 64, "capital confirmation particle", DrawSparkle},
        {"pattern_sea", 64, 64, "sea pattern tile: white wave crests over the sea colour", DrawSeaPattern, true},
        {"pattern_land", 64, 64, "subtle land pattern tile over a land's colour", DrawLandPattern, true},
        {"card_recruit", 128, 192, "recruit card background, tinted with the player's colour", DrawRecruitCard, true},
        {"card_troops", 128, 192, "face of a fixed recruit card; the game writes +N in the lower box", DrawTroopsCard},
        {"card_all", 128, 192, "face of the card that carries all remaining recruits; the game writes the number", DrawAllCard},

        {"logo", 512, 512, "splash logo mark: a shield with a small map (the game name is drawn as text)", DrawLogo},
    };
}

// A contact sheet of the pictures on a light and a dark checker, each scaled to fit its cell,
// for a person to look at.
void WriteSheet(const std::string& path, int cell, const std::vector<std::pair<const PictureRecipe*, std::vector<std::uint32_t>>>& made) {
    // As many cells as fit in 1360 pixels, but no more than there are pictures: the default cell
    // of 136 gives up to 10 columns.
    const int columns = std::clamp(1360 / cell, 1, std::max(1, static_cast<int>(made.size())));
    // Rounds up, so 23 pictures in 10 columns take 3 rows.
    const int rows = (static_cast<int>(made.size()) + columns - 1) / columns;
    // The height is doubled because all pictures are shown twice, above on the light checker and
    // below on the dark one.
    const int width = cell * columns, height = cell * rows * 2;
    std::vector<std::uint32_t> sheet(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool dark = y >= cell * rows;
            const bool check = ((x / 8) + (y / 8)) % 2 == 0;
            const std::uint32_t v = dark ? (check ? 0x22u : 0x2Cu) : (check ? 0xE8u : 0xF6u);
            // The dark half gets 0x20 more in its blue byte, which makes it a dark blue. The last
            // byte is full alpha.
            sheet[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = (v << 24) | (v << 16) | ((dark ? v + 0x20u : v) << 8) | 0xFFu;
        }
    }
    for (int half = 0; half < 2; ++half) {
        for (std::size_t k = 0; k < made.size(); ++k) {
            const PictureRecipe& recipe = *made[k].first;
            const auto& px = made[k].second;
            // The smaller of the two ratios keeps the proportions and leaves at least 4 pixels
            // free on each side. In a cell of 136, a 512 by 128 picture is scaled by 0.25 to 128
            // by 32, and a 64 by 64 one is doubled.
            const float scale = std::min(static_cast<float>(cell - 8) / static_cast<float>(recipe.width), static_cast<float>(cell - 8) / static_cast<float>(recipe.height));
            const int w = static_cast<int>(static_cast<float>(recipe.width) * scale), h = static_cast<int>(static_cast<float>(recipe.height) * scale);
            const int ox = static_cast<int>(k % static_cast<std::size_t>(columns)) * cell + (cell - w) / 2;
            const int oy = (static_cast<int>(k / static_cast<std::size_t>(columns)) + half * rows) * cell + (cell - h) / 2;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Takes the nearest source pixel without blending. The limit guards against
                    // rounding in the division that could step past the last column.
                    const int sx = std::min(recipe.width - 1, static_cast<int>(static_cast<float>(x) / scale));
                    const int sy = std::min(recipe.height - 1, static_cast<int>(static_cast<float>(y) / scale));
                    const std::uint32_t s = px[static_cast<std::size_t>(sy * recipe.width + sx)];
                    const float a = static_cast<float>(s & 0xFF) / 255.0f;
                    std::uint32_t& d = sheet[static_cast<std::size_t>(oy + y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(ox + x)];
                    std::uint32_t out = 0xFF;
                    for (int shift : {24, 16, 8}) {
                        // Lays the picture over the checker by its alpha, byte by byte. The
                        // checker is opaque, so the result keeps full alpha.
                        const float v = static_cast<float>((s >> shift) & 0xFF) * a + static_cast<float>((d >> shift) & 0xFF) * (1 - a);
                        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
                    }
                    d = out;
                }
            }
        }
    }
    eng::SavePngRGBA(path, width, height, sheet.data());
}

// Whether the name contains one of the comma-separated parts of the filter (an empty filter
// selects everything).
bool Selected(const std::string& name, const std::string& filter) {
    if (filter.empty()) return true;
    std::size_t start = 0;
    while (start <= filter.size()) {
        // A search that finds no further comma returns a huge value, which is cut to the length of
        // the filter, so the last part runs to the end. The next start then lies beyond the length
        // and ends the loop.
        const std::size_t end = std::min(filter.find(',', start), filter.size());
        const std::string part = filter.substr(start, end - start);
        // Empty parts, as in "icon,,badge", are skipped because an empty text is found in any name
        // and would select everything. Spaces are not trimmed and count as part of the text.
        if (!part.empty() && name.find(part) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draw the game's pictures and their list pictures.json"};
    // The default folder comes from a macro that the build has to define as a string literal.
    std::string outDir = std::string(OSTRANE_SOURCE_ASSETS) + "/pictures";
    std::string sheetPath;
    std::string only;
    int cell = 136;
    app.add_option("-o,--out", outDir, "output folder");
    app.add_option("--sheet", sheetPath, "also write a contact sheet of all pictures to this PNG (not an asset)");
    // The lower limit keeps the cell larger than the 8 pixels of spacing, and the upper one equals
    // the sheet's width, so at least one column fits.
    app.add_option("--cell", cell, "size of one contact sheet cell in pixels")->check(CLI::Range(32, 1360));
    app.add_option("--only", only, "draw only the pictures whose name contains one of these comma-separated texts (the list is left as it is)");
    // On a wrong option, and also for the help text, this macro returns from main with the
    // parser's exit code, so nothing below runs.
    CLI11_PARSE(app, argc, argv);

    std::filesystem::create_directories(outDir);
    // The ordered variant writes keys in the order they are added, which keeps the file stable and
    // easy to compare between runs.
    nlohmann::ordered_json list;
    list["pictures"] = nlohmann::ordered_json::array();
    // `made` points into this list, so it must not grow or be reordered from here on and has to
    // live until the sheet is written.
    std::vector<PictureRecipe> recipes = AllPictures();
    std::vector<std::pair<const PictureRecipe*, std::vector<std::uint32_t>>> made;
    std::uintmax_t totalBytes = 0;
    for (const PictureRecipe& recipe : recipes) {
        const std::string file = recipe.name + ".png";
        // Added before the filter is applied, so the list describes all pictures even when just
        // some are drawn. The size is written as an array of width and height.
        list["pictures"].push_back({{"name", recipe.name}, {"file", file}, {"size", {recipe.width, recipe.height}}, {"use", recipe.use},
                                    {"tintable", recipe.tintable}, {"slice", recipe.slice}});
        if (!Selected(recipe.name, only)) continue;
        // A new canvas for each picture, released at the end of the round, so the large sample
        // buffers don't pile up.
        Canvas canvas(recipe.width, recipe.height, recipe.samples);
        recipe.draw(canvas);
        std::vector<std::uint32_t> pixels = canvas.Resolve();
        const std::filesystem::path path = std::filesystem::path(outDir) / file;
        // Stops at the first failure with exit code 1. PNG files already written stay in the
        // folder, and pictures.json is not touched because it is written after the loop.
        if (!eng::SavePngRGBA(path.string(), recipe.width, recipe.height, pixels.data())) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
        totalBytes += std::filesystem::file_size(path);
        // The loop variable is a reference, so this address is that of the entry in `recipes`. The
        // pixels are moved, which is possible because the file has already been written.
        made.emplace_back(&recipe, std::move(pixels));
    }
    // Written last and only after a full run, when each listed picture has just been saved.
    if (only.empty()) std::ofstream(std::filesystem::path(outDir) / "pictures.json") << list.dump(2) << "\n";
    // With a name filter in use, the sheet shows just the pictures drawn in this run.
    if (!sheetPath.empty()) WriteSheet(sheetPath, cell, made);
    std::cout << made.size() << " pictures, " << totalBytes << " bytes in " << outDir << "\n";
    return 0;
}

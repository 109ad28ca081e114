/*
 * Chooses one picture for each role and draws the white shapes that replace pictures not found on
 * disk. The first Resolve call checks the files for all roles and keeps the answers for the run;
 * For, Tintable and TintFor read from that table. DefineShapes samples small coverage functions
 * over a square pixel grid and registers the results with PictureLibrary under the names the table
 * holds. For returns such a name whether or not its shape is registered yet, so DefineShapes
 * belongs before the first drawing of a role.
 */
#include "scenes/MatchPictures.h"

#include "engine/Paths.h"
#include "engine/scene/PictureLibrary.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace matchpics {

namespace {

constexpr int kSize = 64;

struct RoleNames {
    const char* asset;  // the shipped picture, assets/pictures/<asset>.png
    bool tintable;      // the shipped picture is white or grey
    const char* shape;  // the code-drawn stand-in (always tintable)
};

// Derived from the last enumerator, so SeatRing must stay last: a role added after it would index
// past the end of the table in Resolve.
constexpr int kRoles = static_cast<int>(Role::SeatRing) + 1;

// Two roles may share a shape: both rings use shape/ring and both particles use shape/spark.
RoleNames NamesOf(Role role) {
    switch (role) {
        case Role::Badge: return {"badge", true, "shape/circle"};
        case Role::TargetRing: return {"target_marker", true, "shape/ring"};
        case Role::Capital: return {"capital_marker", false, "shape/castle"};
        case Role::ArrowHead: return {"arrow_head", true, "shape/arrow_head"};
        case Role::Soldier: return {"unit_soldier", true, "shape/soldier"};
        case Role::Horse: return {"unit_horse", true, "shape/horse"};
        case Role::Cannon: return {"unit_cannon", true, "shape/cannon"};
        case Role::Spark: return {"fight_spark", false, "shape/spark"};
        case Role::Sparkle: return {"sparkle", false, "shape/spark"};
        case Role::SeatDisc: return {"avatar_disc", true, "shape/disc"};
        case Role::SeatRing: return {"avatar_ring", true, "shape/ring"};
    }
    return {"", true, ""};
}

struct Resolved {
    eng::Picture picture;
    bool tintable = true;
};

// Whether each role's shipped picture is there, looked up once per run.
const Resolved& Resolve(Role role) {
    static const std::array<Resolved, kRoles> resolved = [] {
        std::array<Resolved, kRoles> out;
        for (int i = 0; i < kRoles; ++i) {
            const RoleNames names = NamesOf(static_cast<Role>(i));
            // With an error code the file test returns false instead of throwing, so an unreadable
            // folder also leads to the drawn shape.
            std::error_code error;
            const bool shipped = std::filesystem::is_regular_file(
                eng::AssetsDir() / "pictures" / (std::string(names.asset) + ".png"), error);
            // A drawn shape is tintable even where the shipped picture is not: Capital without its
            // PNG becomes a white castle that takes the tint.
            out[static_cast<std::size_t>(i)] =
                shipped ? Resolved{eng::Picture{names.asset}, names.tintable} : Resolved{eng::Picture{names.shape}, true};
        }
        return out;
    }();
    return resolved[static_cast<std::size_t>(role)];
}

// Coverage in 0..1 of a pixel centre (u, v in -1..1, v up) for a shape.
using Coverage = std::function<float(float u, float v)>;

// Red goes in the top byte and alpha in the lowest, so white at alpha 0.5 packs to 0xFFFFFF80.
std::uint32_t Pack(float r, float g, float b, float a) {
    auto c = [](float x) { return static_cast<std::uint32_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
}

// White shapes (they take their colour from the tint) with a dark rim where `rim` covers.
void DefineShape(const std::string& name, const Coverage& shape, const Coverage& rim) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres: column 0 gives u = -0.984 and column 63 gives 0.984. Row 0
            // is the top of the picture, hence the flipped sign for v.
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / kSize * 2.0f;
            const float a = std::clamp(shape(u, v), 0.0f, 1.0f);
            const float dark = rim ? std::clamp(rim(u, v), 0.0f, 1.0f) : 0.0f;
            // Full rim darkens to 0.25, not to black. Alpha comes from the shape alone, so a rim
            // reaching beyond the shape stays invisible there.
            const float shade = 1.0f - 0.75f * dark;
            pixels[static_cast<std::size_t>(y * kSize + x)] = Pack(shade, shade, shade, a);
        }
    eng::PictureLibrary::Define(name, kSize, kSize, std::move(pixels));
}

// Smooth edge: 1 inside (d < 0), 0 outside, over about one pixel.
float Edge(float d) { return std::clamp(0.5f - d * kSize * 0.5f, 0.0f, 1.0f); }

// Distance to the rim of the circle, negative inside. Edge turns 0 into 0.5 and reaches 1 or 0 at
// 1/64 on either side, which together is one pixel of the 2-unit wide grid.
float Disc(float u, float v, float cx, float cy, float r) { return Edge(std::hypot(u - cx, v - cy) - r); }

float Box(float u, float v, float x0, float y0, float x1, float y1) {
    // Each term is negative while the point is on the inner side of that edge; the largest one
    // decides, which keeps the corners square.
    const float dx = std::max(x0 - u, u - x1), dy = std::max(y0 - v, v - y1);
    return Edge(std::max(dx, dy));
}

// Corners must run counter-clockwise with v up, because the normal (e.y, -e.x) then points
// outwards. In clockwise order no point is inside all three sides and the triangle vanishes. Two
// equal corners have no normal.
float Triangle(float u, float v, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [&](glm::vec2 p, glm::vec2 q) {
        const glm::vec2 e = q - p, n = glm::normalize(glm::vec2(e.y, -e.x));
        return glm::dot(glm::vec2(u, v) - p, n);
    };
    return Edge(std::max({side(a, b), side(b, c), side(c, a)}));
}

float Union(float a, float b) { return std::max(a, b); }

// Whether some role stands in with this code-drawn shape (its picture does not ship).
bool ShapeNeeded(const char* shape) {
    for (int i = 0; i < kRoles; ++i)
        if (Resolve(static_cast<Role>(i)).picture.name == shape) return true;
    return false;
}

}  // namespace

void DefineShapes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Skips shapes that no role resolved to, so their pixels are never computed.
    auto Define = [](const char* name, const Coverage& shape, const Coverage& rim = nullptr) {
        if (ShapeNeeded(name)) DefineShape(name, shape, rim);
    };
    // The rim is the inverse of a smaller disc, which leaves a dark band between radius 0.80 and
    // 0.94.
    Define("shape/circle", [](float u, float v) { return Disc(u, v, 0, 0, 0.94f); },
           [](float u, float v) { return 1.0f - Disc(u, v, 0, 0, 0.80f); });
    Define("shape/disc", [](float u, float v) { return Disc(u, v, 0, 0, 0.94f); });
    Define("shape/ring", [](float u, float v) { return Disc(u, v, 0, 0, 0.96f) * (1.0f - Disc(u, v, 0, 0, 0.74f)); });
    Define("shape/castle", [](float u, float v) {
        float s = Box(u, v, -0.75f, -0.8f, 0.75f, 0.25f);
        // Three battlements 0.3 wide; the first starts at -0.75 and the last ends at 0.75, flush
        // with the walls. The next line cuts the gate out.
        for (float x : {-0.75f, -0.15f, 0.45f}) s = Union(s, Box(u, v, x, 0.25f, x + 0.3f, 0.6f));
        return s * (1.0f - Box(u, v, -0.18f, -0.8f, 0.18f, -0.25f));
    });
    Define("shape/arrow_head", [](float u, float v) { return Triangle(u, v, {0.0f, 0.95f}, {-0.8f, -0.8f}, {0.8f, -0.8f}); });
    // Unit figures facing +x.
    Define("shape/soldier", [](float u, float v) {
        return Union(Disc(u, v, -0.1f, 0, 0.55f), Triangle(u, v, {0.9f, 0.0f}, {0.2f, 0.45f}, {0.2f, -0.45f}));
    }, [](float u, float v) { return Disc(u, v, -0.1f, 0, 0.22f); });
    Define("shape/horse", [](float u, float v) {
        return Union(Box(u, v, -0.85f, -0.35f, 0.5f, 0.35f), Disc(u, v, 0.62f, 0, 0.32f));
    }, [](float u, float v) { return Disc(u, v, -0.2f, 0, 0.2f); });
    Define("shape/cannon", [](float u, float v) {
        return Union(Box(u, v, -0.3f, -0.22f, 0.95f, 0.22f),
                     Union(Disc(u, v, -0.45f, 0.5f, 0.3f), Disc(u, v, -0.45f, -0.5f, 0.3f)));
    }, [](float u, float v) { return Box(u, v, 0.8f, -0.1f, 0.95f, 0.1f); });
    Define("shape/spark", [](float u, float v) {
        const float r = std::hypot(u, v);
        // The factor 1.4 overshoots at the centre, where DefineShape clamps it to 1; halfway out
        // the coverage is 0.5 * 0.7 * 1.4 = 0.49.
        return std::clamp(1.0f - r, 0.0f, 1.0f) * std::clamp(1.0f - r * 0.6f, 0.0f, 1.0f) * 1.4f;
    });
}

const eng::Picture& For(Role role) { return Resolve(role).picture; }

bool Tintable(Role role) { return Resolve(role).tintable; }

eng::Color TintFor(Role role, const eng::Color& tint) {
    // Alpha is kept for untinted pictures too, so fading through the tint still works on them.
    return Tintable(role) ? tint : eng::Color(1.0f, 1.0f, 1.0f, tint.a);
}

}  // namespace matchpics

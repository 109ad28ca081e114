// Draws a map file to a PNG for a look at it: land fills, outlines, copies across the seam
// (dimmed), links between badges (sea routes dashed), badges, march points, capital candidates
// (gold ring) and tutorial lands (white ring).
#include "engine/Paths.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Shapes.h"
#include "match/rules/MapData.h"

#include <CLI/CLI.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using eng::DrawList;
using eng::DrawOrder;

// Screen-space painting of world points: x right, y up, in pixels.
struct Canvas {
    // Held by reference, so the list has to outlive the canvas.
    DrawList& list;
    // The corner area.min lands on pixel (0, 0), so whatever lies left of or below it falls
    // outside the picture.
    MapBounds area;
    float scale;

    // Has to agree with WorldToScreen, because fills go through the matrix and lines and discs
    // through this. With area.min.x = -1 and scale 24, x = 2 lands at pixel 72 either way.
    glm::vec3 ToScreen(glm::vec2 p) const { return {(p.x - area.min.x) * scale, (p.y - area.min.y) * scale, 0.0f}; }
    // The right-hand factor applies first: shift by -area.min in world units, then scale to
    // pixels. Swapped, the shift would be off by the factor scale.
    glm::mat4 WorldToScreen() const {
        return glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f)) *
               glm::translate(glm::mat4(1.0f), glm::vec3(-area.min, 0.0f));
    }
};

// Layers, painted in this order.
enum Layer { kSea, kFill, kOutline, kLink, kMarks };

// The mesh stays in world units and the matrix places it, unlike Line and Disc, which convert
// their points first.
void FillPolygon(const Canvas& cv, const std::vector<glm::vec2>& poly, glm::vec4 color) {
    eng::AddFilledPolygon(cv.list, DrawOrder::Screen(kFill), eng::PolygonMesh::FromOutline(poly), cv.WorldToScreen(),
                          color);
}

// The ends are already pixels when the style is applied, so width does not grow with --scale. Two
// points make one segment, hence the span of length one.
void Line(const Canvas& cv, glm::vec2 a, glm::vec2 b, glm::vec4 c, float width, int layer) {
    const glm::vec3 pts[2] = {cv.ToScreen(a), cv.ToScreen(b)};
    const eng::PolylineSegment seg{true, c};
    eng::PolylineStyle style;
    style.width = width;
    eng::AddPolyline(cv.list, DrawOrder::Screen(layer), pts, std::span(&seg, 1), style);
}

// The radius is in pixels; a caller that wants a size in world units multiplies by the scale
// itself.
void Disc(const Canvas& cv, glm::vec2 centre, float radiusPx, glm::vec4 c) {
    eng::AddArc(cv.list, DrawOrder::Screen(kMarks), cv.ToScreen(centre), 0.0f, radiusPx, 0.0f, 360.0f, c);
}

glm::vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Darkens the colour and keeps alpha, so a dimmed copy still covers the sea beneath it.
glm::vec4 Tint(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

glm::vec4 LandColour(const MapData& map, const MapLand& land) {
    // Neutral colour, shaded per land so that neighbours stand apart.
    const MapColor n = map.neutralColor;
    // The remainder runs from 0 to 4, so the factor stays within 0.82 and 1.0. Land 3 gives 21 % 5
    // = 1 and a factor of 0.865; ids five apart share a shade.
    const float f = 0.82f + 0.18f * static_cast<float>((land.id * 7) % 5) / 4.0f;
    return {n.r * f, n.g * f, n.b * f, 1.0f};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders a map file to a PNG"};
    std::string input = std::string(OSTRANE_SOURCE_ASSETS) + "/maps/world.json";
    std::string output = "map.png";
    float scale = 24.0f;
    app.add_option("-i,--input", input, "map file");
    app.add_option("-o,--output", output, "PNG to write");
    app.add_option("--scale", scale, "pixels per world unit");
    std::string dataDirOption;
    app.add_option("--data-dir", dataDirOption, "Folder for preferences (default: a fresh temporary folder)");
    CLI11_PARSE(app, argc, argv);
    const eng::ScopedDataDir dataDir(dataDirOption);

    std::string error;
    const auto map = LoadMapFile(input, &error);
    if (!map) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Everything below works on this widened copy, so the image size and the canvas origin both
    // include the margin of one world unit.
    MapBounds area = map->bounds;
    area.min -= glm::vec2(1.0f);
    area.max += glm::vec2(1.0f);
    // Fractions of a pixel are cut off. A padded area 42 units wide at scale 24 gives 1008 pixels.
    const int w = static_cast<int>((area.max.x - area.min.x) * scale);
    const int h = static_cast<int>((area.max.y - area.min.y) * scale);
    eng::OffscreenTarget target(w, h);
    if (!target.Valid()) {
        std::fprintf(stderr, "cannot create an offscreen target\n");
        return 1;
    }
    DrawList list;
    const Canvas cv{list, area, scale};
    target.Clear(Rgb(38, 86, 140));
    // The playing area between the seams.
    eng::AddFilledPolygon(list, DrawOrder::Screen(kSea),
                          eng::PolygonMesh::FromOutline(std::vector<glm::vec2>{
                              {0, 0}, {map->worldWidth, 0}, {map->worldWidth, map->worldHeight}, {0, map->worldHeight}}),
                          cv.WorldToScreen(), Rgb(46, 100, 158));

    // Several views can show one land: the colour comes from the land, the polygon from the view.
    for (const MapView& view : map->views) {
        const MapLand& land = map->lands[view.land];
        const glm::vec4 fill = Tint(LandColour(*map, land), view.isCopy ? 0.7f : 1.0f);
        FillPolygon(cv, map->ViewPolygon(view.id), fill);
    }
    for (const MapView& view : map->views) {
        const auto poly = map->ViewPolygon(view.id);
        // The modulo closes the outline: with four points, i = 3 joins point 3 back to point 0.
        for (std::size_t i = 0; i < poly.size(); ++i)
            Line(cv, poly[i], poly[(i + 1) % poly.size()], Rgb(60, 50, 40), 1.5f, kOutline);
    }
    for (const MapView& view : map->views)
        for (int link : view.links) {
            // A link listed by both of its views is drawn once, from the lower id: 3-7 is drawn at
            // view 3 and skipped at view 7. A link listed only by the higher id would not appear.
            if (link < view.id) continue;
            const glm::vec2 a = map->ViewBadge(view.id), b = map->ViewBadge(link);
            // Linked views without a common border are taken as joined by sea.
            const bool sea = map->SharedBorder(view.id, link).empty();
            const glm::vec4 c = sea ? Rgb(255, 255, 255) : Rgb(150, 40, 40);
            if (!sea) {
                Line(cv, a, b, c, 1.0f, kLink);
                continue;
            }
            // Cuts the route into twelve equal parts and draws the even ones, giving six dashes.
            // Dashes lengthen with the route, and the last one stops a twelfth short of b.
            for (int k = 0; k < 12; k += 2)
                Line(cv, a + (b - a) * (k / 12.0f), a + (b - a) * ((k + 1) / 12.0f), c, 2.0f, kLink);
        }
    for (const MapView& view : map->views) {
        const MapLand& land = map->lands[view.land];
        const glm::vec2 badge = map->ViewBadge(view.id);
        // The discs share a layer and are added largest first, so each smaller one leaves a ring
        // of the one below. At scale 24 the radii are 13.2, 10.08 and 7.2 pixels.
        if (land.isCapitalCandidate) Disc(cv, badge, scale * 0.55f, Rgb(240, 190, 30));
        if (land.tutorialRole != TutorialRole::None) Disc(cv, badge, scale * 0.42f, Rgb(255, 255, 255));
        Disc(cv, badge, scale * 0.3f, Rgb(30, 30, 30));
        // March points are offsets from the badge, so every view of a land shows them around its
        // own badge.
        for (glm::vec2 m : land.marchPoints) Disc(cv, badge + m, 2.0f, Rgb(255, 120, 0));
    }
    // Seam lines.
    for (float x : {0.0f, map->worldWidth})
        Line(cv, {x, area.min.y}, {x, area.max.y}, Rgb(255, 255, 0), 1.0f, kMarks);
    // Up to here the shapes were only queued in the list; this call paints them over the cleared
    // background.
    target.Draw(list, eng::Camera{});
    if (!target.SavePng(output)) {
        std::fprintf(stderr, "cannot save %s\n", output.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", output.c_str(), w, h);
    return 0;
}

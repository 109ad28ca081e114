// Draws a map file to a PNG for a look at it: land fills, outlines, copies across the seam
// (dimmed), links between badges (sea routes dashed), badges, march points, capital candidates
// (gold ring) and tutorial lands (white ring).
#include "match/rules/MapData.h"

#include <CLI/CLI.hpp>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>


namespace {

struct Canvas {
    SDL_Renderer* renderer;
    MapBounds area;
    float scale;
    int height;

    SDL_FPoint ToScreen(glm::vec2 p) const {
        return {(p.x - area.min.x) * scale, static_cast<float>(height) - (p.y - area.min.y) * scale};
    }
};

float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Ear clipping of a simple counter-clockwise polygon into triangles (index triples).
std::vector<int> Triangulate(const std::vector<glm::vec2>& p) {
    std::vector<int> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int>(i);
    std::vector<int> triangles;
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < p.size() * p.size()) {
        const std::size_t n = left.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            const int a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
            if (Cross(p[a], p[b], p[c]) <= 0) continue;
            bool empty = true;
            for (int k : left) {
                if (k == a || k == b || k == c) continue;
                if (Cross(p[a], p[b], p[k]) >= 0 && Cross(p[b], p[c], p[k]) >= 0 && Cross(p[c], p[a], p[k]) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {a, b, c});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (left.size() == 3) triangles.insert(triangles.end(), {left[0], left[1], left[2]});
    return triangles;
}

SDL_Color Tint(SDL_Color c, float f) {
    auto ch = [f](Uint8 v) { return static_cast<Uint8>(std::clamp(v * f, 0.0f, 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

void FillPolygon(const Canvas& cv, const std::vector<glm::vec2>& poly, SDL_Color color) {
    std::vector<SDL_Vertex> vertices;
    for (glm::vec2 p : poly) vertices.push_back({cv.ToScreen(p), color, {0, 0}});
    const std::vector<int> indices = Triangulate(poly);
    SDL_RenderGeometry(cv.renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Line(const Canvas& cv, glm::vec2 a, glm::vec2 b, SDL_Color c, float width) {
    const SDL_FPoint p = cv.ToScreen(a), q = cv.ToScreen(b);
    const float dx = q.x - p.x, dy = q.y - p.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-3f) return;
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    const SDL_Vertex v[4] = {{{p.x + nx, p.y + ny}, c, {0, 0}}, {{p.x - nx, p.y - ny}, c, {0, 0}},
                             {{q.x - nx, q.y - ny}, c, {0, 0}}, {{q.x + nx, q.y + ny}, c, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(cv.renderer, nullptr, v, 4, idx, 6);
}

void Disc(const Canvas& cv, glm::vec2 centre, float radiusPx, SDL_Color c) {
    const SDL_FPoint m = cv.ToScreen(centre);
    std::vector<SDL_Vertex> v{{m, c, {0, 0}}};
    std::vector<int> idx;
    for (int i = 0; i <= 20; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 20.0f;
        v.push_back({{m.x + radiusPx * std::cos(a), m.y + radiusPx * std::sin(a)}, c, {0, 0}});
        if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(cv.renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

SDL_Color LandColour(const MapData& map, const MapLand& land) {
    // Neutral colour, shaded per land so that neighbours stand apart.
    const MapColor n = map.neutralColor;
    const float f = 0.82f + 0.18f * static_cast<float>((land.id * 7) % 5) / 4.0f;
    return {static_cast<Uint8>(n.r * 255 * f), static_cast<Uint8>(n.g * 255 * f), static_cast<Uint8>(n.b * 255 * f), 255};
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
    CLI11_PARSE(app, argc, argv);

    std::string error;
    const auto map = LoadMapFile(input, &error);
    if (!map) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    MapBounds area = map->bounds;
    area.min -= glm::vec2(1.0f);
    area.max += glm::vec2(1.0f);
    const int w = static_cast<int>((area.max.x - area.min.x) * scale);
    const int h = static_cast<int>((area.max.y - area.min.y) * scale);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!surface || !renderer) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    const Canvas cv{renderer, area, scale, h};
    SDL_SetRenderDrawColor(renderer, 38, 86, 140, 255);
    SDL_RenderClear(renderer);
    // The playing area between the seams.
    FillPolygon(cv, {{0, 0}, {map->worldWidth, 0}, {map->worldWidth, map->worldHeight}, {0, map->worldHeight}},
                {46, 100, 158, 255});

    for (const MapView& view : map->views) {
        const MapLand& land = map->lands[view.land];
        const SDL_Color fill = Tint(LandColour(*map, land), view.isCopy ? 0.7f : 1.0f);
        FillPolygon(cv, map->ViewPolygon(view.id), fill);
    }
    for (const MapView& view : map->views) {
        const auto poly = map->ViewPolygon(view.id);
        for (std::size_t i = 0; i < poly.size(); ++i)
            Line(cv, poly[i], poly[(i + 1) % poly.size()], {60, 50, 40, 255}, 1.5f);
    }
    for (const MapView& view : map->views)
        for (int link : view.links) {
            if (link < view.id) continue;
            const glm::vec2 a = map->ViewBadge(view.id), b = map->ViewBadge(link);
            const bool sea = map->SharedBorder(view.id, link).empty();
            const SDL_Color c = sea ? SDL_Color{255, 255, 255, 255} : SDL_Color{150, 40, 40, 255};
            if (!sea) {
                Line(cv, a, b, c, 1.0f);
                continue;
            }
            for (int k = 0; k < 12; k += 2)
                Line(cv, a + (b - a) * (k / 12.0f), a + (b - a) * ((k + 1) / 12.0f), c, 2.0f);
        }
    for (const MapView& view : map->views) {
        const MapLand& land = map->lands[view.land];
        const glm::vec2 badge = map->ViewBadge(view.id);
        if (land.isCapitalCandidate) Disc(cv, badge, scale * 0.55f, {240, 190, 30, 255});
        if (land.tutorialRole != TutorialRole::None) Disc(cv, badge, scale * 0.42f, {255, 255, 255, 255});
        Disc(cv, badge, scale * 0.3f, {30, 30, 30, 255});
        for (glm::vec2 m : land.marchPoints) Disc(cv, badge + m, 2.0f, {255, 120, 0, 255});
    }
    // Seam lines.
    for (float x : {0.0f, map->worldWidth})
        Line(cv, {x, area.min.y}, {x, area.max.y}, {255, 255, 0, 255}, 1.0f);
    SDL_RenderPresent(renderer);
    if (IMG_SavePNG(surface, output.c_str()) != 0) {
        std::fprintf(stderr, "cannot save %s: %s\n", output.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", output.c_str(), w, h);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return 0;
}

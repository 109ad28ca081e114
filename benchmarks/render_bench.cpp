// Frame cost of the drawing layer against plain geometry calls: a map-like scene (40 lands of 30
// points, their outlines, 40 number badges, 60 sprites) at 1280x720 on the software renderer.
// "EngineFrame" builds the draw list, projects, sorts and batches it and draws; "PlainGeometry"
// only sends the finished triangles of the same frame, batch by batch.
#include "BenchSupport.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Shapes.h"
#include "engine/render/Text.h"
#include "engine/render/TextureCache.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The outline holds the same 30 points the mesh is made from, lifted to z = 0, so the border
// follows the edge of the fill exactly.
struct Land {
    eng::PolygonMesh mesh;
    std::vector<glm::vec3> outline;
    glm::vec2 centre;
    glm::vec4 color;
    eng::TextBlock badge;
};

// The texture cache and the fonts are built on the target's renderer, so the target must stay
// declared before them: it is then constructed first and destroyed last.
struct Scene {
    eng::OffscreenTarget target{kWidth, kHeight};
    eng::TextureCache textures{target.Renderer()};
    eng::FontLibrary fonts{target.Renderer()};
    eng::Camera camera;
    std::vector<Land> lands;
    std::vector<glm::vec2> spritePlaces;
    const eng::Texture* spriteTexture = nullptr;
    eng::DrawList list;

    Scene() {
        camera.position = {0.0f, -3.0f, -14.0f};
        camera.pitchDegrees = -15.0f;
        camera.fieldOfViewDegrees = 45.0f;
        camera.viewportSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        MakeLands();
        MakeSprites();
    }

    // 8 x 5 wobbly, concave lands of 30 points each.
    void MakeLands() {
        lands.resize(40);
        for (int i = 0; i < 40; ++i) {
            Land& land = lands[static_cast<std::size_t>(i)];
            // Column i % 8 and row i / 8 make a grid centred on the origin: land 13 is in column
            // 5, row 1, at (3.3, -2.0).
            land.centre = {static_cast<float>(i % 8) * 2.2f - 7.7f, static_cast<float>(i / 8) * 2.0f - 4.0f};
            std::vector<glm::vec2> outline;
            for (int k = 0; k < 30; ++k) {
                const float angle = 6.2831853f * static_cast<float>(k) / 30.0f;
                // The radius swings between 0.83 and 1.07 in five waves around the land; adding i
                // shifts the waves, so the lands differ in shape.
                const float radius = 0.95f + 0.12f * std::sin(angle * 5.0f + static_cast<float>(i));
                outline.push_back(land.centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
                land.outline.push_back({outline.back(), 0.0f});
            }
            land.mesh = eng::PolygonMesh::FromOutline(outline);
            land.color = glm::vec4(0.3f + 0.1f * static_cast<float>(i % 5), 0.5f, 0.9f - 0.1f * static_cast<float>(i % 4), 1.0f);
            // Numbers run from 3 to 19 and start again: land 16 shows 19, land 17 shows 3.
            land.badge.SetText(std::to_string(3 + i % 17));
            land.badge.SetOptions({.fontSize = 28});
        }
    }

    void MakeSprites() {
        std::vector<std::uint32_t> pixels(64 * 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // A disc of radius 30 in the middle of the texture; the pixels around it are fully
                // transparent.
                const bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
                pixels[static_cast<std::size_t>(y * 64 + x)] = inside ? 0xE0C080FF : 0x00000000;
            }
        }
        spriteTexture = textures.FromPixels("figure", 64, 64, pixels.data());
        for (int i = 0; i < 60; ++i) {
            // The remainders scatter the sprites over x from -8 to 8 and y from -4.5 to 4.5
            // without random numbers, so every run draws the same scene. Sprite 12 lands at about
            // (-7.56, -2.58).
            spritePlaces.push_back({std::fmod(static_cast<float>(i) * 1.37f, 16.0f) - 8.0f,
                                    std::fmod(static_cast<float>(i) * 0.91f, 9.0f) - 4.5f});
        }
    }

    // The list is kept between frames, so it must be cleared first or the frames would pile up.
    // World(0) to World(3) put fills, outlines, sprites and badges in separate layers.
    void BuildFrame() {
        list.Clear();
        // One entry per side: a closed outline of 30 points has 30 sides, the last joining the end
        // to the start.
        const std::vector<eng::PolylineSegment> sides(30, {true, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f)});
        for (Land& land : lands) {
            eng::AddFilledPolygon(list, eng::DrawOrder::World(0), land.mesh, glm::mat4(1.0f), land.color);
            eng::AddPolyline(list, eng::DrawOrder::World(1), land.outline, sides, {.width = 0.06f, .closed = true});
        }
        for (const glm::vec2& place : spritePlaces) {
            eng::AddSprite(list, eng::DrawOrder::World(2), {.texture = spriteTexture}, place - glm::vec2(0.25f),
                           place + glm::vec2(0.25f));
        }
        const glm::mat4 textScale = glm::scale(glm::mat4(1.0f), glm::vec3(0.012f));
        for (Land& land : lands) {
            // The scale applies first, then the move: a font size of 28 becomes about 0.34 world
            // units. The z of -0.1 brings the badge slightly nearer the camera, which sits at z =
            // -14.
            const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(land.centre, -0.1f)) * textScale;
            eng::AddText(list, eng::DrawOrder::World(3), land.badge.Layout(fonts).quads, place);
        }
    }
};

// Built on the first call, before that benchmark's timed loop, and then shared by both benchmarks.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void EngineFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.target.Clear(glm::vec4(0.1f, 0.2f, 0.4f, 1.0f));
        scene.BuildFrame();
        scene.target.Draw(scene.list, scene.camera);
        // Flushing inside the loop counts the drawing itself in each iteration, as the plain
        // geometry loop does too.
        scene.target.Flush();
    }
    bench::CountGeometry(state, scene.target.Submitter().Batches().size(), scene.target.Submitter().Indices().size());
}

void PlainGeometry(benchmark::State& state) {
    Scene& scene = TheScene();
    // One untimed frame fills the submitter with the triangles to send again, so this benchmark
    // also works when run alone. The background matches EngineFrame's, so both clear alike.
    scene.BuildFrame();
    scene.target.Draw(scene.list, scene.camera);
    bench::TimePlainGeometry(state, scene.target, scene.target.Submitter(), glm::vec4(0.1f, 0.2f, 0.4f, 1.0f));
}

// The reporter finds both times by these function names; if either is renamed or filtered out, no
// ratio is printed.
BENCHMARK(EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainGeometry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The 1.3 is only printed beside the ratio; exceeding it doesn't change the exit code.
    bench::RatioReporter reporter("EngineFrame", "engine frame", bench::RatioReporter::Clock::Real, 1.3);
    return bench::RunWithRatio(argc, argv, reporter);
}

/*
 * Builds a frame in two steps: it collects everything visible into one draw list, then submits
 * that list to SDL with the camera it was collected for. World renderers and figures are collected
 * only when there is a main camera; the UI is collected either way. While it lives, a drawer with
 * a usable font also supplies the metrics that labels are measured with.
 */
#include "engine/scene/SceneDrawer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene_draw/SceneDraw.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace eng {

namespace {

// Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. Clamping first keeps the
// cast within 0..255.
Uint8 Byte(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), textures_(renderer), fonts_(renderer, std::move(fontPath)), pictures_(textures_) {
    if (fonts_.Available()) SceneDraw::UseFontsForMeasuring(&fonts_);
}

SceneDrawer::~SceneDrawer() {
    // The measurer holds a pointer to fonts_, so it must be dropped before that member is
    // destroyed.
    if (fonts_.Available()) SceneDraw::UseFontsForMeasuring(nullptr);
}

void SceneDrawer::BuildFrame() {
    Engine& engine = Engine::Get();
    const SceneCamera* main = SceneCamera::main();
    camera_ = main ? main->ToCamera() : Camera{};
    // Also gives the default camera a viewport, which the UI needs when there is no main camera.
    camera_.viewportSize = {static_cast<float>(engine.screenWidth), static_cast<float>(engine.screenHeight)};
    list_.Clear();
    // Game time is in microseconds: 2500000 becomes 2.5 seconds.
    const double seconds = static_cast<double>(engine.clock().gameTime()) / 1e6;
    DrawContext context{list_, textures_, fonts_, pictures_, camera_, seconds, camera_.viewportSize};
    if (main) {
        // A copy, in case drawing enables or disables a renderer.
        const auto enabled = Renderer::Enabled();
        drawing_.assign(enabled.begin(), enabled.end());
        for (Renderer* renderer : drawing_) renderer->Draw(context);
    }
    if (main) SceneDraw::CollectWorldFigures(context);
    SceneDraw::CollectUi(context);
}

void SceneDrawer::DrawFrame(SDL_Renderer* renderer) {
    if (!renderer) return;
    // The textures and fonts were made with renderer_, and SDL textures cannot be drawn on another
    // renderer.
    if (renderer != renderer_) {
        if (!warnedOtherRenderer_) LogError("SceneDrawer asked to draw on a renderer it was not made for; frames skipped");
        warnedOtherRenderer_ = true;
        return;
    }
    const SceneCamera* main = SceneCamera::main();
    Clear(renderer, main ? main->backgroundColor : kNoCameraBackground);
    BuildFrame();
    submitter_.Submit(renderer, list_, camera_);
}

void SceneDrawer::Clear(SDL_Renderer* renderer, const Color& color) {
    SDL_SetRenderDrawColor(renderer, Byte(color.r), Byte(color.g), Byte(color.b), 255);
    SDL_RenderClear(renderer);
}

}  // namespace eng

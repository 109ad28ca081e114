#include "engine/scene/SceneDrawer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SceneCamera.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace eng {

namespace {

struct UiPassEntry {
    const void* owner;
    SceneDrawer::UiPass pass;
    int order;
};

std::vector<UiPassEntry>& UiPasses() {
    static std::vector<UiPassEntry> passes;
    return passes;
}

Uint8 Byte(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), textures_(renderer), fonts_(renderer, std::move(fontPath)), pictures_(textures_) {}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::AddUiPass(const void* owner, UiPass pass, int order) {
    auto& passes = UiPasses();
    // Keep the list sorted by order; a new pass goes after those of the same order.
    auto at = std::upper_bound(passes.begin(), passes.end(), order,
                               [](int o, const UiPassEntry& e) { return o < e.order; });
    passes.insert(at, UiPassEntry{owner, std::move(pass), order});
}

void SceneDrawer::RemoveUiPass(const void* owner) {
    auto& passes = UiPasses();
    passes.erase(std::remove_if(passes.begin(), passes.end(), [owner](const UiPassEntry& e) { return e.owner == owner; }),
                 passes.end());
}

int SceneDrawer::UiPassCount() { return static_cast<int>(UiPasses().size()); }

void SceneDrawer::BuildFrame() {
    Engine& engine = Engine::Get();
    const SceneCamera* main = SceneCamera::main();
    camera_ = main ? main->ToCamera() : Camera{};
    camera_.viewportSize = {static_cast<float>(engine.screenWidth), static_cast<float>(engine.screenHeight)};
    list_.Clear();
    const double seconds = static_cast<double>(engine.clock().gameTime()) / 1e6;
    DrawContext context{list_, textures_, fonts_, pictures_, camera_, seconds, camera_.viewportSize};
    if (main) {
        // A copy, in case drawing enables or disables a renderer.
        const auto enabled = Renderer::Enabled();
        drawing_.assign(enabled.begin(), enabled.end());
        for (Renderer* renderer : drawing_) renderer->Draw(context);
    }
    // Copies: a pass may add or remove passes.
    const std::vector<UiPassEntry> passes = UiPasses();
    for (const UiPassEntry& entry : passes) entry.pass(context);
}

void SceneDrawer::DrawFrame(SDL_Renderer* renderer) {
    if (!renderer) return;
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

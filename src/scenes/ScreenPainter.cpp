/*
 * Turns the current scene into pictures, either in the window through the engine's draw hook or
 * offscreen into a PNG. Both paths refill a member draw list from SceneDraw and draw it with a
 * camera sized to their target. Both also lend their own font library to SceneDraw for measuring
 * text, and withdraw that pointer when they end.
 */
#include "scenes/ScreenPainter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/scene_draw/SceneDraw.h"
#include "engine/sdl/WindowBackend.h"

namespace scenes {

ScreenPainter::ScreenPainter(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer), fonts_(renderer) {}

void ScreenPainter::InstallForWindow() {
    // The cast gives null for any other backend, so a run without a window leaves the hook and the
    // fonts unset.
    auto* window = dynamic_cast<eng::WindowBackend*>(eng::Engine::Get().backend());
    if (!window || !window->nativeRenderer()) return;
    eng::GameObject* go = eng::GameObject::Create("ScreenPainter");
    eng::DontDestroyOnLoad(go);
    auto* painter = go->AddComponent<ScreenPainter>(static_cast<SDL_Renderer*>(window->nativeRenderer()));
    eng::SceneDraw::UseFontsForMeasuring(&painter->fonts_);
    eng::Ref<ScreenPainter> ref(painter);
    // The hook holds a Ref and tests it at each call, so a painter that is gone is skipped.
    eng::Engine::Get().drawHook = [ref] {
        if (ref) ref->Paint();
    };
}

void ScreenPainter::Paint() {
    eng::DrawResources resources{&textures_, &fonts_, eng::Time::time()};
    list_.Clear();
    eng::SceneDraw::Collect(list_, resources);
    eng::Camera camera;
    camera.viewportSize = {static_cast<float>(eng::Engine::Get().screenWidth),
                           static_cast<float>(eng::Engine::Get().screenHeight)};
    submitter_.Submit(renderer_, list_, camera);
}

void ScreenPainter::OnDestroy() {
    // The hook and the font pointer both lead into this object, so both are cleared before its
    // members go.
    eng::Engine::Get().drawHook = nullptr;
    eng::SceneDraw::UseFontsForMeasuring(nullptr);
}

ScreenCapture::ScreenCapture(int width, int height)
    : target_(width, height), textures_(target_.Renderer()), fonts_(target_.Renderer()) {
    eng::SceneDraw::UseFontsForMeasuring(&fonts_);
}

ScreenCapture::~ScreenCapture() { eng::SceneDraw::UseFontsForMeasuring(nullptr); }

bool ScreenCapture::Save(const std::string& path) {
    if (!target_.Valid()) return false;
    eng::DrawResources resources{&textures_, &fonts_, eng::Time::time()};
    list_.Clear();
    eng::SceneDraw::Collect(list_, resources);
    target_.Clear({0, 0, 0, 1});
    eng::Camera camera;
    camera.viewportSize = {static_cast<float>(target_.Width()), static_cast<float>(target_.Height())};
    target_.Draw(list_, camera);
    target_.Flush();
    return target_.SavePng(path);
}

}  // namespace scenes

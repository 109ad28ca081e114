#pragma once
// Draws the game's scenes: in the window every frame (the painter lives on a persistent
// object and frees its pictures and fonts before the window's renderer goes), and headless
// into a PNG on request (screens for tests and for looking at every language).
#include "engine/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListSubmitter.h"
#include "engine/render/Font.h"
#include "engine/render/Offscreen.h"
#include "engine/render/TextureCache.h"

#include <memory>
#include <string>

struct SDL_Renderer;

namespace scenes {

// The window's drawing: installed once on start-up, on an object that survives scene loads.
class ScreenPainter final : public eng::Component {
public:
    explicit ScreenPainter(SDL_Renderer* renderer);
    void OnDestroy() override;

    // Creates the painter for the window's renderer (nothing without a window).
    static void InstallForWindow();

private:
    void Paint();
    SDL_Renderer* renderer_;
    eng::TextureCache textures_;
    eng::FontLibrary fonts_;
    eng::DrawList list_;
    eng::DrawListSubmitter submitter_;
};

// A headless picture of the current screen with the real fonts; labels measure with the same
// fonts while it lives.
class ScreenCapture {
public:
    ScreenCapture(int width, int height);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    bool Valid() const { return target_.Valid() && fonts_.Available(); }
    // Draws the scene as it stands and writes it to a PNG file.
    bool Save(const std::string& path);
    eng::OffscreenTarget& target() { return target_; }

private:
    eng::OffscreenTarget target_;   // first: the textures and fonts go before its renderer
    eng::TextureCache textures_;
    eng::FontLibrary fonts_;
    eng::DrawList list_;
};

}  // namespace scenes

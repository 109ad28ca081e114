#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/DrawListSubmitter.h"
#include "engine/render/Font.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/PictureLibrary.h"

#include <string>
#include <vector>

struct SDL_Renderer;

namespace eng {

class Renderer;

// Draws whole frames of the scene on one SDL renderer (a window's or an offscreen one): clears to
// the main camera's background, lets every enabled world renderer and world figure add its
// triangles, then the UI canvases their screen-space ones, and submits the list once (painter's order and batching are the
// draw list's). Owns the pictures and fonts made for that renderer.
class SceneDrawer {
public:
    explicit SceneDrawer(SDL_Renderer* renderer, std::string fontPath = "");
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws the frame on the renderer this drawer was made for.
    void DrawFrame(SDL_Renderer* renderer);
    // Gathers the frame's draw list without drawing it.
    void BuildFrame();

    TextureCache& textures() { return textures_; }
    FontLibrary& fonts() { return fonts_; }
    PictureLibrary& pictures() { return pictures_; }
    const DrawList& drawList() const { return list_; }
    const DrawListSubmitter& submitter() const { return submitter_; }
    const Camera& camera() const { return camera_; }

    static constexpr Color kNoCameraBackground = {18 / 255.0f, 38 / 255.0f, 64 / 255.0f, 1.0f};

private:
    void Clear(SDL_Renderer* renderer, const Color& color);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    FontLibrary fonts_;
    PictureLibrary pictures_;
    DrawList list_;
    DrawListSubmitter submitter_;
    Camera camera_;
    std::vector<Renderer*> drawing_;
    bool warnedOtherRenderer_ = false;
};

}  // namespace eng

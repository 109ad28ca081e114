#pragma once
// Gathers what the scene shows into a draw list once per frame: scene components
// that draw themselves (Drawable), skeletal figures, and the UI canvases on top
// (screen space, canvas by canvas in sorting order, graphics in hierarchy order).
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

#include <functional>

namespace eng {

class FontLibrary;
class TextureCache;
class OffscreenTarget;

struct DrawResources {
    TextureCache* textures = nullptr;   // none: pictures draw as plain rects in their tint
    FontLibrary* fonts = nullptr;       // none: labels draw nothing
    double time = 0;                    // seconds, for scrolling patterns
};

// Mixed into a scene component that adds its own triangles (sprites, meshes, outlines).
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void CollectDraw(DrawList& list, const DrawResources& resources) = 0;
};

struct SceneDraw {
    // Everything: drawables and figures of active objects, then the UI.
    static void Collect(DrawList& list, const DrawResources& resources);
    static void CollectUi(DrawList& list, const DrawResources& resources);
    // Makes labels measure with the fonts' real metrics (the fonts must outlive the labels' use).
    static void UseFontsForMeasuring(FontLibrary* fonts);
    // Draws every frame into an offscreen target (headless runs): clear, collect, draw.
    static void InstallOffscreen(OffscreenTarget* target, const Camera* camera, DrawResources resources,
                                 glm::vec4 background = {0, 0, 0, 1});
};

}  // namespace eng

#pragma once
// The parts of a frame that the UI layer and the skeletal figures add: the UI canvases
// on top of the world (screen space, canvas by canvas in sorting order, graphics in
// hierarchy order, figures under a canvas over its graphics) and the figures that stand
// in the world. The scene drawer calls these after the world's renderers.
#include "engine/scene/DrawContext.h"

namespace eng {

class FontLibrary;

struct SceneDraw {
    static void CollectUi(DrawContext& context);
    static void CollectWorldFigures(DrawContext& context);
    // Makes labels measure with the fonts' real metrics (the fonts must outlive the labels' use);
    // nullptr goes back to the estimate.
    static void UseFontsForMeasuring(FontLibrary* fonts);
};

}  // namespace eng

#pragma once
#include "engine/render/Offscreen.h"
#include "engine/scene/SceneDrawer.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {

// The drawn frame of a headless run: the scene drawer on an offscreen software renderer the size
// of the engine's screen, drawn only when a capture is asked for.
class FrameCapture {
public:
    FrameCapture(int width, int height);

    bool Valid() const { return target_.Valid(); }
    int Width() const { return target_.Width(); }
    int Height() const { return target_.Height(); }

    // Draws the scene as it stands now; false when there is no offscreen frame.
    bool Draw();
    bool SavePng(const std::string& path) { return target_.SavePng(path); }
    // RGB of a pixel of the last drawing (x right, y up from the bottom-left corner).
    glm::u8vec3 ReadPixel(int x, int y) { return target_.ReadPixel(x, y); }

    SceneDrawer& drawer() { return drawer_; }
    // The offscreen frame the drawer draws on (benchmarks replay its batches on it).
    OffscreenTarget& target() { return target_; }

private:
    OffscreenTarget target_;  // declared first: the drawer's textures go before its renderer
    SceneDrawer drawer_;
};

}  // namespace eng

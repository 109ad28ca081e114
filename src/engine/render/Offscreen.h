#pragma once
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListSubmitter.h"

#include <glm/glm.hpp>

#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// A frame drawn without a display: SDL's software renderer into an RGB888 surface. Pixel
// coordinates follow the engine's convention (y up from the bottom-left corner).
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Valid() const { return renderer_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Renderer* Renderer() const { return renderer_; }  // for textures and fonts of this target

    void Clear(const glm::vec4& color);
    void Draw(const DrawList& list, const Camera& camera);
    // Waits for every queued drawing command to reach the surface.
    void Flush();

    // RGB of one pixel, each channel 0..255; black outside the surface.
    glm::u8vec3 ReadPixel(int x, int y);
    bool SavePng(const std::string& path);

    const DrawListSubmitter& Submitter() const { return submitter_; }

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    DrawListSubmitter submitter_;
};

}  // namespace eng

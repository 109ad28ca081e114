/*
 * Draws frames into an SDL surface in memory through a software renderer, then hands the result
 * out as single pixels or as a PNG file. Reading and saving flush the renderer first, since SDL
 * may hold drawing commands back and the surface would lag behind. Without a renderer the drawing
 * calls do nothing.
 */
#include "engine/render/Offscreen.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace eng {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) LogError(std::string("Offscreen frame could not be created: ") + SDL_GetError());
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Clear(const glm::vec4& color) {
    if (!renderer_) return;
    // Adding 0.5 rounds to the nearest step: 0.5 gives 128, where plain truncation gives 127.
    auto byte = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(renderer_, byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    SDL_RenderClear(renderer_);
}

void OffscreenTarget::Draw(const DrawList& list, const Camera& camera) {
    if (!renderer_) return;
    submitter_.Submit(renderer_, list, camera);
}

void OffscreenTarget::Flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

glm::u8vec3 OffscreenTarget::ReadPixel(int x, int y) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec3(0);
    Flush();
    // Surface rows run top-down: with height 100, y = 0 is row 99.
    const int row = height_ - 1 - y;
    const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
    // Rows are pitch bytes apart, which may exceed width * 4.
    const Uint32 value = *reinterpret_cast<const Uint32*>(pixels + row * surface_->pitch + x * 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface_->format, &r, &g, &b);
    return glm::u8vec3(r, g, b);
}

bool OffscreenTarget::SavePng(const std::string& path) {
    if (!surface_) return false;
    Flush();
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        LogError("Frame could not be saved as " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace eng

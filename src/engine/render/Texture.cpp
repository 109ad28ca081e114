/*
 * Owns an SDL texture handle and resolves its greyscale variant on first request.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

namespace eng {

Texture::Texture(SDL_Texture* handle, int width, int height) : handle_(handle), width_(width), height_(height) {}

const Texture* Texture::Greyscale() const {
    if (!greyscale_ && greyscaleMaker_) {
        // The maker is cleared before it runs, so even a null result is not retried.
        const auto maker = std::move(greyscaleMaker_);
        greyscaleMaker_ = nullptr;
        greyscale_ = maker();
    }
    return greyscale_;
}

Texture::~Texture() {
    if (handle_) SDL_DestroyTexture(handle_);
}

}  // namespace eng

#include "engine/render/Texture.h"

#include <SDL.h>

namespace eng {

Texture::Texture(SDL_Texture* handle, int width, int height) : handle_(handle), width_(width), height_(height) {}

Texture::~Texture() {
    if (handle_) SDL_DestroyTexture(handle_);
}

}  // namespace eng

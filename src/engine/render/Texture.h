#pragma once
#include <string>

struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

// A picture uploaded to one renderer. Owned by whoever made it (the texture cache, a glyph
// atlas); draw items only point at it. `greyscale` is the same picture without colour, when its
// owner made one.
class Texture {
public:
    Texture(SDL_Texture* handle, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Handle() const { return handle_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    const Texture* greyscale = nullptr;

private:
    SDL_Texture* handle_;
    int width_;
    int height_;
};

}  // namespace eng

#pragma once
#include <functional>
#include <string>

struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

// A picture uploaded to one renderer. Owned by whoever made it (the texture cache, a glyph
// atlas); draw items only point at it. Its greyscale variant, when its owner offers one, is
// made the first time it is asked for (most pictures are never shown without colour).
class Texture {
public:
    Texture(SDL_Texture* handle, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Handle() const { return handle_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The same picture without colour; none when its owner offers no variant.
    const Texture* Greyscale() const;
    void SetGreyscale(const Texture* grey) { greyscale_ = grey; }
    // Makes the variant on first use (called at most once).
    void SetGreyscaleMaker(std::function<const Texture*()> maker) { greyscaleMaker_ = std::move(maker); }

private:
    mutable const Texture* greyscale_ = nullptr;
    mutable std::function<const Texture*()> greyscaleMaker_;
    SDL_Texture* handle_;
    int width_;
    int height_;
};

}  // namespace eng

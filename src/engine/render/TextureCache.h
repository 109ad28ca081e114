#pragma once
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// Pictures loaded from files (SDL2_image) for one renderer, each kept once per path together
// with its greyscale variant (made on the CPU when the picture is loaded). A picture that cannot
// be read gets one log line and a magenta-and-black checker in its place, so the gap shows.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Never null while the renderer works; a missing file gives the placeholder.
    const Texture* Get(const std::string& path);
    const Texture* Greyscale(const std::string& path);
    const Texture* Placeholder();
    bool IsPlaceholder(const Texture* texture) const;

    // A texture made from RGBA pixels (row by row, top row first), kept under the given name.
    const Texture* FromPixels(const std::string& name, int width, int height, const std::uint32_t* rgbaPixels);

private:
    struct Entry {
        std::unique_ptr<Texture> colour;
        std::unique_ptr<Texture> grey;
    };
    const Texture* Store(const std::string& key, SDL_Surface* rgbaSurface);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry> entries_;
    const Texture* placeholder_ = nullptr;
};

}  // namespace eng

#pragma once
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// Pictures loaded from files (SDL2_image) for one renderer, each kept once per path, in the
// renderer only (the decoded pixels are freed after the upload). The greyscale variant of a
// file is made from the file again the first time it is asked for; that of a picture made from
// pixels, at once. A picture that cannot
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

    // Textures uploaded so far, greyscale variants included.
    std::size_t UploadedCount() const;

private:
    struct Entry {
        std::unique_ptr<Texture> colour;
        std::unique_ptr<Texture> grey;
    };
    // Uploads the picture under `key`; its greyscale variant at once, or else from `key`'s file
    // on first use.
    const Texture* Store(const std::string& key, SDL_Surface* rgbaSurface, bool greyscaleNow);
    const Texture* MakeGreyscaleFromFile(const std::string& path);
    // The file decoded to RGBA32 (caller frees), or none with one log line.
    static SDL_Surface* LoadRgba(const std::string& path);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry> entries_;
    const Texture* placeholder_ = nullptr;
};

}  // namespace eng

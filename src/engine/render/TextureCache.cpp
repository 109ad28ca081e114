/*
 * Loads pictures by path or from raw pixels, uploads them to one renderer and keeps the textures
 * for later requests. An entry without a colour texture records a failed load or upload, and Get
 * answers it with a shared checkerboard. File pictures get their grey variant on demand, through a
 * maker that calls back into the cache, while pictures from pixels get it at once. Callers receive
 * plain pointers to textures that the cache owns.
 */
#include "engine/render/TextureCache.h"

#include "engine/Log.h"
#include "engine/render/PictureFile.h"

#include <SDL.h>

namespace eng {

namespace {

constexpr const char* kPlaceholderKey = "<missing picture>";

// Replaces every pixel of an RGBA32 surface by its luminance (alpha kept).
void MakeGreyscale(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            std::uint8_t* p = row + x * 4;  // RGBA32: bytes r, g, b, a in memory
            // The weights add up to 256, so the shift divides by their sum, and 128 rounds to
            // nearest. White stays 255; pure red becomes (255 * 77 + 128) >> 8 = 77.
            const int luminance = (p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(luminance);
        }
    }
    SDL_UnlockSurface(surface);
}

SDL_Surface* MakeCheckerSurface() {
    constexpr int size = 16;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            // Squares of four pixels: x 0 to 3 in the top row is magenta, x 4 to 7 black.
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            row[x] = magenta ? SDL_MapRGBA(surface->format, 255, 0, 255, 255) : SDL_MapRGBA(surface->format, 0, 0, 0, 255);
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

// Leaves the surface with the caller, who still has to free it. Null means that SDL made no
// texture.
std::unique_ptr<Texture> Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer, surface);
    if (!handle) return nullptr;
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    return std::make_unique<Texture>(handle, surface->w, surface->h);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// The cache should go before its renderer, because SDL_DestroyRenderer also frees the textures
// that belong to it.
TextureCache::~TextureCache() = default;

SDL_Surface* TextureCache::LoadRgba(const std::string& path) {
    std::string problem;
    SDL_Surface* rgba = LoadPictureSurface(path, problem);
    if (!rgba) LogError("Picture not loaded, showing a placeholder: " + LogSafe(path) + " (" + problem + ")");
    return rgba;
}

const Texture* TextureCache::Get(const std::string& path) {
    if (auto found = entries_.find(path); found != entries_.end()) {
        return found->second.colour ? found->second.colour.get() : Placeholder();
    }
    SDL_Surface* rgba = LoadRgba(path);
    if (!rgba) {
        // Remember the miss so the log line is written once per path.
        entries_[path];
        return Placeholder();
    }
    const Texture* texture = Store(path, rgba, false);
    SDL_FreeSurface(rgba);
    return texture ? texture : Placeholder();
}

// A path that failed to load gives the placeholder's own grey variant, as Get has already replaced
// it.
const Texture* TextureCache::Greyscale(const std::string& path) {
    const Texture* texture = Get(path);
    return texture ? texture->Greyscale() : nullptr;
}

const Texture* TextureCache::FromPixels(const std::string& name, int width, int height,
                                        const std::uint32_t* rgbaPixels) {
    // The view borrows the caller's pixels, each a 32-bit value with red in the highest byte. The
    // conversion below copies them into r, g, b, a byte order, so turning that copy grey later
    // leaves the caller's data untouched.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(rgbaPixels), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!view) return Placeholder();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(view);
    if (!rgba) return Placeholder();
    // Replaces a picture of the same name; pointers handed out for the old one end here.
    entries_.erase(name);
    const Texture* texture = Store(name, rgba, true);
    SDL_FreeSurface(rgba);
    return texture ? texture : Placeholder();
}

// Uploads the surface under the key and returns the colour texture, or null after leaving an empty
// entry. With greyscaleNow the surface itself is turned grey, so the colour upload has to come
// first.
const Texture* TextureCache::Store(const std::string& key, SDL_Surface* rgbaSurface, bool greyscaleNow) {
    Entry entry;
    entry.colour = Upload(renderer_, rgbaSurface);
    if (!entry.colour) {
        LogError("Picture could not be uploaded: " + key + " (" + SDL_GetError() + ")");
        entries_[key];
        return nullptr;
    }
    Texture* colour = entry.colour.get();
    if (greyscaleNow) {
        MakeGreyscale(rgbaSurface);
        entry.grey = Upload(renderer_, rgbaSurface);
        // If the grey upload fails, the colour texture serves as its own variant. A grey texture
        // points to itself, so asking it for greyscale again changes nothing.
        colour->SetGreyscale(entry.grey ? entry.grey.get() : colour);
        if (entry.grey) entry.grey->SetGreyscale(entry.grey.get());
    } else {
        // The maker holds the key rather than the entry and looks it up when it runs. It also
        // holds this, so the cache must still be at its address then.
        colour->SetGreyscaleMaker([this, key] { return MakeGreyscaleFromFile(key); });
    }
    // Moving the entry leaves the texture where it is, so the pointer taken above stays valid.
    entries_[key] = std::move(entry);
    return colour;
}

// Reads the file a second time, since the pixels were freed after the colour upload. The texture
// remembers the result, including the fallback to colour.
const Texture* TextureCache::MakeGreyscaleFromFile(const std::string& path) {
    auto found = entries_.find(path);
    if (found == entries_.end() || !found->second.colour) return nullptr;
    Entry& entry = found->second;
    SDL_Surface* rgba = LoadRgba(path);
    if (rgba) {
        MakeGreyscale(rgba);
        entry.grey = Upload(renderer_, rgba);
        SDL_FreeSurface(rgba);
    }
    if (!entry.grey) return entry.colour.get();   // the file went away: colour rather than nothing
    entry.grey->SetGreyscale(entry.grey.get());
    return entry.grey.get();
}

std::size_t TextureCache::UploadedCount() const {
    std::size_t count = 0;
    // Counts colour and grey textures separately, the placeholder's included.
    for (const auto& [key, entry] : entries_) count += (entry.colour ? 1 : 0) + (entry.grey ? 1 : 0);
    return count;
}

const Texture* TextureCache::Placeholder() {
    if (placeholder_) return placeholder_;
    SDL_Surface* checker = MakeCheckerSurface();
    if (!checker) return nullptr;
    // If the upload fails this stays null, so the next call tries again.
    placeholder_ = Store(kPlaceholderKey, checker, true);
    SDL_FreeSurface(checker);
    return placeholder_;
}

bool TextureCache::IsPlaceholder(const Texture* texture) const { return texture && texture == placeholder_; }

}  // namespace eng

/*
 * Moves pixels between packed 0xRRGGBBAA values and picture files, with SDL surfaces as the
 * go-between. The two directions mirror each other: saving converts the packed format to byte
 * order and encodes, reading decodes through LoadPictureSurface and converts back to packed
 * values. Each failure is logged here, and the surfaces are freed on every path.
 */
#include "engine/render/PngWriter.h"

#include "engine/Log.h"
#include "engine/render/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng {

bool SavePngRGBA(const std::string& path, int width, int height, const std::uint32_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        LogError("PNG not written, no pixels to save: " + path);
        return false;
    }
    // A view of the caller's pixels as packed 0xRRGGBBAA values, converted to the byte order
    // R, G, B, A that the PNG encoder keeps as it is.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA8888);
    SDL_Surface* bytes = view ? SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // The view only borrowed the caller's pixels; freeing it leaves them alone.
    if (view) SDL_FreeSurface(view);
    if (!bytes) {
        LogError("PNG not written, pixels could not be converted: " + path + " (" + SDL_GetError() + ")");
        return false;
    }
    const bool saved = IMG_SavePNG(bytes, path.c_str()) == 0;
    SDL_FreeSurface(bytes);
    if (!saved) LogError("PNG could not be written: " + path + " (" + IMG_GetError() + ")");
    return saved;
}

// LoadPictureSurface decides what is accepted: PNG or JPEG within its size limits.
std::optional<RgbaPicture> ReadPictureRGBA(const std::string& path) {
    std::string problem;
    SDL_Surface* loaded = LoadPictureSurface(path, problem);
    if (!loaded) {
        LogError("Picture not read: " + path + " (" + problem + ")");
        return std::nullopt;
    }
    // RGBA32 fixes the order of bytes, RGBA8888 the order within a 32-bit value; on a
    // little-endian machine these differ, so the loaded pixels cannot be copied as they are.
    SDL_Surface* packed = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!packed) {
        LogError("Picture could not be converted: " + path + " (" + SDL_GetError() + ")");
        return std::nullopt;
    }
    RgbaPicture picture;
    picture.width = packed->w;
    picture.height = packed->h;
    picture.pixels.resize(static_cast<std::size_t>(packed->w) * static_cast<std::size_t>(packed->h));
    SDL_LockSurface(packed);
    for (int y = 0; y < packed->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(packed->pixels) + static_cast<std::ptrdiff_t>(y) * packed->pitch;
        // Copied row by row: the surface may pad its rows, the vector has no padding.
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(packed->w), row,
                    static_cast<std::size_t>(packed->w) * 4);
    }
    SDL_UnlockSurface(packed);
    SDL_FreeSurface(packed);
    return picture;
}

}  // namespace eng

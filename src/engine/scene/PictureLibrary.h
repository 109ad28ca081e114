#pragma once
#include "engine/Records.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

class TextureCache;

// Pictures by name for one texture cache. A name stands for assets/pictures/<name>.png, unless a
// picture of that name was made in code (Define) or stands for a file outside the assets, such
// as a downloaded picture in the image cache (DefineFile). A missing picture shows the texture
// cache's placeholder, with one log line per name.
class PictureLibrary {
public:
    explicit PictureLibrary(TextureCache& textures) : textures_(textures) {}

    // Never null while the renderer works; none for an empty picture.
    const Texture* Get(const Picture& picture, bool greyscale = false);

    // A picture made in code (RGBA pixels, row by row, top row first, 0xRRGGBBAA), seen by every
    // library from now on; defining a name again replaces it.
    static void Define(const std::string& name, int width, int height, std::vector<std::uint32_t> rgbaPixels);
    // A picture read from a file outside the assets folder, seen by every library from now
    // on; defining a name again replaces it.
    static void DefineFile(const std::string& name, const std::string& path);
    static void ForgetDefined(const std::string& name);

    // The asset name of a picture ("pictures/<name>.png").
    static std::string AssetName(const std::string& pictureName);

private:
    struct Resolved {
        const Texture* texture = nullptr;
        int definition = 0;  // which definition it came from (0: the assets folder)
    };
    const Texture* Resolve(const std::string& name);

    TextureCache& textures_;
    std::map<std::string, Resolved> resolved_;
};

}  // namespace eng

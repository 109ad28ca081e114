#pragma once
#include "engine/Records.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/PictureLibrary.h"

#include <glm/glm.hpp>

namespace eng {

// What a renderer or a UI pass draws with during one frame: the frame's draw list, the pictures
// and fonts of the renderer in use, the camera of the world, the game time in seconds and the
// screen size in pixels (screen items use pixels, y up from the bottom-left corner).
struct DrawContext {
    DrawList& list;
    TextureCache& textures;
    FontLibrary& fonts;
    PictureLibrary& pictures;
    Camera& camera;
    double time = 0.0;
    glm::vec2 screenSize{0.0f};

    const Texture* PictureTexture(const Picture& picture, bool greyscale = false) {
        return pictures.Get(picture, greyscale);
    }
};

inline glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace eng

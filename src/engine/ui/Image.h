#pragma once
// A UI picture: a sprite stretched over the rect, tinted by the colour; greyscale on
// request. With no sprite it draws a plain rect in its colour.
#include "engine/ui/Graphic.h"

namespace eng {

class Image final : public Graphic {
public:
    Picture sprite;
    bool preserveAspect = false;
    bool greyscale = false;
    // 0..1 share drawn from the left (a horizontal fill); 1 draws all.
    float fillAmount = 1.0f;
};

}  // namespace eng

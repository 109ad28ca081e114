#pragma once
// Anything with a colour that tweens and animation tracks can drive: UI graphics,
// sprites, canvas groups (alpha only).
#include "engine/Records.h"

namespace eng {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
    virtual float GetAlpha() const { return GetColor().a; }
    virtual void SetAlpha(float alpha) { SetColor(GetColor().WithAlpha(alpha)); }
};

}  // namespace eng

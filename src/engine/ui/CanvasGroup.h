#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies down the hierarchy (until
// a group that ignores its parents); interactable and blocksRaycasts switch off
// input for everything below.
#include "engine/Component.h"
#include "engine/anim/ColorTarget.h"

namespace eng {

class CanvasGroup final : public Component, public ColorTarget {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    Color GetColor() const override { return Color(1, 1, 1, alpha); }
    void SetColor(const Color& c) override { alpha = c.a; }

    // Product of the enabled groups' alphas on the object and its parents.
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace eng

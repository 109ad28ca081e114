#pragma once
// Keeps the UI panel on its object inside the screen's safe area (free of notches, cut-outs
// and rounded corners): whenever the engine reports another safe rect, the panel's anchors
// are set to it as fractions of the screen. The screens put one on their root panels.
#include "engine/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace Vandrel {

class SafeAreaResizer : public eng::Component {
public:
    eng::RectTransform* Panel = nullptr;   // the rect of this object
    eng::Rect LastSafeArea{0, 0, 0, 0};    // screen pixels, y up

    void Awake() override;
    void Update() override;

    // Applies the screen's safe area when it differs from the last one applied.
    void Refresh();
    // Anchors the panel to the rectangle r (screen pixels).
    void ApplySafeArea(const eng::Rect& r);
};

}  // namespace Vandrel

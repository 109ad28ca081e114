#pragma once
// Base of the UI controls: an interactable switch that canvas groups above can
// override, and the graphic that shows the control.
#include "engine/Component.h"

namespace eng {

class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;

    // Own switch, the canvas groups above, and the object being active.
    bool IsInteractable() const;
};

}  // namespace eng

#pragma once
// Fits its rect to the part of the screen free of notches and rounded corners, by
// setting its anchors to the safe rect as fractions of the screen. The safe rect
// comes from the platform (the whole screen when it says nothing) and can be
// overridden, as tests do.
#include "engine/Component.h"
#include "engine/ui/Rect.h"

#include <functional>
#include <optional>

namespace eng {

class SafeArea final : public Component {
public:
    void Apply();

    // The safe rect in screen pixels (y up).
    static Rect ScreenSafeArea();
    static void SetOverride(std::optional<Rect> rect);
    // Where the platform layer reports the device's safe rect.
    static std::function<std::optional<Rect>()>& PlatformSource();
};

}  // namespace eng

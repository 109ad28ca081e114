/*
 * Polls the safe area each frame and moves the panel's anchors only when the rectangle has
 * changed; without a RectTransform the whole object is removed.
 */
#include "shell/SafeAreaResizer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/SafeArea.h"

#include <algorithm>

namespace Vandrel {

void SafeAreaResizer::Awake() {
    Panel = GetComponent<eng::RectTransform>();
    if (!Panel) {
        eng::LogError("SafeAreaResizer: no UI rect on " + gameObject()->name + "; the object is removed");
        eng::Destroy(gameObject());
        return;
    }
    Refresh();
}

void SafeAreaResizer::Update() {
    if (Panel) Refresh();
}

void SafeAreaResizer::Refresh() {
    const eng::Rect safe = eng::SafeArea::ScreenSafeArea();
    if (safe != LastSafeArea) ApplySafeArea(safe);
}

void SafeAreaResizer::ApplySafeArea(const eng::Rect& r) {
    LastSafeArea = r;
    const eng::Engine& engine = eng::Engine::Get();
    // At least 1, so a screen size of zero cannot cause a division by zero.
    const float width = static_cast<float>(std::max(1, engine.screenWidth));
    const float height = static_cast<float>(std::max(1, engine.screenHeight));
    // On a 1000 by 2000 screen, a safe rect at (0, 100) sized 1000 by 1800 gives the anchors (0,
    // 0.05) and (1, 0.95).
    Panel->SetAnchors({r.x / width, r.y / height}, {(r.x + r.width) / width, (r.y + r.height) / height});
}

}  // namespace Vandrel

/*
 * ScreenSafeArea picks the rect in pixels, and Apply turns it into anchors on the object's
 * RectTransform. An override wins over the platform's answer, and the full screen is the last
 * resort.
 */
#include "engine/ui/SafeArea.h"

#include "engine/Engine.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {
namespace {
std::optional<Rect>& Override() {
    static std::optional<Rect> rect;
    return rect;
}
}  // namespace

std::function<std::optional<Rect>()>& SafeArea::PlatformSource() {
    static std::function<std::optional<Rect>()> source;
    return source;
}

void SafeArea::SetOverride(std::optional<Rect> rect) {
    Override() = rect;
    LayoutInputs::Changed();
}

Rect SafeArea::ScreenSafeArea() {
    const auto& e = Engine::Get();
    const Rect screen{0, 0, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)};
    if (Override()) return *Override();
    if (auto& source = PlatformSource())
        if (auto r = source()) return *r;
    return screen;
}

void SafeArea::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const auto& e = Engine::Get();
    // At least 1 on each axis, so the divisions below stay defined while the screen size is still
    // zero.
    const glm::vec2 screen(std::max(1, e.screenWidth), std::max(1, e.screenHeight));
    const Rect safe = ScreenSafeArea();
    const glm::vec2 lo = glm::clamp(safe.min() / screen, glm::vec2(0.0f), glm::vec2(1.0f));
    // The lower bound is lo, so the anchors cannot cross. On a 1000 pixel wide screen, a safe rect
    // from 50 to 950 gives 0.05 and 0.95.
    const glm::vec2 hi = glm::clamp(safe.max() / screen, lo, glm::vec2(1.0f));
    if (lo != rt->anchorMin() || hi != rt->anchorMax()) rt->SetAnchors(lo, hi);
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

}  // namespace eng

/*
 * Answers what the canvas groups on an object and its parents allow: alpha is multiplied on the
 * way up, while the two input flags end the walk at the first enabled group that refuses.
 */
#include "engine/ui/CanvasGroup.h"

namespace eng {
namespace {

template <class F>
void ForEachGroup(const GameObject* go, F&& visit) {
    for (const Transform* t = go ? &go->transform : nullptr; t; t = t->parent()) {
        if (!t->gameObject()->GetComponent<CanvasGroup>()) continue;
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            // Only noted here, so the object's other groups are still visited before the parents
            // are cut off; a disabled group was skipped above and cuts off nothing.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace eng

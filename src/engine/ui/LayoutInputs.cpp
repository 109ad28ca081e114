#include "engine/ui/LayoutInputs.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

std::uint64_t LayoutInputs::Version() {
    // The screen size is a public field of the engine: its changes are noticed here.
    static int seenWidth = 0, seenHeight = 0;
    const Engine& e = Engine::Get();
    if (e.screenWidth != seenWidth || e.screenHeight != seenHeight) {
        seenWidth = e.screenWidth;
        seenHeight = e.screenHeight;
        Changed();
    }
    // Each part only grows, so the sum changes whenever one of them does.
    return Own() + GameObject::HierarchyStamp() + GameObject::ComponentsChanges();
}

void LayoutInputs::ChangedOn(const GameObject& object) {
    if (object.GetComponent<RectTransform>()) Changed();
}

}  // namespace eng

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
    return Own();
}

void LayoutInputs::ChangedOn(const GameObject& object) {
    if (object.everHadRect()) Changed();
}

namespace {
bool RectInTree(const GameObject& object) {
    if (object.everHadRect()) return true;
    for (const Transform* child : object.transform.children())
        if (RectInTree(*child->gameObject())) return true;
    return false;
}
}  // namespace

void LayoutInputs::ChangedUnder(const GameObject& object) {
    if (RectInTree(object)) Changed();
}

}  // namespace eng

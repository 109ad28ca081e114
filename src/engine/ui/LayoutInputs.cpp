#include "engine/ui/LayoutInputs.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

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

void LayoutInputs::ChangedRectValues(const GameObject& object) {
    ++Own();
    for (const Transform* child : object.transform.children())
        if (child->gameObject()->everHadRect()) {
            ++Shapes();
            return;
        }
}

void LayoutInputs::ChangedUnder(const GameObject& object) {
    if (RectInTree(object)) Changed();
}

}  // namespace eng

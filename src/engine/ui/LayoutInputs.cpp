#include "engine/ui/LayoutInputs.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/World.h"

#include <vector>

namespace eng {

namespace {
// The components asleep until the next change (each at most once: only an awake one is put here).
std::vector<Component*> sleepers;
}  // namespace

void LayoutInputs::SleepUntilChange(Component& c) {
    Engine::Get().world().SleepLateUpdates(&c);
    sleepers.push_back(&c);
    HaveSleepers() = true;
}

void LayoutInputs::ForgetSleeper(Component& c) {
    std::erase(sleepers, &c);
    HaveSleepers() = !sleepers.empty();
}

void LayoutInputs::WakeAllSleepers() {
    // Taken out first: a woken one may go back to sleep while the others are woken.
    std::vector<Component*> woken;
    woken.swap(sleepers);
    HaveSleepers() = false;
    World& world = Engine::Get().world();
    for (Component* c : woken) world.WakeLateUpdates(c);
    if (sleepers.empty()) {
        woken.clear();
        woken.swap(sleepers);   // keeps the room for the next sleepers
    }
}

void LayoutInputs::ChangedOn(const GameObject& object) {
    if (!object.everHadRect()) return;
    Count();
    MarkChangedAt(object);
}

void LayoutInputs::ChangedArrangementOn(const GameObject& object) {
    if (!object.everHadRect()) return;
    ++Own();
    MarkChangedAt(object);
}

const RectTransform* LayoutInputs::MarkChangedAt(const GameObject& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    for (const Transform* t = object.transform.parent(); !rt && t; t = t->parent())
        rt = t->gameObject()->GetComponent<RectTransform>();
    if (!rt) return nullptr;
    MarkChangedFrom(*rt);
    return rt;
}

void LayoutInputs::MarkChangedFrom(const RectTransform& rt) {
    // A rect already marked in this serial has every rect above it marked too.
    const std::uint64_t serial = Serial();
    rt.layoutMarks.changedIn = serial;
    for (const RectTransform* above = rt.parentRect(); above && above->layoutMarks.changedIn != serial;
         above = above->parentRect())
        above->layoutMarks.changedIn = serial;
}

void LayoutInputs::ChangedAtRemovedRect(const RectTransform& rect) {
    Count();
    MarkChangedFrom(rect);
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
    if (const RectTransform* rt = MarkChangedAt(object); rt && rt->gameObject() == &object)
        rt->layoutMarks.valuesChangedIn = Serial();
    CountRectValues(object);
}

void LayoutInputs::ChangedRectValues(const RectTransform& rect) {
    ++Own();
    MarkChangedFrom(rect);
    rect.layoutMarks.valuesChangedIn = Serial();
    CountRectValues(*rect.gameObject());
}

void LayoutInputs::CountRectValues(const GameObject& object) {
    for (const Transform* child : object.transform.children())
        if (child->gameObject()->everHadRect()) {
            CountShapes();
            return;
        }
}

void LayoutInputs::ChangedUnder(const GameObject& object) {
    if (!RectInTree(object)) return;
    if (!object.transform.parent()) {
        // A destroyed object freed from its parent never comes back, and leaves nothing behind
        // that a layout pass would have to redo where nothing else changed: a group or fitter
        // above it is laid out in every pass that reaches it, and no plain rect depends on its
        // children. Counting it (so that a pass runs) is enough.
        if (!object.IsAlive()) return Count();
        // Taken out of the hierarchy alive: it may be given a new parent without a further
        // notice, and where it was is not known any more.
        return Changed();
    }
    Count();
    MarkChangedAt(object);
}

}  // namespace eng

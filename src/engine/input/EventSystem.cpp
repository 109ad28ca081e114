/*
 * Turns raw input events into handler calls on game objects. A press casts into the UI and then
 * the world, and stores which object was pressed and which would take a drag; later moves and the
 * release act on that stored state by pointer id. Keyboard and text input go to the selected
 * object instead. The state for a pointer lives from its press to its release, while click memory
 * outlasts it so that quick repeated clicks can be counted.
 */
#include "engine/input/EventSystem.h"

#include "engine/Engine.h"
#include "engine/input/WheelPinch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace eng {

EventSystem& EventSystem::Get() {
    static EventSystem system;
    return system;
}

// Clears state left from an earlier run before input starts to arrive.
void EventSystem::Install() {
    Get().Reset();
    Engine::Get().inputDispatcher = [](const InputEvent& e) { Get().HandleInput(e); };
}

// Forgets everything silently: no OnDeselect, OnPointerUp or OnEndDrag is sent. The frame of -1
// makes the next UI raycast update the layout again.
void EventSystem::Reset() {
    pointers_.clear();
    clicks_.clear();
    selected_ = nullptr;
    layoutFrame_ = -1;
}

void EventSystem::HandleInput(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown: PointerDown(e.pointerId, e.position); break;
        case T::PointerMove: PointerMove(e.pointerId, e.position); break;
        case T::PointerUp: PointerUp(e.pointerId, e.position); break;
        case T::Wheel:
            // The wheel stands in for a pinch of the world: not over an element of the UI.
            if (!IsPointerOverUi(Input::mousePosition())) WheelPinch::Get().OnWheel(e.wheel, Input::mousePosition());
            break;
        case T::Text:
            Execute<KeyboardHandler>(selected_.Get(), [&](KeyboardHandler& h) { h.OnTextInput(e.text.c_str()); });
            break;
        case T::KeyDown: Execute<KeyboardHandler>(selected_.Get(), [&](KeyboardHandler& h) { h.OnKeyDown(e.key); }); break;
        default: break;
    }
}

void EventSystem::SetSelected(GameObject* go) {
    GameObject* old = selected_.Get();
    if (old == go) return;
    // Changed before OnDeselect runs, so a handler that asks for the same selection again returns
    // early instead of recursing.
    selected_ = go;
    if (old) Execute<KeyboardHandler>(old, [](KeyboardHandler& h) { h.OnDeselect(); });
}

// Hit tests need current layout, but many can fall in one frame, so the first one pays for it.
// Changes made later in that frame do not trigger another update from here.
void EventSystem::UpdateLayoutOncePerFrame() {
    const std::int64_t frame = Engine::Get().clock().frameCount();
    if (frame == layoutFrame_) return;
    layoutFrame_ = frame;
    Canvas::ForceUpdateCanvases();
}

// Walks the tree depth first with its own stack, parents before children. For a root with children
// A and B, where A holds a1, the order is root, A, a1, B.
std::vector<Graphic*> EventSystem::GraphicsInDrawOrder(const Canvas& canvas) {
    std::vector<Graphic*> out;
    std::vector<const Transform*> stack{&canvas.transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject* go = t->gameObject();
        // Skipping here also leaves out the whole subtree, as its children are not pushed.
        if (!go->activeSelf() || !go->IsAlive()) continue;
        go->AppendComponents(out);
        const auto& kids = t->children();
        // Pushed in reverse, so the first child is popped and listed first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

RaycastResult EventSystem::RaycastUi(glm::vec2 screenPoint) {
    UpdateLayoutOncePerFrame();
    auto canvases = Canvas::SortedCanvases();
    // Both loops run backwards through the drawing order, so the first graphic that passes all
    // tests is the topmost one under the point.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const auto graphics = GraphicsInDrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            if (!CanvasGroup::AllowsRaycasts(graphic->gameObject())) continue;
            if (!graphic->HitTest(screenPoint)) continue;
            return RaycastResult{graphic->gameObject(), true, glm::vec3(screenPoint, 0.0f), 0.0f};
        }
    }
    return {};
}

RaycastResult EventSystem::Raycast(glm::vec2 screenPoint) {
    RaycastResult ui = RaycastUi(screenPoint);
    // Any UI hit hides the world behind it, even if that element handles no events.
    if (ui.valid()) return ui;
    Ray ray;
    // Without a function to make a ray, only the UI can be hit.
    if (!screenPointToRay || !screenPointToRay(screenPoint, ray)) return {};
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, worldMaxDistance, worldEventMask)) return {};
    return RaycastResult{hit.gameObject(), false, hit.point, hit.distance};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto it = pointers_.find(pointerId);
    // A pressed pointer uses its last known position; any other id falls back to the mouse.
    const glm::vec2 p = it != pointers_.end() ? it->second.data.position : Input::mousePosition();
    return IsPointerOverUi(p);
}

bool EventSystem::IsDragging(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.dragging;
}

// Handlers read the plain pointers in data, so call this after s.press or s.drag changes and
// before the next handler runs.
void EventSystem::SyncData(PointerState& s) {
    s.data.pointerPress = s.press.Get();
    s.data.pointerDrag = s.drag.Get();
}

void EventSystem::PointerDown(int id, glm::vec2 position) {
    PointerState& s = pointers_[id];
    const float now = Time::unscaledTime();
    s.data = PointerEventData{};
    s.data.pointerId = id;
    s.data.position = s.data.pressPosition = position;
    s.data.eligibleForClick = true;
    const RaycastResult hit = Raycast(position);
    s.data.pointerCurrentRaycast = s.data.pointerPressRaycast = hit;

    // A press anywhere but on the selected element ends its keyboard focus.
    if (GameObject* sel = selected_.Get(); sel && !(hit.gameObject && hit.gameObject->transform.IsChildOf(&sel->transform)))
        SetSelected(nullptr);

    GameObject* press = ExecuteHierarchy<PointerDownHandler>(hit.gameObject, [&](PointerDownHandler& h) { h.OnPointerDown(s.data); });
    // An object that handles clicks but not presses still becomes the pressed one, or it could not
    // be clicked.
    if (!press) press = GetEventHandler<PointerClickHandler>(hit.gameObject);
    const ClickMemory& memory = clicks_[id];
    // Time runs from the last click's release to this press, on the same object: a release at 1.0
    // and a press at 1.2 seconds give 2, while a press at 1.4 starts again at 1.
    s.data.clickCount = (press && memory.object == press && now - memory.time < 0.3f) ? memory.count + 1 : 1;
    s.press = press;
    s.drag = GetEventHandler<DragHandler>(hit.gameObject);
    SyncData(s);
    if (GameObject* drag = s.drag.Get())
        Execute<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(s.data); });
}

void EventSystem::PointerMove(int id, glm::vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;   // hovering: nothing to deliver
    PointerState& s = it->second;
    // Taken before the position is overwritten, or the delta would be zero.
    s.data.delta = position - s.data.position;
    s.data.position = position;
    s.data.pointerCurrentRaycast = Raycast(position);
    SyncData(s);
    GameObject* drag = s.drag.Get();
    if (!drag) return;
    // Distance is measured from the press, so slow small moves add up to a drag. The move that
    // crosses the threshold sends both OnBeginDrag and OnDrag.
    if (!s.data.dragging && glm::length(position - s.data.pressPosition) >= dragThreshold) {
        s.data.dragging = true;
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(s.data); });
    }
    if (!s.data.dragging) return;
    // A drag taken by another object than the pressed one cancels the press (no click).
    if (GameObject* press = s.press.Get(); press && press != drag) {
        Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(s.data); });
        s.data.eligibleForClick = false;
        // Cleared so that PointerUp does not send this object a second OnPointerUp.
        s.press = nullptr;
        SyncData(s);
    }
    // Asked again because the handlers above may have changed the drag target.
    if (s.drag) Execute<DragHandler>(s.drag.Get(), [&](DragHandler& h) { h.OnDrag(s.data); });
}

void EventSystem::PointerUp(int id, glm::vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerState& s = it->second;
    s.data.delta = position - s.data.position;
    s.data.position = position;
    s.data.pointerCurrentRaycast = Raycast(position);
    SyncData(s);
    GameObject* press = s.press.Get();
    if (press) Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(s.data); });
    // Read again, as OnPointerUp may have changed what the handle yields.
    press = s.press.Get();
    // A click needs the release to fall on something whose click handler is the pressed object
    // itself. Dragging that same object keeps the click possible; a drag by another object has
    // already ruled it out.
    if (press && s.data.eligibleForClick && press == GetEventHandler<PointerClickHandler>(s.data.pointerCurrentRaycast.gameObject)) {
        // The count is stored for the next press to compare with, before the click handler runs.
        clicks_[id] = ClickMemory{press, Time::unscaledTime(), s.data.clickCount};
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(s.data); });
    }
    if (GameObject* drag = s.drag.Get(); drag && s.data.dragging)
        Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(s.data); });
    // Removed last, since the handlers above are given data that lives in this entry.
    pointers_.erase(id);
}

}  // namespace eng

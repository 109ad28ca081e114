#pragma once
// The UI event system: turns the engine's pointer events into presses, releases,
// clicks and drags of the elements under the pointers. UI graphics are hit first
// (top canvas and top-most graphic first), then scene colliders through a ray from
// the camera (nearest first). A press goes to the hit object and up its parents to
// the first press handler; drags start once the pointer has moved dragThreshold
// pixels and go to the first drag handler found at the press; the release goes to
// the pressed object, and a click follows when the release is over the same clickable
// object and no drag took over. Each pointer (mouse 0, each finger) is tracked on its
// own. Typed text and keys go to the selected element (an input field).
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/input/Physics.h"
#include "engine/input/PointerEvents.h"

#include <functional>
#include <map>
#include <vector>

namespace eng {

class Canvas;
class Graphic;

class EventSystem {
public:
    static EventSystem& Get();
    // Makes this the engine's input dispatcher (idempotent).
    static void Install();

    float dragThreshold = 10.0f;   // pixels
    int worldEventMask = Physics::AllLayers;
    float worldMaxDistance = std::numeric_limits<float>::infinity();
    // The ray from the camera through a screen point; false when there is no camera.
    std::function<bool(glm::vec2 screenPoint, Ray& ray)> screenPointToRay;

    void HandleInput(const InputEvent& e);

    // What lies under a screen point: the top UI graphic, else the nearest collider.
    RaycastResult Raycast(glm::vec2 screenPoint);
    RaycastResult RaycastUi(glm::vec2 screenPoint);
    bool IsPointerOverUi(glm::vec2 screenPoint) { return RaycastUi(screenPoint).valid(); }
    // Whether a pointer that is down lies over a UI element.
    bool IsPointerOverGameObject(int pointerId);
    // Whether a pointer is down and dragging.
    bool IsDragging(int pointerId) const;

    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* go);

    // Forgets every pointer (between tests, after a scene load).
    void Reset();

    // The graphics of a canvas in drawing order (later ones on top).
    static std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas);

    // The first object from `go` up its parents with an active handler of kind H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? &go->transform : nullptr; t; t = t->parent())
            if (HasHandler<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    // Calls every active handler of kind H on `go`; false when there was none.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& call) {
        if (!go || !go->IsAlive()) return false;
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
        for (auto& ref : targets)
            if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
        return !targets.empty();
    }
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, call);
        return target;
    }

private:
    template <class H>
    static bool HasHandler(const GameObject* go) {
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    struct PointerState {
        PointerEventData data;
        Ref<GameObject> press, drag;
    };
    // The last click of a pointer, for counting double clicks.
    struct ClickMemory {
        Ref<GameObject> object;
        float time = -1;
        int count = 0;
    };

    void PointerDown(int id, glm::vec2 position);
    void PointerMove(int id, glm::vec2 position);
    void PointerUp(int id, glm::vec2 position);
    void SyncData(PointerState& s);
    void UpdateLayoutOncePerFrame();

    std::map<int, PointerState> pointers_;
    std::map<int, ClickMemory> clicks_;
    Ref<GameObject> selected_;
    std::int64_t layoutFrame_ = -1;
};

}  // namespace eng

#pragma once
// What the event system tells the element a pointer acts on, and the handler
// interfaces a component implements to hear it. An event goes to the hit object
// and up its parents to the first object with a handler of its kind; every handler
// of that kind on that object hears it.
#include <glm/glm.hpp>

namespace eng {

class GameObject;

// One hit of the event system's ray casts: a UI graphic or a scene collider.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    bool isUi = false;
    glm::vec3 worldPosition{0.0f};
    float distance = 0.0f;
    bool valid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};        // screen pixels, y up
    glm::vec2 delta{0.0f};           // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    GameObject* pointerPress = nullptr;   // the object that took the press
    GameObject* pointerDrag = nullptr;    // the object that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    RaycastResult pointerCurrentRaycast;   // what is under the pointer now
    RaycastResult pointerPressRaycast;     // what was under it at the press
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Hears a press on an element that may start a drag (a scroll view stops its glide).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Keyboard and typed text for the selected element (input fields).
class KeyboardHandler {
public:
    virtual ~KeyboardHandler() = default;
    virtual void OnTextInput(const char* utf8) = 0;
    virtual void OnKeyDown(int key) = 0;
    virtual void OnDeselect() {}
};

}  // namespace eng

#pragma once
// A scroll view: dragging moves its content inside the viewport along the allowed
// axes; after release the content glides on (inertia) and slows down; the content
// is kept inside the viewport (clamped, or pulled back elastically). onValueChanged
// hears every change of the content's position, programmatic ones included (checked
// after the frame's handlers, and at once during drags).
#include "engine/input/PointerEvents.h"
#include "engine/ui/HandlerList.h"
#include "engine/Component.h"

namespace eng {

class RectTransform;

class ScrollRect final : public Component,
                         public InitializePotentialDragHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;   // none: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;             // seconds to pull back
    bool inertia = true;
    float decelerationRate = 0.135f;     // velocity kept after one second
    HandlerList<glm::vec2> onValueChanged;   // normalized position

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    // 0 at the left/bottom end, 1 at the right/top end.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnEnable() override;

private:
    RectTransform* View() const;
    // Offset that brings the content back inside the viewport (zero when inside).
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);
    void NotifyIfMoved();
    // The same with the content's anchored position just read.
    void NotifyIfMovedTo(glm::vec2 p);
    bool PointerToViewLocal(glm::vec2 screen, glm::vec2& local) const;

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStartLocal_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    bool havePrev_ = false;
    glm::vec2 lastNotified_{0.0f};
    bool haveNotified_ = false;
};

}  // namespace eng

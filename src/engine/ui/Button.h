#pragma once
// A push button: a click on it (press and release on it without a drag) calls the
// handlers that scene code bound to onClick, while it is interactable.
#include "engine/input/PointerEvents.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public PointerClickHandler {
public:
    HandlerList<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace eng

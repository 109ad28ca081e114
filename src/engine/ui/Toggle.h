#pragma once
// An on/off switch: a click flips isOn and tells onValueChanged; the check graphic
// shows while it is on.
#include "engine/input/PointerEvents.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Toggle final : public Selectable, public PointerClickHandler {
public:
    GameObject* checkmark = nullptr;   // shown while on
    HandlerList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);                 // notifies when it changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { ShowCheck(); }

private:
    void ShowCheck();
    bool isOn_ = false;
};

}  // namespace eng

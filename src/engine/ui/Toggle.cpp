/*
 * Clicks and code both go through SetIsOn, which updates the state and check before the handlers
 * hear of it.
 */
#include "engine/ui/Toggle.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (checkmark && checkmark->IsAlive()) checkmark->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*e*/) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace eng

#include "engine/ui/Button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData& /*e*/) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace eng

#pragma once
// A one-line text entry: a click focuses it (the platform's text input starts),
// typed text and Backspace edit it, Return or a press elsewhere ends the edit.
// onValueChanged hears every change, onEndEdit the end of an edit.
#include "engine/input/PointerEvents.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>

namespace eng {

class Text;

class InputField final : public Selectable, public PointerClickHandler, public KeyboardHandler {
public:
    Text* textComponent = nullptr;   // shows the text (rich text off: shown as typed)
    GameObject* placeholder = nullptr;   // shown while empty
    int characterLimit = 0;          // in characters; 0 = none
    HandlerList<const std::string&> onValueChanged;
    HandlerList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);   // notifies when it changes
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnTextInput(const char* utf8) override;
    void OnKeyDown(int key) override;
    void OnDeselect() override;
    void OnDisable() override;
    void Start() override { Show(); }

    // The platform's switch for text input (an on-screen keyboard on phones).
    static std::function<void(bool on)>& TextInputSwitch();

private:
    void Show();
    std::string text_;
    bool focused_ = false;
};

}  // namespace eng

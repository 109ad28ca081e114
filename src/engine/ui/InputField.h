#pragma once
// A one-line text entry: a click focuses it (the platform's text input starts),
// typed text and Backspace edit it, Return or a press elsewhere ends the edit.
// onValueChanged hears every change, onEndEdit the end of an edit.
// While it edits, a caret blinks after the text (on and off for caretBlinkSeconds each,
// steady for a moment after every change) and the focus highlight object, if any, shows.
#include "engine/input/PointerEvents.h"
#include "engine/Object.h"
#include "engine/Records.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class Text;

class InputField final : public Selectable, public PointerClickHandler, public KeyboardHandler {
public:
    Text* textComponent = nullptr;   // shows the text (rich text off: shown as typed)
    GameObject* placeholder = nullptr;   // shown while empty
    int characterLimit = 0;          // in characters; 0 = none
    GameObject* focusHighlight = nullptr;   // shown only while editing
    Color caretColor = Color(0.1f, 0.1f, 0.12f, 1.0f);
    float caretWidth = 3.0f;          // in the text's units; 0: no caret
    float caretBlinkSeconds = 0.53f;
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
    void Start() override;
    void Update() override;

    // The caret's object (made on start when there is a text component and a caret width).
    GameObject* caret() const { return caret_.Get(); }
    bool CaretShown() const;

    // The platform's switch for text input (an on-screen keyboard on phones).
    static std::function<void(bool on)>& TextInputSwitch();

private:
    void Show();
    void SetFocusLook(bool on);
    void PlaceCaret();
    std::string text_;
    bool focused_ = false;
    Ref<GameObject> caret_;
    std::int64_t blinkFrom_ = 0;   // real time (microseconds) the blink last restarted
};

}  // namespace eng

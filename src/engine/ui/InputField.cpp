#include "engine/ui/InputField.h"

#include "engine/Input.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

std::size_t CountChars(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void PopLastChar(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;   // stop once the lead byte is gone
    }
}

}  // namespace

std::function<void(bool)>& InputField::TextInputSwitch() {
    static std::function<void(bool)> sw;
    return sw;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = text;
    Show();
}

void InputField::SetText(const std::string& text) {
    if (text == text_) return;
    SetTextWithoutNotify(text);
    onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (textComponent && textComponent->IsAlive()) {
        textComponent->richText = false;
        textComponent->text = text_;
    }
    if (placeholder && placeholder->IsAlive()) placeholder->SetActive(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    EventSystem::Get().SetSelected(gameObject());
    if (auto& sw = TextInputSwitch()) sw(true);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (auto& sw = TextInputSwitch()) sw(false);
    if (EventSystem::Get().selected() == gameObject()) EventSystem::Get().SetSelected(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& /*e*/) { ActivateInputField(); }

void InputField::OnTextInput(const char* utf8) {
    if (!focused_) return;
    std::string next = text_;
    for (const char* p = utf8; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20) continue;   // no control characters in a one-line field
        if ((c & 0xC0) != 0x80 && characterLimit > 0 && static_cast<int>(CountChars(next)) >= characterLimit) break;
        next.push_back(*p);
    }
    // A limit hit inside a multi-byte character must not leave half of it.
    while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0xC0) next.pop_back();
    SetText(next);
}

void InputField::OnKeyDown(int key) {
    if (!focused_) return;
    if (key == Key::Backspace) {
        std::string next = text_;
        PopLastChar(next);
        SetText(next);
    } else if (key == Key::Return) {
        DeactivateInputField();
    }
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace eng

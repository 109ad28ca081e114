/*
 * Edits one line of UTF-8 text while the field is focused. Typed text and Backspace build a new
 * string and hand it to SetText, which stores it, refreshes the label and placeholder, then
 * notifies onValueChanged. A click gives focus; Return, deselection and disabling take it away
 * through DeactivateInputField, which ends with onEndEdit. Update blinks the caret, if Start made
 * one.
 */
#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace eng {
namespace {

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): a two-byte letter
// counts as 1.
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

// One switch shared by all fields, returned by reference so it can be assigned; it is empty until
// then, so callers test it first.
std::function<void(bool)>& InputField::TextInputSwitch() {
    static std::function<void(bool)> sw;
    return sw;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = text;
    blinkFrom_ = Engine::Get().clock().realTime();   // the caret stays lit while typing
    Show();
}

void InputField::Start() {
    if (textComponent && textComponent->IsAlive() && caretWidth > 0.0f) {
        GameObject* caret = GameObject::Create("Caret", &textComponent->transform());
        auto* rt = caret->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->SetPivot({0, 0.5f});
        auto* image = caret->AddComponent<Image>();
        image->color = caretColor;
        image->raycastTarget = false;
        caret->SetActive(false);
        caret_ = Ref<GameObject>(caret);
    }
    Show();
    // The field may have gained focus before Start ran, so the look follows focused_ instead of
    // assuming false.
    SetFocusLook(focused_);
}

bool InputField::CaretShown() const { return caret_ && caret_->activeSelf(); }

void InputField::Update() {
    if (!caret_) return;
    bool lit = false;
    if (focused_) {
        // Clock time is compared in millionths of a second, and the floor of 1 avoids a division
        // by zero. With caretBlinkSeconds at 0.5 the period is 500000; 1200000 after blinkFrom_
        // the quotient is 2, even, so the caret is lit.
        const std::int64_t period = std::max<std::int64_t>(1, static_cast<std::int64_t>(caretBlinkSeconds * 1e6f));
        lit = ((Engine::Get().clock().realTime() - blinkFrom_) / period) % 2 == 0;
        if (lit) PlaceCaret();
    }
    if (caret_->activeSelf() != lit) caret_->SetActive(lit);
}

// After the last character, in the text's own alignment, as tall as a line of it.
void InputField::PlaceCaret() {
    auto* rt = caret_->GetComponent<RectTransform>();
    const RectTransform* box = textComponent->rectTransform();
    if (!rt || !box) return;
    const float width = box->rect().width;
    const float textWidth = text_.empty() ? 0.0f : std::min(textComponent->PreferredSize(0).x, width);
    const int column = static_cast<int>(textComponent->alignment) % 3;   // 0 left, 1 centre, 2 right
    // Measured from the box's left edge, where Start anchored the caret. In a box 200 wide with
    // text 80 wide, x is 80 for left, 140 for centre and 200 for right.
    const float x = column == 0 ? textWidth : column == 1 ? (width + textWidth) * 0.5f : width;
    rt->SetAnchoredPosition({x + 1.0f, 0.0f});
    rt->SetSizeDelta({caretWidth, static_cast<float>(textComponent->fontSize) * 1.15f});
}

void InputField::SetFocusLook(bool on) {
    if (focusHighlight && focusHighlight->IsAlive()) focusHighlight->SetActive(on);
    if (caret_ && !on) caret_->SetActive(false);
}

void InputField::SetText(const std::string& text) {
    // Unchanged text raises no onValueChanged, for instance Backspace in an empty field.
    if (text == text_) return;
    SetTextWithoutNotify(text);
    onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (textComponent && textComponent->IsAlive()) {
        textComponent->richText = false;
        textComponent->SetText(text_);
    }
    if (placeholder && placeholder->IsAlive()) placeholder->SetActive(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    blinkFrom_ = Engine::Get().clock().realTime();
    SetFocusLook(true);
    EventSystem::Get().SetSelected(gameObject());
    if (auto& sw = TextInputSwitch()) sw(true);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so if dropping the selection leads back here through
    // OnDeselect, the guard returns and onEndEdit fires once.
    focused_ = false;
    SetFocusLook(false);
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
        // The limit is tested only where a character begins, so the continuation bytes of an
        // accepted one still get in. With a limit of 3 and two characters present, a two-byte
        // letter is added whole, and the next character ends the loop.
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

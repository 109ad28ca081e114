#pragma once
// A label placed in a scene that shows the text of its code in the current language and
// looks it up again whenever the language changes. It serves the label kinds of the engine:
// a UI text label and a text standing in the scene (TextMesh). The engine has one UI text
// class, so the UI label is found both as the plain label and as the text-library label;
// the first kind found is the one that shows the text.
#include "engine/Component.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Text.h"
#include "shell/LanguageCode.h"

#include <string>

class SetText : public eng::Component {
public:
    std::string textCode;
    bool textChanged = false;
    // The labels on this object, found when first enabled.
    eng::Text* textComponent = nullptr;          // plain UI label
    eng::Text* textProUGUIComponent = nullptr;   // UI label of the text library (the same class here)
    eng::TextMesh* textProComponent = nullptr;   // scene text
    std::string text_;
    LanguageCode language_ = LanguageCode::EN;

    explicit SetText(std::string code = {}) : textCode(std::move(code)) {}

    void OnEnable() override;
    void Update() override;
    const std::string& GetRawText() const { return text_; }

private:
    void Refresh();
    void Show(const std::string& text);
    bool firstEnableDone_ = false;
};

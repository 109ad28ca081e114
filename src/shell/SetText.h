#pragma once
// A label placed in a scene that shows the text of its code in the current language and
// looks it up again whenever the language changes.
#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "shell/LanguageCode.h"

#include <string>

class SetText : public eng::Component {
public:
    std::string textCode;
    bool textChanged = false;
    eng::Text* textComponent = nullptr;   // the label on this object, found when first enabled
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

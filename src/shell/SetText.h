#pragma once
// A label placed in a scene that shows the text of its code in the current language and
// looks it up again whenever the language changes.
#include "engine/Component.h"
#include "shell/LanguageCode.h"
#include "shell/UiHooks.h"

#include <string>

class SetText : public eng::Component {
public:
    std::string textCode;
    bool textChanged = false;
    LabelRef label;   // the label widget on this object
    std::string text_;
    LanguageCode language_ = LanguageCode::EN;

    explicit SetText(std::string code = {}) : textCode(std::move(code)) {}

    void OnEnable() override;
    void Update() override;
    const std::string& GetRawText() const { return text_; }

private:
    void Refresh();
    bool firstEnableDone_ = false;
};

/*
 * Looks the label's text up by code through GameManager's text container and writes it to the
 * first live label. Update retries each frame until textChanged is set, then compares languages
 * and refreshes only on a difference.
 */
#include "shell/SetText.h"

#include "shell/GameManager.h"
#include "shell/GameTextsContainer.h"

void SetText::OnEnable() {
    if (firstEnableDone_) return;
    firstEnableDone_ = true;
    textComponent = GetComponent<eng::Text>();
    textProUGUIComponent = GetComponent<eng::Text>();
    textProComponent = GetComponent<eng::TextMesh>();
    Show("");
    if (!textCode.empty()) {
        Refresh();
    } else {
        Show("Missing");
        textChanged = true;
    }
}

void SetText::Update() {
    if (!textChanged) {
        Refresh();
        return;
    }
    const GameManager* manager = GameManager::Instance.Get();   // one look-up of the handle a frame
    if (manager && manager->language_ != language_) Refresh();
}

void SetText::Refresh() {
    GameManager* manager = GameManager::Instance.Get();
    // Before the first result, returning with textChanged still false makes Update try again next
    // frame, so the label may be enabled before the manager or the table is ready.
    if (!manager || !manager->textsContainer_ || !manager->textsContainer_->loaded()) return;
    language_ = manager->language_;
    text_ = manager->textsContainer_->texts_.GetText(language_, textCode);
    Show(text_);
    textChanged = true;
}

void SetText::Show(const std::string& text) {
    if (textComponent && textComponent->IsAlive())
        textComponent->SetText(text);
    else if (textProUGUIComponent && textProUGUIComponent->IsAlive())
        textProUGUIComponent->SetText(text);
    else if (textProComponent && textProComponent->IsAlive())
        textProComponent->SetText(text);
}

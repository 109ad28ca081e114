/*
 * Reads the text table on the first enable only, even if the resource is missing, and answers
 * look-ups from it.
 */
#include "shell/GameTextsContainer.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "shell/GameManager.h"

void GameTextsContainer::OnEnable() {
    if (loaded_) return;
    loaded_ = true;
    const std::optional<std::string> csv = eng::ReadTextResource(kResourceName);
    texts_ = csv ? Texts(*csv) : Texts();
    if (GameManager::Instance) language_ = GameManager::Instance->language_;
}

std::string GameTextsContainer::ObtTraduccion(const std::string& sTextoId) const {
    // The copy taken in OnEnable serves when no GameManager exists.
    const LanguageCode language = GameManager::Instance ? GameManager::Instance->language_ : language_;
    return texts_.GetText(language, sTextoId);
}

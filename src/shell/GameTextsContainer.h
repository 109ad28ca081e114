#pragma once
// Holds the loaded text table on the services object; reached through textsContainer_ of
// GameManager. The table is read from the text resource "Texts" when first enabled.
#include "engine/Component.h"
#include "shell/LanguageCode.h"
#include "shell/Texts.h"

#include <string>

class GameTextsContainer : public eng::Component {
public:
    static constexpr const char* kResourceName = "Texts";

    Texts texts_;
    LanguageCode language_ = LanguageCode::EN;

    void OnEnable() override;

    bool loaded() const { return loaded_; }
    // The text of a code in the current language of GameManager.
    std::string ObtTraduccion(const std::string& sTextoId) const;

private:
    bool loaded_ = false;
};

#pragma once
// The "button_tap" analytics event of the menus' buttons ("screen_name" before "button_name").
#include "shell/FirebaseManager.h"

#include <string>

inline void SendButtonTap(const std::string& screenName, const std::string& buttonName) {
    if (!FirebaseManager::Instance) return;
    const FirebaseManager::Parameters parameters = {{"screen_name", screenName}, {"button_name", buttonName}};
    FirebaseManager::Instance->FirebaseEvent("button_tap", parameters);
}

// The click of the menus' buttons.
void PlayButtonClick();

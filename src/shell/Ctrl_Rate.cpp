/*
 * Closes the popup after any answer; rating and refusing both store "rate" as 1, which stops the
 * menu from opening it again, while later stores nothing.
 */
#include "shell/Ctrl_Rate.h"

#include "engine/GameObject.h"
#include "platform/EncryptedPrefs.h"
#include "shell/GameManager.h"

void Ctrl_Rate::ClickRate(bool rate) {
    if (rate) {
        if (GameManager::Instance) GameManager::Instance->Rate();
        platform::SecurePrefs().SetInt("rate", 1);
        platform::SecurePrefs().Save();
    }
    gameObject()->SetActive(false);
}

void Ctrl_Rate::ClickRateNever() {
    platform::SecurePrefs().SetInt("rate", 1);
    platform::SecurePrefs().Save();
    gameObject()->SetActive(false);
}

/*
 * Shows the chosen figure and the stored name, starts the music and decides whether to open the
 * rating popup. The profile panel calls back through Instance to refresh the figure or the name
 * after a change. Choices that must last go to the encrypted preferences, while the tutorial
 * switch and the popup's shown mark live in GameManager.
 */
#include "shell/Ctrl_Menu.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "platform/EncryptedPrefs.h"
#include "shell/AudioManager.h"
#include "shell/ButtonTap.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/Ctrl_Profile.h"
#include "shell/Ctrl_Settings.h"
#include "shell/GameManager.h"

// Shared click sound, also used by the profile and settings panels; silent without an
// AudioManager.
void PlayButtonClick() {
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

std::string Ctrl_Menu::DefaultPlayerName() { return "Player" + std::to_string(eng::Random::Range(1000, 10000)); }

void Ctrl_Menu::Awake() { Instance = this; }

void Ctrl_Menu::OnDestroy() {
    // Another menu may have taken Instance in its Awake, so only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void Ctrl_Menu::Start() {
    ActualizarAvatar();
    ActualizarNombre();
    if (AudioManager::Instance) AudioManager::Instance->PlayMusic(ac_Musica, 1.0f);
    ComprobarRate();
}

// Avatar ids count from 1 and the figures from 0: id 3 shows lAvatarSpines[2]. Without a chosen
// avatar the id is 0, which matches no figure and hides them all.
void Ctrl_Menu::ActualizarAvatar() {
    const int selected = GameManager::Instance && GameManager::Instance->avatarSelect ? GameManager::Instance->avatarSelect->id() : 0;
    for (std::size_t i = 0; i < lAvatarSpines.size(); ++i)
        if (lAvatarSpines[i]) lAvatarSpines[i]->gameObject()->SetActive(static_cast<int>(i) + 1 == selected);
}

void Ctrl_Menu::ActualizarNombre() {
    // Reading with a random default and writing the result back fixes the name, so the next call
    // finds it stored.
    const std::string name = platform::SecurePrefs().GetString("nombre", DefaultPlayerName());
    platform::SecurePrefs().SetString("nombre", name);
    platform::SecurePrefs().Save();
    if (txtNombre) {
        txtNombre->richText = false;   // shown as typed
        txtNombre->SetText(name);
    }
}

void Ctrl_Menu::ComprobarRate() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    const int launches = platform::SecurePrefs().GetInt("abrir_app", 0);
    const int rated = platform::SecurePrefs().GetInt("rate", 0);
    // Opens on even launch counts only: 4 shows the popup, 5 does not, and a missing count reads
    // as 0 and shows it. The manager's mark stops a second showing when another menu starts.
    if (rated == 0 && launches % 2 == 0 && !manager->rate_mostrado_run) {
        if (goRate) goRate->SetActive(true);
        manager->rate_mostrado_run = true;
    }
}

void Ctrl_Menu::GoToMatch() {
    SendButtonTap("main_menu", "play");
    PlayButtonClick();
    if (GameManager::Instance) GameManager::Instance->CambiarEscena("PruebaMapa 1");
}

void Ctrl_Menu::ClickPlay() {
    if (platform::SecurePrefs().GetInt("tuto_hecho", 0) == 0) {
        // The first press turns the tutorial on. Both marks are set before GoToMatch because that
        // call changes the scene.
        platform::SecurePrefs().SetInt("tuto_hecho", 1);
        platform::SecurePrefs().Save();
        if (GameManager::Instance) GameManager::Instance->tuto_activo = true;
    }
    GoToMatch();
}

void Ctrl_Menu::ClickTuto(bool tuto) {
    // Stored even when the tutorial is declined, so that ClickPlay does not turn it on later.
    platform::SecurePrefs().SetInt("tuto_hecho", 1);
    platform::SecurePrefs().Save();
    if (GameManager::Instance) GameManager::Instance->tuto_activo = tuto;
    GoToMatch();
}

void Ctrl_Menu::ClickSettings() {
    SendButtonTap("main_menu", "settings");
    // The banner is removed while the settings are open; the panel's ClickVolver shows it again.
    if (AdsManager::Instance) AdsManager::Instance->DestroyBanner();
    PlayButtonClick();
    if (settings) settings->gameObject()->SetActive(true);
}

void Ctrl_Menu::ClickProfile() {
    SendButtonTap("main_menu", "open_customization");
    PlayButtonClick();
    if (profile) profile->gameObject()->SetActive(true);
}

void Ctrl_Menu::ClickRate() {
    SendButtonTap("main_menu", "rate");
    if (GameManager::Instance) GameManager::Instance->Rate();
}

void Ctrl_Menu::ClickPruebaLobby() {
    PlayButtonClick();
    eng::SceneManager::LoadScene("PruebaLobby");
}

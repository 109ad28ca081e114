/*
 * Keeps one manager alive across scene changes and runs its start-up, its saves and the curtain
 * around a scene load. The first copy to awake takes Instance and sets isInstance_; a later copy
 * destroys itself, and the unset flag keeps its callbacks from saving or clearing anything. The
 * language is read from the plain store, while the launch counter and the avatar go through the
 * secure store and are saved at once. CambiarEscena closes the curtain, loads behind it and lets
 * the scene activate after a delay.
 */
#include "shell/GameManager.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "platform/EncryptedPrefs.h"
#include "shell/AudioManager.h"
#include "shell/RateNativo.h"
#include "shell/ShellConfig.h"
#include "shell/Texts.h"

#include <limits>

void GameManager::Awake() {
    if (Instance && Instance != this) {
        // A second manager waking up in a newly loaded scene is the cue that the scene has
        // arrived, so the surviving one opens the curtain that CambiarEscena closed.
        Instance->Transicion(false);
        eng::Destroy(gameObject());
        return;
    }
    imageCache_ = std::make_unique<platform::ImageCache>(eng::DataDir() / ShellConfig().imageCacheFolder);
    eng::DontDestroyOnLoad(gameObject());
    Instance = this;
    isInstance_ = true;
    platform::InitSecurePrefsFromConfig();
    const int launches = platform::SecurePrefs().GetInt("abrir_app", 0);
    SetIdiomaInicial();
    // A forged or worn-out counter stays at its top instead of wrapping around.
    const int next = launches < std::numeric_limits<int>::max() ? launches + 1 : launches;
    platform::SecurePrefs().SetInt("abrir_app", next);
    platform::SecurePrefs().Save();
    CargarAvatar();
}

void GameManager::SetIdiomaInicial() {
    const std::string stored = eng::Prefs().GetString("idioma", "");
    if (auto code = LanguageCodeFromName(stored)) {
        language_ = *code;
        return;
    }
    // On a first launch the key is absent and stored is empty, which is no reason for a warning;
    // only a stored but unknown value is logged.
    if (eng::Prefs().HasKey("idioma"))
        eng::LogWarning("stored language '" + eng::LogSafe(stored, 100) + "' is not a language of the game; using the device language");
    language_ = Texts::GetSystemLanguage(eng::Device().language);
}

void GameManager::OnDestroy() {
    if (!isInstance_) return;
    SavePlainStore();
    if (imageCache_) imageCache_->JoinAll();
    if (Instance == this) Instance = nullptr;
}

// The language choice is stored without a save; write the plain store out whenever the
// app may be closed from outside.
void GameManager::SavePlainStore() const { eng::Prefs().Save(); }

void GameManager::OnApplicationPause(bool paused) {
    if (isInstance_ && paused) SavePlainStore();
}

void GameManager::OnApplicationFocus(bool focused) {
    if (isInstance_ && !focused) SavePlainStore();
}

void GameManager::OnApplicationQuit() {
    if (isInstance_) SavePlainStore();
}

void GameManager::CargarAvatar() {
    const int id = platform::SecurePrefs().GetInt("avatar", 1);
    eng::LogInfo("Avatarid->> " + std::to_string(id));
    // No match leaves avatarSelect as it was, and with duplicate ids the last one in the list
    // wins, as the loop does not stop.
    for (Avatar* avatar : lAvatares)
        if (avatar && avatar->id() == id) avatarSelect = avatar;
}

void GameManager::SetAvatar(Avatar* avatar) {
    if (!avatar) return;
    avatarSelect = avatar;
    platform::SecurePrefs().SetInt("avatar", avatar->id());
    platform::SecurePrefs().Save();
}

void GameManager::Rate() {
    if (RateNativo::Instance) RateNativo::Instance->Rate();
}

void GameManager::DebugPrint(const std::string& v) const { eng::LogInfo("D: " + v); }

eng::Sequence GameManager::Transicion(bool activar) {
    if (activar) {
        if (goTransicion) goTransicion->SetActive(true);
        if (AudioManager::Instance) AudioManager::Instance->PlaySound(ac_transicionCerrar, 1.0f, true);
        co_return;
    }
    co_await eng::Delay(100);
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(ac_transicionAbrir, 1.0f, true);
    if (eng::Animator* curtain = goTransicion ? goTransicion->GetComponent<eng::Animator>() : nullptr)
        curtain->SetTrigger("exit");   // the opening animation
    co_await eng::Delay(500);
    // Tested again after the wait, since the curtain object may have been destroyed meanwhile.
    if (goTransicion) goTransicion->SetActive(false);
}

// The name is taken by value because the coroutine still reads it after its first wait, when a
// caller's string could be gone.
eng::Sequence GameManager::CambiarEscena(std::string sEscena) {
    Transicion(true);
    co_await eng::Delay(100);
    std::shared_ptr<eng::AsyncOperation> loading = eng::SceneManager::LoadSceneAsync(sEscena);
    if (!loading) {
        // Unknown scene (already logged): stay here and open the curtain again.
        Transicion(false);
        co_return;
    }
    loading->allowSceneActivation = false;
    Transicion(true);
    co_await eng::Delay(500);
    loading->allowSceneActivation = true;
}
